#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprGrupo: the product groups (GRUPO rows) as code, name and creation date, with their count.
Report groupReport();

} // namespace reports::layouts
