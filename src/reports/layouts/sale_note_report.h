#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprCFA4 (and pprCFA4Off over the local database's rows): the A4-model sale
// note of one sale's VENDAS rows, "NÃO TEM VALOR FISCAL", one line per item
// and the bold sums of subtotal, discount and total charged, then the notes
// (one line each, e.g. when the instalments fall due). Letter landscape,
// printed without a preview.
Report saleNoteReport(const QStringList& notes = {});

} // namespace reports::layouts
