#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprLancCB: the bank entries (LANCCB rows) grouped by date, and at the end
// the deposits and the withdrawals, each as count "/" sum. A4 portrait.
Report bankEntriesReport();

} // namespace reports::layouts
