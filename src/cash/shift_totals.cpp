/*
 * Sums what a shift moved and turns the sums into the figures a closing stores. readShiftTotals
 * runs one aggregate query per source, each bound only to the shift number. The sources run in the
 * order sales, cash entries, receivables, payables, cheques, and each reports its row count once
 * summed. ShiftFigures derives the balances from those totals and an opening balance. values()
 * lists them in the order of ShiftFigures::Columns, so the two lists must change together.
 */
#include "cash/shift_totals.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

namespace cash {

namespace {

using core::Money;

Money money(const data::Statement& row, int column) { return data::moneyOf(row.value(column)); }

// Runs one aggregate query over the shift's rows; read(row) takes its values.
int aggregate(data::Connection& server, const QString& sql, qint64 shift,
              const std::function<void(const data::Statement&)>& read)
{
    data::Statement st(server.readTransaction(), sql);
    st.bindAll({shift});
    st.execute();
    // An aggregate query without group by yields exactly one row, so the result of next() is not
    // checked.
    st.next();
    read(st);
    // Column 0 is count(*) in every query here, so the value returned is the source's row count.
    return st.value(0).toInt();
}

} // namespace

ShiftTotals readShiftTotals(data::Connection& server, qint64 shift,
                            const std::function<void(TotalsSource, int)>& progress)
{
    // Wraps the optional callback so each step can report without testing for an empty function.
    const auto report = [&progress](TotalsSource source, int rows) {
        if (progress)
            progress(source, rows);
    };
    ShiftTotals t;

    // Payment kinds are matched by their exact stored text. A row with any other kind adds to none
    // of the three sums but still counts in saleRows.
    t.saleRows =
        aggregate(server,
                  QStringLiteral("select count(*), "
                                 "sum(case when TPPGTO = 'Dinheiro' then VLTOTALCOBRADO end), "
                                 "sum(case when TPPGTO in ('À Prazo', 'A Prazo') then VLTOTALCOBRADO end), "
                                 "sum(case when TPPGTO in ('Cartão de Crédito', 'Cartão') then VLTOTALCOBRADO end) "
                                 "from VENDAS where NRAFCAIXA = ? and CANCELADO is null"),
                  shift, [&t](const data::Statement& r) {
                      t.cashSales = money(r, 1);
                      t.creditSales = money(r, 2);
                      t.cardSales = money(r, 3);
                  });
    // Every item row repeats its sale's PIX part: taken once per sale.
    aggregate(server,
              QStringLiteral("select count(*), sum(PIX) from (select max(VLPGPIX) as PIX from VENDAS "
                             "where NRAFCAIXA = ? and CANCELADO is null and VLPGPIX > 0 group by NRVENDA, NRMAQ)"),
              shift, [&t](const data::Statement& r) { t.pixSales = money(r, 1); });
    // saleRows comes from the first query alone, because the PIX query's count is discarded.
    // Example: a sale of three item rows, each carrying 30 of PIX, adds 30 to pixSales, not 90.
    report(TotalsSource::Sales, t.saleRows);

    // SALDO INICIAL is kept out of entries because ShiftFigures adds the opening balance itself.
    // The settlement sums overlap the entries and exits: a settlement row counts both in its
    // direction's total and in receivedAccounts or paidAccounts.
    t.entryRows = aggregate(
        server,
        QStringLiteral(
            "select count(*), "
            "sum(case when TPLANC = 'Entrada' and DESCRLANC <> 'SALDO INICIAL' then VLLANC end), "
            "sum(case when TPLANC = 'Saída' then VLLANC end), "
            // An account's settlement names the account as its document; its history text
            // may have been changed by the operator.
            "sum(case when TPLANC = 'Entrada' and (TPDOC = 'Nº da Conta' or DESCRLANC = 'RECEBIMENTO DE CONTA') "
            "then VLLANC end), "
            "sum(case when TPLANC = 'Saída' and (TPDOC = 'Nº da Conta' or DESCRLANC = 'PAGAMENTO DE CONTA') "
            "then VLLANC end) "
            "from CAIXA where NRAFCAIXA = ?"),
        shift, [&t](const data::Statement& r) {
            t.entries = money(r, 1);
            t.exits = money(r, 2);
            t.receivedAccounts = money(r, 3);
            t.paidAccounts = money(r, 4);
        });
    report(TotalsSource::CashEntries, t.entryRows);

    // A SITCAR that is null makes the <> test unknown, so such rows are left out along with the
    // cancelled ones.
    t.receivableRows = aggregate(server,
                                 QStringLiteral("select count(*), sum(VLCAR), sum(VLACRES), sum(VLDESC) from CAR "
                                                "where NRAFCAIXA = ? and SITCAR <> 'CANCELADA'"),
                                 shift, [&t](const data::Statement& r) {
                                     t.receivables = money(r, 1);
                                     t.receivableSurcharges = money(r, 2);
                                     t.receivableDiscounts = money(r, 3);
                                 });
    report(TotalsSource::Receivables, t.receivableRows);

    t.payableRows = aggregate(
        server, QStringLiteral("select count(*), sum(VLCAP), sum(VLACRES), sum(VLDESC) from CAP where NRAFCAIXA = ?"),
        shift, [&t](const data::Statement& r) {
            t.payables = money(r, 1);
            t.payableSurcharges = money(r, 2);
            t.payableDiscounts = money(r, 3);
        });
    report(TotalsSource::Payables, t.payableRows);

    // coalesce lets a null and an empty SITUACAO_CHEQUE both match the one pending test.
    t.chequeRows = aggregate(
        server,
        QStringLiteral(
            "select count(*), "
            "sum(case when coalesce(SITUACAO_CHEQUE, '') = '' then VL_CHQ end), "
            "sum(case when SITUACAO_CHEQUE in ('DEPOSITADO NO CAIXA', 'DEPOSITADO EM CONTA') then VL_CHQ end) "
            "from CHQCLI where NRAFCAIXA = ?"),
        shift, [&t](const data::Statement& r) {
            t.pendingCheques = money(r, 1);
            t.depositedCheques = money(r, 2);
        });
    report(TotalsSource::Cheques, t.chequeRows);
    return t;
}

// Names in the order values() fills them; position is the only link between a name and its value.
const QStringList ShiftFigures::Columns = {
    QStringLiteral("VL_FECH"),
    QStringLiteral("VL_ENTR"),
    QStringLiteral("VL_SAIDAS"),
    QStringLiteral("SLD_LANC_CAIXA"),
    QStringLiteral("VL_CAR_RECEBIDAS"),
    QStringLiteral("VL_CAP_PAGAS"),
    QStringLiteral("VL_CARTOES"),
    QStringLiteral("VL_CAR_ORIG"),
    QStringLiteral("VL_CAR_ACRES"),
    QStringLiteral("VL_CAR_DESC"),
    QStringLiteral("VL_CAR"),
    QStringLiteral("VL_CHEQUES"),
    QStringLiteral("VL_CAP_ORIG"),
    QStringLiteral("VL_CAP_ACRES"),
    QStringLiteral("VL_CAP_DESC"),
    QStringLiteral("VL_CAP"),
    QStringLiteral("VL_CAR_CONV"),
    QStringLiteral("VL_FATUR"),
    QStringLiteral("VL_FAT_DIN"),
    QStringLiteral("VL_FAT_TOT"),
    QStringLiteral("VLDINHEIRO"),
    QStringLiteral("VLFIADO"),
    QStringLiteral("VLCAP"),
    QStringLiteral("VLCOMPRAS"),
    QStringLiteral("VL_TOT_VENDAS"),
};

// Members are initialised in declaration order, so cashFlow reads the closingBalance just set and
// grandTotal reads the cashFlow. Example: opening 100, entries 50 and exits 20 give closing 130
// and cash flow 30. Receivables of 200 with a surcharge of 5 and a discount of 10 give a net of
// 195 and a grand total of 225.
ShiftFigures::ShiftFigures(Money openingBalance, const ShiftTotals& t)
    : closingBalance(openingBalance + t.entries - t.exits), cashFlow(closingBalance - openingBalance),
      grandTotal(cashFlow + t.netReceivables()), totals(t)
{
}

// Returns 25 values, one per entry of Columns. VL_CAR_CONV and VLCOMPRAS are written as zero,
// VL_FATUR and VL_FAT_DIN both take the cash flow, and VLCAP repeats the net payables of VL_CAP.
QVariantList ShiftFigures::values() const
{
    const auto v = [](Money m) { return QVariant::fromValue(m); };
    const ShiftTotals& t = totals;
    return {v(closingBalance),
            v(t.entries),
            v(t.exits),
            v(t.entries - t.exits),
            v(t.receivedAccounts),
            v(t.paidAccounts),
            v(t.cardSales),
            v(t.receivables),
            v(t.receivableSurcharges),
            v(t.receivableDiscounts),
            v(t.netReceivables()),
            v(t.pendingCheques),
            v(t.payables),
            v(t.payableSurcharges),
            v(t.payableDiscounts),
            v(t.netPayables()),
            v(Money()),
            v(cashFlow),
            v(cashFlow),
            v(grandTotal),
            v(t.cashSales),
            v(t.creditSales),
            v(t.netPayables()),
            v(Money()),
            v(t.totalSales())};
}

} // namespace cash
