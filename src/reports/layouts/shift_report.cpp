/*
 * Builds the shift history layout as one detail band per shift row. A table of lines (rules,
 * headings, captioned values, date-and-time pairs, and short rules under subtotals) is walked
 * once. Each kind is placed at a running vertical offset, and the band's height is that offset
 * plus a margin, so the table alone decides the block's order and length. Amount columns are
 * printed right-aligned in money format, ending at a common right edge that the short rules share.
 */
#include "shift_report.h"

#include "reports/standard_bands.h"

namespace reports::layouts {

namespace {

// One line of a shift's block.
struct Line {
    // Rule spans the whole block width. ShortRule sits only under the amounts column, to mark a
    // subtotal.
    enum Kind { Rule, Heading, Value, DateAndTime, ShortRule };
    Kind kind;
    QString text = {};   // rule character, heading or caption
    QString column = {}; // value (a date for DateAndTime)
    // Only DateAndTime lines read this column.
    QString timeColumn = {};
};

QList<Line> blockLines()
{
    // The rule character is kept in text and is only compared with "=" when drawn. "=" gives a 0.5
    // mm line and any other character gives 0.2 mm.
    const auto rule = [](char c) { return Line{Line::Rule, QString(QLatin1Char(c))}; };
    const auto heading = [](const char* text) { return Line{Line::Heading, QString::fromUtf8(text)}; };
    const auto value = [](const char* caption, const char* column) {
        return Line{Line::Value, QString::fromUtf8(caption), QString::fromLatin1(column)};
    };
    const Line shortRule{Line::ShortRule, {}};
    // This list is the print order. The COD_AFCAIXA line is special-cased in shiftReport so that
    // the register name shares its line.
    return {
        rule('='),
        {Line::Value, QStringLiteral("TURNO:"), QStringLiteral("COD_AFCAIXA")},
        rule('-'),
        heading("ABERTURA"),
        {Line::DateAndTime, QStringLiteral("DATA ABERTURA...........:"), QStringLiteral("DT_ABERT"),
         QStringLiteral("HR_ABERT")},
        value("SALDO INICIAL...........:", "VL_ABERT"),
        value("USUÁRIO.................:", "LOGIN_ABERT"),
        rule('-'),
        heading("MOVIMENTOS"),
        heading("1. VENDAS"),
        value("Vendas em dinheiro...:", "VLDINHEIRO"),
        value("Vendas a prazo.......:", "VLFIADO"),
        value("Vendas cartão........:", "VL_CARTOES"),
        shortRule,
        value("Total em vendas......:", "VL_TOT_VENDAS"),
        rule('-'),
        heading("2. LANÇAMENTOS DO CAIXA"),
        value("Entradas.............:", "VL_ENTR"),
        value("Saídas...............:", "VL_SAIDAS"),
        shortRule,
        value("Saldo................:", "SLD_LANC_CAIXA"),
        rule('-'),
        heading("3. CONTAS RECEBIDAS"),
        value("Total................:", "VL_CAR_RECEBIDAS"),
        rule('-'),
        heading("4. CONTAS PAGAS"),
        value("Total................:", "VL_CAP_PAGAS"),
        rule('-'),
        heading("5. CONTAS A RECEBER CADASTRADAS NO TURNO"),
        value("Total cadastrado.....:", "VL_CAR_ORIG"),
        value("Acréscimos...........:", "VL_CAR_ACRES"),
        value("Descontos............:", "VL_CAR_DESC"),
        shortRule,
        value("Total a receber......:", "VL_CAR"),
        rule('-'),
        heading("6. CONTAS A PAGAR CADASTRADAS NO TURNO"),
        value("Total cadastrado.....:", "VL_CAP_ORIG"),
        value("Acréscimos...........:", "VL_CAP_ACRES"),
        value("Descontos............:", "VL_CAP_DESC"),
        shortRule,
        value("Total a pagar........:", "VL_CAP"),
        rule('-'),
        heading("7. CHEQUES RECEBIDOS CADASTRADOS"),
        value("Total................:", "VL_CHEQUES"),
        rule('='),
        heading("FECHAMENTO"),
        {Line::DateAndTime, QStringLiteral("DATA FECHAMENTO.........:"), QStringLiteral("DT_FECH"),
         QStringLiteral("HR_FECH")},
        value("SALDO FINAL DO CAIXA....:", "VL_FECH"),
        value("USUÁRIO.................:", "LOGIN_FECH"),
        rule('='),
        heading("FATURAMENTO"),
        value("DINHEIRO................:", "VL_FAT_DIN"),
        value("TOTAL...................:", "VL_FAT_TOT"),
        rule('='),
    };
}

// Any column whose name starts with "VL" is an amount, as is SLD_LANC_CAIXA. Amounts print as
// right-aligned money, and every other value column prints left-aligned with no format.
bool isAmount(const QString& column)
{
    return column.startsWith(QLatin1String("VL")) || column == QLatin1String("SLD_LANC_CAIXA");
}

} // namespace

Report shiftReport()
{
    Report r;
    r.name = QStringLiteral("pprAfCaixa");
    r.title = QStringLiteral("RELATÓRIO DE ABERTURA/FECHAMENTO DO CAIXA");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const FontSpec mono{Typeface::Mono, 9};
    const double left = 20;
    const double captionWidth = 62; // room for the longest caption
    const double valueRight = 112;  // amounts end here
    // The rules span 112 - 20 = 92 mm, from the left edge to where amounts end.
    const double ruleWidth = valueRight - left;
    const double lineHeight = 4.1;
    double y = 2;
    for (const Line& line : blockLines()) {
        const QRectF captionBox(left, y, captionWidth, lineHeight);
        switch (line.kind) {
        case Line::Rule:
            r.detail.add(horizontalLine(y + lineHeight / 2, left, left + ruleWidth,
                                        line.text == QLatin1String("=") ? 0.5 : 0.2));
            break;
        case Line::ShortRule:
            r.detail.add(horizontalLine(y + lineHeight / 2, valueRight - 30, valueRight, 0.2));
            break;
        case Line::Heading:
            // Headings widen the caption box to the full rule width (62 + 30 = 92 mm), so long
            // headings such as section 5 are not cut at 62 mm.
            r.detail.add(label(captionBox.adjusted(0, 0, ruleWidth - captionWidth, 0), line.text, mono.asBold()));
            break;
        case Line::Value:
            if (line.column == QLatin1String("COD_AFCAIXA")) {
                // "TURNO:" and the number, then "CAIXA:" and the register on the same line.
                r.detail.add(label(QRectF(left, y, 14, lineHeight), line.text, mono.asBold()));
                r.detail.add(field(QRectF(left + 14, y, 30, lineHeight), line.column, {}, mono.asBold()));
                r.detail.add(label(QRectF(left + 48, y, 14, lineHeight), QStringLiteral("CAIXA:"), mono.asBold()));
                // The register name takes the rest of the rule width: from left + 62, that is 92 -
                // 62 = 30 mm.
                r.detail.add(field(QRectF(left + 62, y, ruleWidth - 62, lineHeight), QStringLiteral("NM_CAIXA"), {},
                                   mono.asBold()));
                break;
            }
            r.detail.add(label(captionBox, line.text, mono));
            if (isAmount(line.column))
                r.detail.add(field(QRectF(left + captionWidth, y, valueRight - left - captionWidth, lineHeight),
                                   line.column, Format::money(), mono, Qt::AlignRight));
            else
                r.detail.add(
                    field(QRectF(left + captionWidth, y, ruleWidth - captionWidth, lineHeight), line.column, {}, mono));
            break;
        case Line::DateAndTime:
            r.detail.add(label(captionBox, line.text, mono));
            r.detail.add(field(QRectF(left + captionWidth, y, 24, lineHeight), line.column, Format::date(), mono));
            // The time starts 1 mm past the 24 mm date box.
            r.detail.add(
                field(QRectF(left + captionWidth + 25, y, 24, lineHeight), line.timeColumn, Format::time(), mono));
            break;
        }
        // Rules advance only 0.6 of a line, about 2.46 mm, while text lines advance 4.1 mm.
        // Starting at y = 2, a rule is drawn at 4.05 and the next line starts at 4.46.
        y += line.kind == Line::Rule || line.kind == Line::ShortRule ? lineHeight * 0.6 : lineHeight;
    }
    // This leaves 4 mm below the last line before the next shift's block.
    r.detail.height = y + 4;
    return r;
}

} // namespace reports::layouts
