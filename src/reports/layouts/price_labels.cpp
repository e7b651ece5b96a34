/*
 * Lays out price label sheets. labelReport() turns one sheet's geometry into a multi-column detail
 * band with one label per row, and the two public functions supply the A4 and Letter geometries.
 * Each label draws the trade name and CNPJ from the company, the product name, price and reference
 * from the row, and a barcode across the label less its quiet zones.
 */
#include "price_labels.h"

namespace reports::layouts {

namespace {

// One sheet's geometry (mm) and where each line sits inside a label.
struct LabelSheet {
    QString name;
    PageSetup page;
    QList<double> columnEdges; // from the paper's left edge
    QSizeF label;
    double barcodeHeight;
    // Adds "Cód.:" and the barcode text, aligned right, on the right half of the CNPJ line.
    bool codeOnCnpjLine;
    // Point size of the name lines; the CNPJ, code and reference use one point less.
    double textSize;
    double lineTops[5]; // trade name, CNPJ, product, price, barcode
};

constexpr double Padding = 2;
constexpr double BarcodeInset = 4; // quiet zone beside the bars

// The CNPJ printed with all its 14 digits (the mask the labels were drawn
// with has room for 13 and dropped one).
QVariant cnpj(const Scope& s) { return Format::mask(QString::fromLatin1(CnpjMask)).apply(s.company().cnpj); }

Report labelReport(const LabelSheet& sheet)
{
    Report r;
    r.name = sheet.name;
    r.page = sheet.page;
    // Edges become offsets from the left margin. A4 gives 0, 65.2 and 130.4, and Letter gives 0,
    // 68.666 and 137.332, each one label width apart.
    for (double edge : sheet.columnEdges)
        r.detailColumns.append(edge - sheet.page.margins.left());

    // Text width inside the padding, for example 65.2 − 4 = 61.2 on A4.
    const double width = sheet.label.width() - 2 * Padding;
    const FontSpec text{Typeface::Sans, sheet.textSize};
    const FontSpec small = text.withSize(sheet.textSize - 1);
    const auto& top = sheet.lineTops;
    Band& band = r.detail;
    band.add(computed(
        QRectF(Padding, top[0], width, 3.4), [](const Scope& s) { return QVariant(s.company().nmfant); }, {},
        text.asBold()));
    band.add(computed(QRectF(Padding, top[1], width, 3), &cnpj, {}, small));
    if (sheet.codeOnCnpjLine) {
        band.add(computed(
            QRectF(Padding + width / 2, top[1], width / 2, 3),
            [](const Scope& s) { return QVariant(QStringLiteral("Cód.:") + s.text(QStringLiteral("CODBARRAS"))); }, {},
            small, Qt::AlignRight));
    }
    band.add(field(QRectF(Padding, top[2], width, 3.4), QStringLiteral("NMPROD"), {}, text));
    // The price box is 28 wide, and the reference starts 1 beyond it at 29, 1.2 lower than the
    // price.
    band.add(field(QRectF(Padding, top[3], 28, 5.4), QStringLiteral("VLVENDA"), Format::money(),
                   FontSpec{Typeface::Sans, 12, true}));
    band.add(computed(
        QRectF(Padding + 29, top[3] + 1.2, width - 29, 3.4),
        [](const Scope& s) { return QVariant(QStringLiteral("Ref.:") + s.text(QStringLiteral("REFERENCIA"))); }, {},
        small));
    // Bars span the label less 4 on each side (57.2 on A4). They end at 18.2 + 10.8 = 29.0 on A4
    // and 16.6 + 6.6 = 23.2 on Letter, inside each label's height.
    band.add(BarcodeElement{QRectF(BarcodeInset, top[4], sheet.label.width() - 2 * BarcodeInset, sheet.barcodeHeight),
                            columnValue(QStringLiteral("CODBARRAS"))});
    // The band is one label tall, so each row of labels starts one label height below the last.
    band.height = sheet.label.height();
    return r;
}

} // namespace

Report priceLabelsA4()
{
    return labelReport({
        QStringLiteral("pprEtiquetas"),
        PageSetup::a4Portrait().withMargins(QMarginsF(7.2, 9, 7.2, 9)),
        {7.2, 72.4, 137.6},
        {65.2, 30.956},
        10.8,
        false,
        8,
        {1.4, 5.0, 8.4, 11.8, 18.2},
    });
}

Report priceLabelsLetter()
{
    return labelReport({
        QStringLiteral("pprEtiquetas2"),
        PageSetup::letterPortrait().withMargins(QMarginsF(5, 10, 5, 10)),
        {5, 73.666, 142.332},
        {68.666, 25.4},
        6.6,
        true,
        7.5,
        {1.0, 4.3, 7.4, 10.6, 16.6},
    });
}

} // namespace reports::layouts
