/*
 * Builds the portrait layout for a shift's opening: a company header, a page-number footer, and
 * one detail band. The band holds a caption label and a data field for each entry of a fixed table
 * of caption, column and format. Lines are stacked at a fixed pitch, so adding an entry to the
 * table lengthens the band with no other change.
 */
#include "shift_opening_report.h"

#include "reports/standard_bands.h"

namespace reports::layouts {

Report shiftOpeningReport()
{
    Report r;
    r.name = QStringLiteral("pprAbertCaixa");
    r.title = QStringLiteral("RELATÓRIO DE ABERTURA DO CAIXA");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const FontSpec mono{Typeface::Mono, 10};
    const QList<std::tuple<QString, QString, Format>> lines{
        {QStringLiteral("CAIXA............................:"), QStringLiteral("NM_CAIXA"), Format()},
        {QStringLiteral("TURNO............................:"), QStringLiteral("COD_AFCAIXA"), Format()},
        {QStringLiteral("DATA DA ABERTURA.................:"), QStringLiteral("DT_ABERT"), Format::date()},
        {QStringLiteral("HORA DA ABERTURA.................:"), QStringLiteral("HR_ABERT"), Format::time()},
        {QStringLiteral("SALDO INICIAL....................:"), QStringLiteral("VL_ABERT"), Format::money()},
        {QStringLiteral("USUÁRIO..........................:"), QStringLiteral("LOGIN_ABERT"), Format()},
    };
    const double lineHeight = 6;
    for (int i = 0; i < lines.size(); ++i) {
        const auto& [caption, column, format] = lines[i];
        // Each line starts 6 mm below the one before it, from a 4 mm top offset. The sixth entry
        // (i = 5) therefore sits at y = 34.
        const double y = 4 + i * lineHeight;
        r.detail.add(label(QRectF(10, y, 78, 5), caption, mono));
        // Values start at 88 mm and run to the content width. The dotted captions must therefore
        // fit in the 78 mm box from x = 10 at mono size 10.
        r.detail.add(field(QRectF(88, y, width - 88, 5), column, format, mono));
    }
    // The height covers every line plus 2 mm. With six lines this is 4 + 36 + 2 = 42 mm, which
    // leaves room under the last 5 mm box that ends at 39.
    r.detail.height = 4 + lines.size() * lineHeight + 2;
    return r;
}

} // namespace reports::layouts
