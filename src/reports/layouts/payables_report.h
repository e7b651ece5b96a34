#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprCAP: the listed CAP rows, each as its account block, grouped by
// supplier with the count of accounts and the sums charged, paid and still
// owed, and at the end the same sums and the count. A4 portrait.
Report payablesReport();

// pprComprBxCAP: the payment receipt of the listed CAP rows, each block
// under a line naming its supplier, and the sums of all. A4 portrait.
Report payableSettlementReceipt();

} // namespace reports::layouts
