#pragma once

#include "pos/sale_product.h"

#include <QList>
#include <QString>

namespace data {
class Connection;
}

namespace pos {

// How many products the sale screen's description search lists.
constexpr int DescriptionSearchLimit = 200;

// The sale screen's description search, in one statement: at most `limit`
// products whose name contains the text taken literally ("%" and "_" match
// themselves), in name order, read from `products` (the database the sale
// reads products from).
QList<SaleProduct> findProductsByDescription(data::Connection& products, const QString& text,
                                             int limit = DescriptionSearchLimit);

} // namespace pos
