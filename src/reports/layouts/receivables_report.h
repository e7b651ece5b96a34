#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprCAR: the listed CAR rows, each as its account block, grouped by
// customer with the sums charged, paid and still owed, and at the end the
// same sums and the count of accounts. A4 portrait.
Report receivablesReport();

// pprComprBxCar: the settlement receipt of the listed CAR rows, the same
// account blocks grouped by customer with their sums, and the sums of all.
// A4 portrait.
Report receivableSettlementReceipt();

} // namespace reports::layouts
