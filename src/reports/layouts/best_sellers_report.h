#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprProdMaisVendidos: the products in the caller's order (most sold
// first), numbered, with their sold quantity, price, cost, profit per unit
// and what their sales brought; the sums of the sales, discounts,
// surcharges and profit at the end. A4 landscape.
Report bestSellersReport();

} // namespace reports::layouts
