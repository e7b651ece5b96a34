#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprVendas: the listed VENDAS rows grouped by sale, with each sale's total,
// item count and payment parts, and at the end the total charged and the
// payment parts of all sales (each sale's part counted once, however many
// items it has). A4 landscape.
Report salesReport();

// pprVendasCAR: the items of the sales a receivable came from, grouped by
// sale as pprVendas with each item's manufacturer and the debit-card part of
// the payment, under "CLIENTE:" and the name the caller supplies in the
// parameter SaleDetailCustomer; no totals of all sales. A4 landscape.
Report saleDetailReport();
inline constexpr const char* SaleDetailCustomer = "CLIENTE";

} // namespace reports::layouts
