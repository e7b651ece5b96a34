#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprVendas: the listed VENDAS rows grouped by sale, with each sale's total,
// item count and payment parts, and at the end the total charged and the
// payment parts of all sales (each sale's part counted once, however many
// items it has). A4 landscape.
Report salesReport();

} // namespace reports::layouts
