#pragma once

#include "data/dataset_model.h"

namespace stock {

// The columns a list of price-history rows (HISTPROD) shows: the adjustment,
// the product, when, the new costs and the three tables' new prices and
// profits, and who made it.
QList<data::GridColumn> priceHistoryGrid();

} // namespace stock
