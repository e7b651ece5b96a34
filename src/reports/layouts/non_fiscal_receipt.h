#pragma once

#include "reports/report.h"

namespace reports::layouts {

// pprCupomNaoFiscal: the CONTEUDO text of each CF row as one block in the
// fixed-pitch face, 8 pt, on a 254 × 297 mm page with no margins; lines too
// wide for the page break between words, and a long text runs on over as
// many pages as it needs. Written to a PDF by default. A QR code image, when
// given (PNG bytes), follows the text, 40 mm square, centred under it.
Report nonFiscalReceipt(const QByteArray& qrPng = {});
// The same text on one page of an 80 mm receipt roll, as long as its
// `lineCount` lines (and the QR code) need: what a receipt saved as a PDF
// looks like.
Report nonFiscalReceiptRoll(int lineCount, const QByteArray& qrPng = {});

} // namespace reports::layouts
