#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprAbertCaixa: the opening of a shift (one AFCAIXA_TMP row) as six
// fixed-pitch lines, label then value, under the company header. A4 portrait.
Report shiftOpeningReport();

} // namespace reports::layouts
