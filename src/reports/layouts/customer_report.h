#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprCliente: one block per customer (code and name, documents, address,
// phones, registration, situation, purchases, barcode), and the count. A4 portrait.
Report customerReport();

} // namespace reports::layouts
