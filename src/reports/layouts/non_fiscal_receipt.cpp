/*
 * Lays out the non-fiscal receipt text from CONTEUDO in a monospace memo, with an optional QR
 * image from PNG bytes the caller supplies. nonFiscalReceipt() sets a fixed large page.
 * nonFiscalReceiptRoll() reuses it, swaps in an 80-wide roll page sized to the line count, and
 * rebuilds the detail band.
 */
#include "non_fiscal_receipt.h"

#include <algorithm>

namespace reports::layouts {

namespace {

// 42 columns of 8 pt monospace take 71 mm.
constexpr double TextWidth = 71;
constexpr double QrSide = 40;
constexpr double QrGap = 2;

void addText(Report& r, const QByteArray& qrPng)
{
    r.detail.add(memo(QRectF(0, 0, r.page.contentWidth(), 0), QStringLiteral("CONTEUDO"), FontSpec{Typeface::Mono, 8}));
    // With no PNG bytes the detail holds only the text.
    if (!qrPng.isEmpty())
        r.detail.add(ImageElement{QRectF((TextWidth - QrSide) / 2, QrGap, QrSide, QrSide),
                                  [qrPng](const Scope&) { return qrPng; }});
}

} // namespace

Report nonFiscalReceipt(const QByteArray& qrPng)
{
    Report r;
    r.name = QStringLiteral("pprCupomNaoFiscal");
    r.page = PageSetup::custom({254, 297}, QMarginsF());
    addText(r, qrPng);
    return r;
}

Report nonFiscalReceiptRoll(int lineCount, const QByteArray& qrPng)
{
    // A line of 8 pt monospace is about 3.5 mm.
    constexpr double Width = 80;
    constexpr double Margin = 2;
    constexpr double LineHeight = 3.6;
    // Room the QR needs, its gap plus its side (42), or nothing.
    const double qr = qrPng.isEmpty() ? 0 : QrGap + QrSide;
    Report r = nonFiscalReceipt();
    // Height is two margins plus one line more than lineCount, plus the QR, never under 60: 30
    // lines without QR give 4 + 3.6 × 31 = 115.6, while 10 lines give 43.6, raised to 60.
    r.page = PageSetup::custom({Width, std::max(60.0, 2 * Margin + LineHeight * (lineCount + 1) + qr)},
                               QMarginsF(Margin, Margin, Margin, Margin));
    // Cleared so addText() does not add a second memo next to the one nonFiscalReceipt() already
    // placed.
    r.detail = Band();
    addText(r, qrPng);
    return r;
}

} // namespace reports::layouts
