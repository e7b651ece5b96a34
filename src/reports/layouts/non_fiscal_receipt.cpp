#include "non_fiscal_receipt.h"

#include <algorithm>

namespace reports::layouts {

Report nonFiscalReceipt()
{
    Report r;
    r.name = QStringLiteral("pprCupomNaoFiscal");
    r.page = PageSetup::custom({254, 297}, QMarginsF());
    r.detail.add(memo(QRectF(0, 0, r.page.contentWidth(), 0), QStringLiteral("CONTEUDO"), FontSpec{Typeface::Mono, 8}));
    return r;
}

Report nonFiscalReceiptRoll(int lineCount)
{
    // 42 columns of 8 pt monospace take 71 mm; a line about 3.5 mm.
    constexpr double Width = 80;
    constexpr double Margin = 2;
    constexpr double LineHeight = 3.6;
    Report r = nonFiscalReceipt();
    r.page = PageSetup::custom({Width, std::max(60.0, 2 * Margin + LineHeight * (lineCount + 1))},
                               QMarginsF(Margin, Margin, Margin, Margin));
    r.detail = Band();
    r.detail.add(memo(QRectF(0, 0, r.page.contentWidth(), 0), QStringLiteral("CONTEUDO"), FontSpec{Typeface::Mono, 8}));
    return r;
}

} // namespace reports::layouts
