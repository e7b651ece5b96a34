#pragma once

#include "reports/report.h"

namespace reports::layouts {

// ppRCHQCLI: the received cheques (CHQCLI rows), two lines each, and at the
// end their count and the sum of their values. A4 portrait.
Report chequesReport();

} // namespace reports::layouts
