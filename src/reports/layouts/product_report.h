#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprProduto: the full sheet of each product (PRODUTO rows) — identification,
// group, manufacturer and supplier, stock, costs and taxes, the three price
// tables, sales figures and what its stock is worth at price, at cost and in
// profit — then the number of products and the three stock estimates.
// A4 portrait.
Report productReport();

} // namespace reports::layouts
