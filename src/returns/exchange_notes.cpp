/*
 * Builds the A4 notes of a recorded exchange from the server's database. Each public function
 * reads the rows of one table for one number into in-memory report rows, picks a report layout and
 * lays it out with the company header read over the same connection. The sale note reads VENDAS by
 * the new sale's number. It uses the plain sale layout, renamed, for cash or when no instalment
 * plan is present, and otherwise the exchange layout with a payment block and due-date notes. The
 * return note reads DEVOLUCOES by the exchange number. Either one refuses with an OperationError
 * when no row is found.
 */
#include "returns/exchange_notes.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/statement.h"
#include "platform/operation_error.h"
#include "reports/company_reader.h"
#include "reports/layouts/exchange_notes_report.h"
#include "reports/layouts/sale_note_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"

namespace returns {

namespace {

// Columns both notes read. readRows appends a table's extra columns after these, and each row's
// hash is keyed by exactly these names.
const QStringList ItemColumns{
    QStringLiteral("CODBARRAS"),    QStringLiteral("NMPROD"),         QStringLiteral("VLPROD"),
    QStringLiteral("QTD"),          QStringLiteral("UNIDMED"),        QStringLiteral("VLSUBTOTAL"),
    QStringLiteral("PCTDESC"),      QStringLiteral("VL_TOT_DESC"),    QStringLiteral("PCT_ACRES"),
    QStringLiteral("VL_TOT_ACRES"), QStringLiteral("VLTOTALCOBRADO"), QStringLiteral("DTCAD"),
    QStringLiteral("USUARIO"),      QStringLiteral("NRVENDA"),
};

// The rows of `table` under `key`, with the item columns and `extra`.
reports::MemoryRows readRows(data::Connection& server, const QString& table, const QString& key, qint32 value,
                             const QStringList& extra, const QString& missing)
{
    // Table, key and column names are formatted into the SQL text, while the number itself is
    // bound as a parameter. Ordering by NRCAD keeps the rows in the order they were written.
    const QStringList columns = ItemColumns + extra;
    data::Statement st(server.readTransaction(), QStringLiteral("select %1 from %2 where %3 = ? order by NRCAD")
                                                     .arg(columns.join(QStringLiteral(", ")), table, key));
    st.bind(0, value);
    st.execute();
    reports::MemoryRows rows;
    while (st.next()) {
        QVariantHash row;
        // Value i of the statement belongs to columns[i], because the select list is built from
        // the same list in the same order.
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns[i], st.value(i));
        rows.append(row);
    }
    // An empty result means the number is unknown on the server. The caller's message is thrown
    // instead of laying out a note with no rows.
    if (rows.rowCount() == 0)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"), missing);
    return rows;
}

reports::LaidOutDocument layOut(data::Connection& server, const reports::Report& report,
                                const reports::MemoryRows& rows)
{
    reports::ReportInputs inputs;
    // The company header is read again on each call, so a note carries the company data the server
    // holds at that moment.
    inputs.company = reports::readCompanyHeader(server);
    return reports::layOutReport(report, rows, inputs);
}

} // namespace

reports::LaidOutDocument exchangeSaleNote(data::Connection& server, const Exchange& exchange,
                                          const ExchangePayment& payment)
{
    const reports::MemoryRows rows =
        readRows(server, QStringLiteral("VENDAS"), QStringLiteral("NRVENDA"), exchange.saleNumber(),
                 {QStringLiteral("TPPGTO")}, QStringLiteral("Venda Nº %1 não localizada!").arg(exchange.saleNumber()));
    // Cash, or a payment with no plan, gets the ordinary sale note with one extra line naming the
    // exchange, under the report name pprCFA4_TROCA.
    if (payment.kind == ExchangePaymentKind::Cash || !payment.plan) {
        reports::Report report = reports::layouts::saleNoteReport(
            {QStringLiteral("* Desconto referente à Troca Nº: %1").arg(exchange.number())});
        report.name = QStringLiteral("pprCFA4_TROCA");
        return layOut(server, report, rows);
    }
    const pos::PaymentPlan& plan = *payment.plan;
    // The first instalment's due date always opens the notes. The interval line is added only for
    // more than one instalment, so 3 instalments every 30 days give two lines and a single
    // instalment gives one.
    QStringList notes{
        QStringLiteral("A 1ª parcela vencerá em %1.").arg(core::ptbr::date(plan.instalments().first().due))};
    if (plan.count() > 1)
        notes << QStringLiteral("As demais parcelas vencerão a cada %1 dia(s).").arg(plan.terms().intervalDays);
    // Credit and card share the layout. Only card fills the operator name (when an operator is
    // set) and the card number; credit leaves both empty.
    const bool card = payment.kind == ExchangePaymentKind::Card;
    reports::layouts::ExchangePaymentBlock block{
        card ? QStringLiteral("Cartão") : QStringLiteral("À Prazo"), plan.count(), plan.valuesText(),
        card && payment.cardOperator ? payment.cardOperator->name : QString(), card ? payment.cardNumber : QString()};
    // An identified customer reads as code, a dash and the name, e.g. "12 - name". Otherwise the
    // customer text stays empty.
    const QString customer = payment.customer.identified() ? QString::number(payment.customer.code) +
                                                                 QStringLiteral(" - ") + payment.customer.name
                                                           : QString();
    return layOut(server, reports::layouts::exchangeSaleNoteReport(customer, block, notes), rows);
}

reports::LaidOutDocument exchangeReturnNote(data::Connection& server, qint32 exchangeNumber)
{
    // The extra NRTROCA column is read along with the item columns, and the missing-row message
    // names the exchange rather than a sale.
    return layOut(server, reports::layouts::returnNoteReport(),
                  readRows(server, QStringLiteral("DEVOLUCOES"), QStringLiteral("NRTROCA"), exchangeNumber,
                           {QStringLiteral("NRTROCA")},
                           QStringLiteral("Troca Nº %1 não localizada!").arg(exchangeNumber)));
}

} // namespace returns
