#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprFornecedor: one block per supplier (FORNECEDOR rows) with its code and
// name, registered name, CNPJ, address, contacts and creation date, then the
// number of suppliers listed. A4 portrait.
Report supplierReport();

} // namespace reports::layouts
