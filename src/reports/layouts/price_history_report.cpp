/*
 * Builds the price-adjustment listing. Each detail block is a framed header line with product,
 * date and user, then one caption row and two value rows, the new values and the previous ones,
 * over the same 18 evenly spaced columns. valueColumns() builds both rows from one list of
 * captions and column names and appends a suffix to pick new or previous values. That keeps both
 * rows aligned under the single caption row. The summary counts the blocks.
 */
#include "price_history_report.h"

#include "labelled_value.h"
#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 7};
const FontSpec Caption{Typeface::Sans, 6.5, true};

// The values of one state of the product ("_NV" or "_ANT"), under their captions.
QList<TableColumn> valueColumns(const QString& suffix, double x0, double width)
{
    // `percent` chooses the percentage format; otherwise the value is shown as money.
    struct Value {
        QString caption;
        QString column;
        bool percent;
    };
    QList<Value> values{
        {QStringLiteral("Vl. Compra"), QStringLiteral("VLCOMP"), false},
        {QStringLiteral("ICMS %"), QStringLiteral("PCT_ICMS"), true},
        {QStringLiteral("ICMS R$"), QStringLiteral("VL_ICMS"), false},
        {QStringLiteral("ISS %"), QStringLiteral("PCT_ISS"), true},
        {QStringLiteral("ISS R$"), QStringLiteral("VL_ISS"), false},
        {QStringLiteral("IPI %"), QStringLiteral("PCT_IPI"), true},
        {QStringLiteral("IPI R$"), QStringLiteral("VL_IPI"), false},
        {QStringLiteral("Outros"), QStringLiteral("VL_OUTROSCUSTOS"), false},
        {QStringLiteral("Custo Total"), QStringLiteral("VLCT"), false},
    };
    const QString numerals[] = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")};
    // Three tables each add sale price, profit and profit percentage, so 9 + 3 × 3 = 18 values,
    // with names such as VLV_TB2 before the suffix.
    for (int t = 1; t <= 3; ++t) {
        const QString& n = numerals[t - 1];
        values.append({QStringLiteral("Venda ") + n, QStringLiteral("VLV_TB%1").arg(t), false});
        values.append({QStringLiteral("Lucro ") + n, QStringLiteral("VLPU_TB%1").arg(t), false});
        values.append({QStringLiteral("Lucro % ") + n, QStringLiteral("PCTLPU_TB%1").arg(t), true});
    }
    QList<TableColumn> columns;
    // Each value gets an equal share of the width, and each column is 0.8 narrower than its step
    // to leave a gap. With a width of 252, each step would be 14 and each column 13.2.
    const double step = width / values.size();
    for (int i = 0; i < values.size(); ++i)
        columns.append({values[i].caption, x0 + i * step, step - 0.8, columnValue(values[i].column + suffix),
                        values[i].percent ? Format::percent() : Format::money(), Qt::AlignRight});
    return columns;
}

} // namespace

Report priceHistoryReport()
{
    Report r;
    r.name = QStringLiteral("pprHistProd");
    r.title = QStringLiteral("RELATÓRIO DE REAJUSTE DE PREÇOS");
    r.page = PageSetup::a4Landscape();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const double labelWidth = 17;
    // Both lists start after the 17-wide label column holding NOVO: and ANTERIOR:, and they share
    // positions, so `after`'s captions serve both rows.
    const QList<TableColumn> after = valueColumns(QStringLiteral("_NV"), labelWidth, width - labelWidth);
    const QList<TableColumn> before = valueColumns(QStringLiteral("_ANT"), labelWidth, width - labelWidth);

    Band& d = r.detail;
    const FontSpec head = Body.withSize(8).asBold();
    d.add(BoxElement{QRectF(0, 0.6, width, 5), 0, true});
    addLabelled(d, 1, 1, 16, 16, QStringLiteral("CÓDIGO:"), columnValue(QStringLiteral("CODCAD")), Format::integer(),
                head);
    addLabelled(d, 36, 1, 24, 32, QStringLiteral("CÓD. BARRAS:"), columnValue(QStringLiteral("CODBARRAS")), {}, head);
    addLabelled(d, 94, 1, 18, 92, QStringLiteral("PRODUTO:"), columnValue(QStringLiteral("NMPROD")), {}, head);
    addLabelled(d, 206, 1, 11, 20, QStringLiteral("DATA:"), columnValue(QStringLiteral("DTNV")), Format::date(), head);
    addLabelled(d, 238, 1, 16, 22, QStringLiteral("USUÁRIO:"), columnValue(QStringLiteral("USUARIONV")), {}, head);
    // Captions from 6.4 to 10.0, the NOVO row 10.2 to 14.0, the ANTERIOR row 14.2 to 18.0, a rule
    // at 18.6, and a band height of 19.4.
    d.add(captionRow(after, 6.4, 3.6, Caption));
    d.add(label(QRectF(0, 10.2, labelWidth, 3.8), QStringLiteral("NOVO:"), Body.asBold()));
    d.add(valueRow(after, 10.2, 3.8, Body));
    d.add(label(QRectF(0, 14.2, labelWidth, 3.8), QStringLiteral("ANTERIOR:"), Body.asBold()));
    d.add(valueRow(before, 14.2, 3.8, Body));
    d.add(horizontalLine(18.6, 0, width, 0.1));
    d.height = 19.4;

    // `registros` counts each block and is read by that name in the summary.
    r.aggregates = {Aggregate::count(QStringLiteral("registros"))};
    const FontSpec strong = Body.withSize(9).asBold();
    r.summary.add(horizontalLine(1, 0, width, 0.3));
    r.summary.add(label(QRectF(0, 2.5, 40, 4.6), QStringLiteral("Total de Registros:"), strong));
    r.summary.add(total(QRectF(40, 2.5, 20, 4.6), QStringLiteral("registros"), Format::integer(), strong));
    r.summary.height = 8;
    return r;
}

} // namespace reports::layouts
