#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprHistProd: one block per price adjustment (HISTPROD row) with the
// product, the date, and every cost and the three tables' prices, profits
// and profit percentages after ("NOVO") and before ("ANTERIOR") it; the
// count of adjustments at the end. A4 landscape.
Report priceHistoryReport();

} // namespace reports::layouts
