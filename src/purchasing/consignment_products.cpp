/*
 * Looks up one product for the consignment registry by code, by barcode or by a fragment of its
 * name. All three lookups feed one query builder, which appends its WHERE clause to a fixed column
 * list and maps the first row, if any, to a ConsignableProduct.
 */
#include "purchasing/consignment_products.h"

#include "data/connection.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "data/values.h"

namespace purchasing {

namespace {

// `where` is appended after the column list and may carry an order by; 'first 1' keeps one row, so
// when several rows match, that ordering decides which one is returned.
std::optional<ConsignableProduct> first(data::Connection& server, const QString& where, const QVariant& value)
{
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select first 1 CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, VLVENDA from PRODUTO ") + where);
    st.bindAll({value});
    st.execute();
    if (!st.next())
        return std::nullopt;
    return ConsignableProduct{st.value(0).toInt(),           st.value(1).toString().trimmed(),
                              st.value(2).toString(),        st.value(3).toString().trimmed(),
                              data::quantityOf(st.value(4)), data::moneyOf(st.value(5))};
}

} // namespace

std::optional<ConsignableProduct> productByCode(data::Connection& server, int code)
{
    return first(server, QStringLiteral("where CODPROD = ?"), code);
}

std::optional<ConsignableProduct> productByBarcode(data::Connection& server, const QString& barcode)
{
    // Blank or all-space input returns nothing without querying the server.
    if (barcode.trimmed().isEmpty())
        return std::nullopt;
    return first(server, QStringLiteral("where CODBARRAS = ?"), barcode.trimmed());
}

std::optional<ConsignableProduct> productByName(data::Connection& server, const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The trimmed text is wrapped in %, so "caneta" becomes "%caneta%" and matches anywhere in the
    // name; the escape clause makes backslash the escape character for what escapeLike produces,
    // and ordering by NMPROD makes the first match in alphabetical order win.
    return first(server, QStringLiteral("where NMPROD like ? escape '\\' order by NMPROD"),
                 QStringLiteral("%") + data::SearchQuery::escapeLike(text.trimmed()) + QStringLiteral("%"));
}

} // namespace purchasing
