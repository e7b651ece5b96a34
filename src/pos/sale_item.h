#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "data/role.h"

#include <QString>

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

} // namespace pos
