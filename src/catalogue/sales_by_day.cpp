/*
 * Reads the sales chart's data from the server: one product's header fields by code, and its sold
 * quantities summed per day over a closed period. Rows with CANCELADO set are left out.
 */
#include "catalogue/sales_by_day.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

namespace catalogue {

std::optional<ChartProduct> chartProduct(data::Connection& server, qint64 code)
{
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU from PRODUTO where CODPROD = ?"));
    st.bind(0, code);
    st.execute();
    // No product with that code gives no chart product.
    if (!st.next())
        return std::nullopt;
    return ChartProduct{st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toString(),
                        st.value(3).toString(), data::quantityOf(st.value(4))};
}

QList<DaySales> salesByDay(data::Connection& server, qint64 product, const QDate& from, const QDate& to)
{
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select DTCAD, sum(QTD) from VENDAS where CODPROD = ? and DTCAD >= ? and DTCAD <= ? "
                       "and CANCELADO is null group by DTCAD order by DTCAD"));
    // from and to are both bound inclusively, so a one-day period passes the same date twice.
    st.bindAll({product, from, to});
    st.execute();
    QList<DaySales> days;
    while (st.next())
        days.append({st.value(0).toDate(), data::quantityOf(st.value(1))});
    return days;
}

} // namespace catalogue
