/*
 * Defines the receivables report and the settlement receipt as two AccountsLayout settings handed
 * to accountsReport. receivables fills what both share: the CAR columns and the customer party.
 * Only the report adds a count caption.
 */
#include "receivables_report.h"

#include "account_reports.h"

namespace reports::layouts {

namespace {

AccountsLayout receivables(const QString& name, const QString& title, const QString& customerCaption)
{
    AccountsLayout l;
    l.name = name;
    l.title = title;
    l.columns = {QStringLiteral("CODCAR"), QStringLiteral("DESCRCAR"), QStringLiteral("VLCAR"),
                 QStringLiteral("SITCAR"), QStringLiteral("NRPARC"),   QStringLiteral("QTDPARC")};
    // The party names the customer code and name columns, the code caption and the name caption
    // passed in; the fifth entry stays empty.
    l.party = {
        QStringLiteral("CODCLI"), QStringLiteral("NMCLI"), QStringLiteral("CÓDIGO DO CLIENTE:"), customerCaption, {}};
    return l;
}

} // namespace

Report receivablesReport()
{
    AccountsLayout l = receivables(QStringLiteral("pprCAR"), QStringLiteral("RELATÓRIO DE CONTAS A RECEBER"),
                                   QStringLiteral("CLIENTE:"));
    // Set only here; the receipt keeps AccountsLayout's default.
    l.countCaption = QStringLiteral("CONTAS A RECEBER");
    return accountsReport(l);
}

Report receivableSettlementReceipt()
{
    return accountsReport(receivables(QStringLiteral("pprComprBxCar"),
                                      QStringLiteral("COMPROVANTE DE QUITAÇÃO TOTAL/PARCIAL DE DÉBITOS"),
                                      QStringLiteral("NOME DO CLIENTE:")));
}

} // namespace reports::layouts
