#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprCupomNaoFiscal: the CONTEUDO text of each CF row as one block in the
// fixed-pitch face, 8 pt, on a 254 × 297 mm page with no margins; lines too
// wide for the page break between words, and a long text runs on over as
// many pages as it needs. Written to a PDF by default.
Report nonFiscalReceipt();
// The same text on one page of an 80 mm receipt roll, as long as its
// `lineCount` lines need: what a receipt saved as a PDF looks like.
Report nonFiscalReceiptRoll(int lineCount);

} // namespace reports::layouts
