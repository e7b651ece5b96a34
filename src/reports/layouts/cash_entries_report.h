#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprLancCaixa: the cash entries (CAIXA rows) grouped by date, each day closed
// by its number of entries and its entries and exits (count and sum of that
// day), and the report by the totals of all listed days. A4 portrait.
Report cashEntriesReport();

} // namespace reports::layouts
