#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprAfCaixa: the shift history over AFCAIXA rows, one block per shift with
// its opening, its movements section by section, its closing and takings;
// no totals.
Report shiftReport();

} // namespace reports::layouts
