#pragma once

#include "shop_creation.h"

namespace admin {

// The demo shop: a small grocery with its company row, an administrator and a
// cashier with known passwords, one cash register bound to this terminal as
// machine 1, a few hundred products with EAN-13 barcodes, their groups,
// units, manufacturers and suppliers, customers, card operators and a
// receipt message.
ShopContents demoShopContents(const QString& machineName);

} // namespace admin
