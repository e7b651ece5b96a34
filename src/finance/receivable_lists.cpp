/*
 * Builds the search statements the settlement screen lists CAR rows with, and sums whatever such a
 * statement lists. Each statement carries its row select, its count select, its bound values and
 * the shared " from CAR where …" source, so receivableTotals can reuse the same source and values
 * under its own select list.
 */
#include "finance/receivable_lists.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

namespace finance {

namespace {

// The source begins with a space so it can follow any select list; the same source and values feed
// the rows, the count and the totals, and rows come ordered by CODCAR.
data::SearchStatement statement(const QString& where, const QVariantList& params)
{
    const QString source = QStringLiteral(" from CAR where ") + where;
    return {QStringLiteral("select *") + source + QStringLiteral(" order by CODCAR"),
            QStringLiteral("select count(*)") + source, params, source};
}

} // namespace

data::SearchStatement oneReceivable(qint64 code) { return statement(QStringLiteral("CODCAR = ?"), {code}); }

data::SearchStatement instalmentsOfAccount(const QString& document, const QVariant& customer)
{
    // A null customer needs "is null": "CODCLI = ?" bound to null would match no row at all.
    if (customer.isNull())
        return statement(QStringLiteral("NRDOC = ? and CODCLI is null"), {document});
    return statement(QStringLiteral("NRDOC = ? and CODCLI = ?"), {document, customer});
}

// Each CASE leaves rows whose CANCELADO is set out of its sum, so the totals cover only live rows
// of the listed set.
ReceivableTotals receivableTotals(data::Connection& server, const data::SearchStatement& rows)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select sum(case when CANCELADO is null then VLCOBRADO end), "
                                      "sum(case when CANCELADO is null then VLPG end), "
                                      "sum(case when CANCELADO is null then SLDDEV end)") +
                           rows.source);
    st.bindAll(rows.params);
    st.execute();
    st.next();
    return {data::moneyOf(st.value(0)), data::moneyOf(st.value(1)), data::moneyOf(st.value(2))};
}

} // namespace finance
