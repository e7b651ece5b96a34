#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QList>
#include <QString>

namespace data {
class Connection;
}

namespace purchasing {

// A product offered while an order item is entered: what the drop-down
// list under the item fields shows.
struct OrderProduct {
    int code = 0;         // CODPROD
    QString barcode;      // CODBARRAS
    QString name;         // NMPROD
    core::Quantity stock; // QTDESTATU
    QString unit;         // UNIDMED
    core::Money cost;     // VLTC
};

// The products whose barcode starts with, or whose name contains, the text
// typed (bound), at most `limit`, by barcode or by name.
enum class ProductMatch { Barcode, Name };
QList<OrderProduct> findOrderProducts(data::Connection& server, ProductMatch match, const QString& text,
                                      int limit = 50);
// One product by its code (as the product search hands it back).
QList<OrderProduct> orderProductByCode(data::Connection& server, int code);

} // namespace purchasing
