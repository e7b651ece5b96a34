#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "data/role.h"

#include <QString>

namespace data {
class Statement;
}

namespace pos {

// One row of the sale in progress (VENDASTMP).
struct SaleItem {
    qint64 row = 0; // NRCAD
    int productCode = 0;
    QString barcode;
    QString name;
    QString unit;
    QString groupName;
    QString makerName;
    core::Quantity quantity;
    core::Money unitPrice;
    core::Money subtotal;
    core::Money unitDiscount;
    core::Money discountPercent;
    core::Money totalDiscount;
    core::Money total;
    // Where the item's stock is reserved.
    data::Role reservedIn = data::Role::Server;
};

// The columns an item is read from, first in a query of VENDASTMP or VENDAS.
extern const QString SaleItemColumns;
// The item in the current row of a query that starts with SaleItemColumns
// (where its stock is reserved is left to the caller).
SaleItem saleItemAt(const data::Statement& st);

} // namespace pos
