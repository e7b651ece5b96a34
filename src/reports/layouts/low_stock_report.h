#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprProdBaixoEstoque: products with their stock, minimum stock, total cost
// and both prices, closed by the number of products listed. The title comes
// from the caller. A4 portrait.
Report lowStockReport();

} // namespace reports::layouts
