/*
 * Looks up products for the order-item drop-down. Both searches append their own filter to one
 * shared column list and read each row through read(), which trims the barcode and unit and
 * converts stock and cost. A barcode search matches a prefix, and a name search matches the
 * escaped text anywhere in the name.
 */
#include "purchasing/order_products.h"

#include "data/connection.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "data/values.h"

namespace purchasing {

namespace {

// Ends in "from PRODUTO " so each caller's where clause can follow directly; read() takes the
// values by position, so its indexes follow this column order.
const QString Columns = QStringLiteral("CODPROD, CODBARRAS, NMPROD, QTDESTATU, UNIDMED, VLTC from PRODUTO ");

QList<OrderProduct> read(data::Connection& server, const QString& sql, const QVariantList& params)
{
    data::Statement st(server.readTransaction(), sql);
    st.bindAll(params);
    st.execute();
    QList<OrderProduct> found;
    while (st.next())
        found.append({st.value(0).toInt(), st.value(1).toString().trimmed(), st.value(2).toString(),
                      data::quantityOf(st.value(3)), st.value(4).toString().trimmed(), data::moneyOf(st.value(5))});
    return found;
}

} // namespace

// The limit is formatted into the statement text, while the typed text is bound as a parameter.
QList<OrderProduct> findOrderProducts(data::Connection& server, ProductMatch match, const QString& text, int limit)
{
    if (match == ProductMatch::Barcode)
        return read(server,
                    QStringLiteral("select first %1 ").arg(limit) + Columns +
                        QStringLiteral("where CODBARRAS starting with ? order by CODBARRAS"),
                    {text});
    return read(server,
                QStringLiteral("select first %1 ").arg(limit) + Columns +
                    QStringLiteral("where NMPROD like ? escape '\\' order by NMPROD"),
                {QStringLiteral("%") + data::SearchQuery::escapeLike(text) + QStringLiteral("%")});
}

QList<OrderProduct> orderProductByCode(data::Connection& server, int code)
{
    return read(server, QStringLiteral("select ") + Columns + QStringLiteral("where CODPROD = ?"), {code});
}

} // namespace purchasing
