/*
 * Lists products from the chosen one's name on, in name order; an unknown code makes the subquery
 * NULL and yields no rows.
 */
#include "catalogue/product_registry_rows.h"

namespace catalogue {

data::SearchStatement productsFromStatement(const QVariant& code)
{
    data::SearchStatement s;
    s.source = QStringLiteral(" from PRODUTO where NMPROD >= (select NMPROD from PRODUTO where CODPROD = ?)");
    s.select = QStringLiteral("select *") + s.source + QStringLiteral(" order by NMPROD");
    s.params = {code};
    return s;
}

} // namespace catalogue
