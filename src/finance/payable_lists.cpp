/*
 * Builds the CAP searches the payable settlement screen lists, with their values already bound,
 * and sums charged, paid and due over the rows a search selects.
 */
#include "finance/payable_lists.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

namespace finance {

namespace {

// Each search keeps a list query ordered by CODCAP, a count query, the bound values and the bare "
// from CAP where …" part. payableTotals reuses that part and its values under another select list.
data::SearchStatement statement(const QString& where, const QVariantList& params)
{
    const QString source = QStringLiteral(" from CAP where ") + where;
    return {QStringLiteral("select *") + source + QStringLiteral(" order by CODCAP"),
            QStringLiteral("select count(*)") + source, params, source};
}

} // namespace

data::SearchStatement onePayable(qint64 code) { return statement(QStringLiteral("CODCAP = ?"), {code}); }

data::SearchStatement instalmentsOfPayable(const QString& document, const QVariant& supplier)
{
    // A null supplier needs "is null", because "= ?" bound to null matches no row in SQL.
    if (supplier.isNull())
        return statement(QStringLiteral("NRDOC = ? and CODFORN is null"), {document});
    return statement(QStringLiteral("NRDOC = ? and CODFORN = ?"), {document, supplier});
}

PayableTotals payableTotals(data::Connection& server, const data::SearchStatement& rows)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select sum(VLCOBRADO), sum(VLPG), sum(SLDDEV)") + rows.source);
    st.bindAll(rows.params);
    st.execute();
    // An aggregate select returns exactly one row; over no rows its sums are null, and that is
    // what moneyOf receives.
    st.next();
    return {data::moneyOf(st.value(0)), data::moneyOf(st.value(1)), data::moneyOf(st.value(2))};
}

} // namespace finance
