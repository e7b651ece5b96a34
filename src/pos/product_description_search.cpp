#include "pos/product_description_search.h"

#include "data/connection.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "data/trigram_index.h"

namespace pos {

QList<SaleProduct> findProductsByDescription(data::Connection& products, const QString& text, int limit)
{
    // Through the names' pieces when the text has a rare one; the LIKE keeps
    // the result exactly what it finds alone. The pattern is typed as the
    // widest text rather than as the name column, so escapes and a long
    // text never overflow it.
    const data::TrigramIndex index = data::TrigramIndex::productNames();
    const std::optional<QString> piece = index.rarestPiece(products, text);
    data::Statement st(
        products.readTransaction(),
        QStringLiteral("select first ? %1 from %2 where NMPROD like cast(? as varchar(8191)) escape '\\' "
                       "order by NMPROD")
            .arg(SaleProductColumns, piece ? index.joinedSource() : QStringLiteral("PRODUTO")));
    QVariantList params{limit};
    if (piece)
        params << *piece;
    params << QLatin1Char('%') + data::SearchQuery::escapeLike(text) + QLatin1Char('%');
    st.bindAll(params);
    st.execute();
    QList<SaleProduct> found;
    while (st.next())
        found.append(saleProductAt(st));
    return found;
}

} // namespace pos
