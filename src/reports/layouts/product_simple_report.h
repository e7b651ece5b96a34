#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprProdutoSimples: one line per product (PRODUTO rows) with its code,
// barcode, name, current and minimum stock, then the number of products.
// A4 portrait.
Report productSimpleReport();

} // namespace reports::layouts
