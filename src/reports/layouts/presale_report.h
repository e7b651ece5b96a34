#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprPreVenda: the PREVENDA rows of one pre-sale under "PRÉ-VENDA /
// ORÇAMENTO Nº" with its number, date and time, payment kind, customer and
// seller, one line per item, and the sums of the subtotals and of the
// charged totals. A4 landscape.
Report preSaleReport();

} // namespace reports::layouts
