/*
 * Adapts the shared account-settlement screen to payables (table CAP) and supplies its payment
 * step. payablesTable maps the generic settlement fields to CAP's column names, lists the grid
 * columns and detail rows, and wires in the payable lookups and totals, all of which the base
 * screen works from. pay() checks the chosen rows, builds a SettlementSummary and hands it to the
 * injected Pay callback. It reloads the list only when that callback reports a payment.
 */
#include "finance/ui/tfbxcap.h"

#include "data/column_table.h"
#include "data/values.h"
#include "finance/payable_lists.h"
#include "platform/operation_error.h"

namespace finance {

namespace {

using platform::MessageIcon;

// The column names differ from those of receivables (NRPARCATU/TOTPARC instead of NRPARC/QTDPARC,
// CODFORN instead of CODCLI). The base screen therefore reads them through these fields rather
// than by fixed names.
AccountSettlementTable payablesTable()
{
    AccountSettlementTable t;
    t.kind = pos::AccountKind::Payable;
    t.table = QStringLiteral("CAP");
    t.key = QStringLiteral("CODCAP");
    t.state = QStringLiteral("SITCAP");
    t.instalment = QStringLiteral("NRPARCATU");
    t.instalments = QStringLiteral("TOTPARC");
    t.party = QStringLiteral("CODFORN");
    const char* columns[][2] = {
        {"CODCAP", "Cód."},
        {"DTVENC", "Vencimento"},
        {"NMFANTFORN", "Fornecedor"},
        {"DESCRCAP", "Histórico"},
        {"NRPARCATU", "Parcela"},
        {"TOTPARC", "Parcelas"},
        {"TPDOC", "Tipo Doc."},
        {"NRDOC", "Nº Doc."},
        {"VLCAP", "Valor"},
        {"VLDESC", "Desconto"},
        {"VLACRES", "Acréscimo"},
        {"VLCOBRADO", "Valor Cobrado"},
        {"VLPG", "Total Pago"},
        {"SLDDEV", "Saldo Devedor"},
        {"SITCAP", "Situação"},
        {"CODFORN", "Cód. Fornecedor"},
        {"CODLANCCAIXA", "Lançamentos"},
        {"OBS", "Observações"},
        {"DTPGTO", "Pago em"},
        {"DTCAD", "Cadastro"},
        {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},
    };
    data::appendColumns(t.grid, columns);
    // Each detail pairs a caption with a column. "Parcela:" is the only entry with an empty column
    // name.
    const char* details[][2] = {
        {"Código:", "CODCAP"},
        {"Fornecedor:", "NMFANTFORN"},
        {"Histórico:", "DESCRCAP"},
        {"Documento:", "TPDOC"},
        {"Nº:", "NRDOC"},
        {"Vencimento:", "DTVENC"},
        {"Parcela:", ""},
        {"Valor:", "VLCAP"},
        {"Desconto:", "VLDESC"},
        {"Acréscimo:", "VLACRES"},
        {"Valor Cobrado:", "VLCOBRADO"},
        {"Total Pago:", "VLPG"},
        {"Saldo Devedor:", "SLDDEV"},
        {"Situação:", "SITCAP"},
        {"Cadastro:", "DTCAD"},
        {"Pago em:", "DTPGTO"},
        {"Obs.:", "OBS"},
    };
    for (const auto& d : details)
        t.details.append({QString::fromUtf8(d[0]), QString::fromLatin1(d[1])});
    t.payCaption = QStringLiteral("Fechar Conta");
    t.payName = QStringLiteral("btFecharConta");
    t.adjustCaption = QStringLiteral("Desc./Acrés.");
    t.one = onePayable;
    t.instalmentsOf = instalmentsOfPayable;
    // Converts PayableTotals into the generic AccountSums, carrying charged, paid and due across
    // in that order.
    t.sums = [](data::Connection& server, const data::SearchStatement& rows) {
        const PayableTotals p = payableTotals(server, rows);
        return AccountSums{p.charged, p.paid, p.due};
    };
    return t;
}

} // namespace

TFBxCAP::TFBxCAP(AccountSettlementServices context, Pay pay, QWidget* parent)
    : AccountSettlementScreen(payablesTable(), std::move(context), parent), m_pay(std::move(pay))
{
    setObjectName(QStringLiteral("FBxCAP"));
    setTitle(QStringLiteral("FECHAMENTO DE CONTAS A PAGAR"));
}

void TFBxCAP::pay(const QList<int>& rows)
{
    // One row: a closed account is refused with a warning, and its history and instalments go into
    // the summary. Several rows: any closed account refuses the whole selection with an error, and
    // the summary carries only the keys and the total balance. Either throw stops the payment
    // before the callback runs.
    const data::Dataset& d = accounts();
    SettlementSummary payables;
    if (rows.size() == 1) {
        const int row = rows.first();
        if (closed(row))
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("Esta conta já foi paga!"));
        payables.history = d.valueAt(row, QStringLiteral("DESCRCAP")).toString();
        payables.instalment = d.valueAt(row, QStringLiteral("NRPARCATU")).toInt();
        payables.instalments = d.valueAt(row, QStringLiteral("TOTPARC")).toInt();
    } else {
        for (int row : rows)
            if (closed(row))
                throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                               QStringLiteral("Existem contas fechadas entre as selecionadas."));
    }
    // The balance is the sum of SLDDEV over the chosen rows. For example, two payables of 120.50
    // and 79.50 give 200.00.
    for (int row : rows)
        payables.balance += data::moneyOf(d.valueAt(row, QStringLiteral("SLDDEV")));
    payables.accounts = keysOf(rows);
    // Reloads only after a payment, so a dialog left without paying keeps the list as it was.
    if (m_pay(payables, this))
        reload();
}

} // namespace finance
