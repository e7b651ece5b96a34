#include "pos/product_description_search.h"

#include "data/connection.h"
#include "data/search_query.h"
#include "data/statement.h"

namespace pos {

QList<SaleProduct> findProductsByDescription(data::Connection& products, const QString& text, int limit)
{
    // The pattern is typed as the widest text rather than as the name column,
    // so escapes and a long text never overflow it.
    data::Statement st(products.readTransaction(),
                       QStringLiteral("select first ? %1 from PRODUTO where NMPROD like cast(? as varchar(8191)) escape '\\' "
                                      "order by NMPROD")
                           .arg(SaleProductColumns));
    st.bind(0, limit);
    st.bind(1, QLatin1Char('%') + data::SearchQuery::escapeLike(text) + QLatin1Char('%'));
    st.execute();
    QList<SaleProduct> found;
    while (st.next())
        found.append(saleProductAt(st));
    return found;
}

} // namespace pos
