/*
 * Builds the payables listing and the payment receipt from one accounts layout; they differ only
 * in grouping and counting.
 */
#include "payables_report.h"

#include "account_reports.h"

namespace reports::layouts {

namespace {

// Row columns and supplier fields shared by both reports; callers set only what differs.
AccountsLayout payables(const QString& name, const QString& title)
{
    AccountsLayout l;
    l.name = name;
    l.title = title;
    l.columns = {QStringLiteral("CODCAP"), QStringLiteral("DESCRCAP"),  QStringLiteral("VLCAP"),
                 QStringLiteral("SITCAP"), QStringLiteral("NRPARCATU"), QStringLiteral("TOTPARC")};
    l.party = {QStringLiteral("CODFORN"), QStringLiteral("NMFANTFORN"), QStringLiteral("CÓD. FORNECEDOR:"),
               QStringLiteral("FORNECEDOR:"), QStringLiteral("FORNECEDOR")};
    return l;
}

} // namespace

Report payablesReport()
{
    AccountsLayout l = payables(QStringLiteral("pprCAP"), QStringLiteral("RELATÓRIO DE CONTAS A PAGAR"));
    l.countCaption = QStringLiteral("CONTAS A PAGAR");
    // Counts accounts within each supplier group as well as overall.
    l.countedPerGroup = true;
    return accountsReport(l);
}

Report payableSettlementReceipt()
{
    AccountsLayout l =
        payables(QStringLiteral("pprComprBxCAP"), QStringLiteral("COMPROVANTE DE QUITAÇÃO TOTAL/PARCIAL DE DÉBITOS"));
    // No supplier grouping, so every listed row falls under one run of blocks.
    l.grouped = false;
    return accountsReport(l);
}

} // namespace reports::layouts
