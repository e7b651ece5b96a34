#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprFabricante: the manufacturers and brands (FABRICANTE rows) as code, name and creation date, with their count.
Report manufacturerReport();

} // namespace reports::layouts
