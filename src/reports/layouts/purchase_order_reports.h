#pragma once

#include "reports/report.h"

namespace reports::layouts {

// Both read the items of purchase orders (LISTAPEDCOMPRAS) joined with their
// order's columns (COD_PED, DT_PED, PREV_ENTREGA, COD_FORN, NM_FORN,
// FORMA_PGTO, SIT_PED), grouped by order. A4 landscape.

// pprPedCompras: "PEDIDO DE FORNECIMENTO", the order's head, one line per
// item ordered and "Valor Total do Pedido:".
Report purchaseOrderReport();

// pprBxPedCompras: "BAIXA DE PEDIDO DE FORNECIMENTO", the head with the
// order's state, what was ordered beside what was delivered, and the totals
// ordered, delivered and discounted.
Report orderReceiptReport();

} // namespace reports::layouts
