#pragma once

#include "reports/report.h"

namespace reports::layouts {

// The caller's filter line under the title of the products-sold list.
inline constexpr char ProductsSoldFilter[] = "filtro";

// pprRelatProdVend: the products sold of a shift or period (RELAPRODVEND),
// one line each with its quantity, unit price and summed values; the sums
// of the values and the number of products at the end. A4 landscape.
Report productsSoldList();

} // namespace reports::layouts
