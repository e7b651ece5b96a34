#include "non_fiscal_receipt.h"

namespace reports::layouts {

Report nonFiscalReceipt()
{
    Report r;
    r.name = QStringLiteral("pprCupomNaoFiscal");
    r.page = PageSetup::custom({254, 297}, QMarginsF());
    r.detail.add(memo(QRectF(0, 0, r.page.contentWidth(), 0), QStringLiteral("CONTEUDO"), FontSpec{Typeface::Mono, 8}));
    return r;
}

} // namespace reports::layouts
