/*
 * Lays out the sale note. The company header gains a line with the sale number, seller, payment
 * form and date, and a boxed two-line column header sits over one ruled line per item. The summary
 * carries the three money sums, then any notes the caller gives. ItemColumns keeps the discount
 * columns apart because they are captioned on the lower header line under a shared "DESCONTO".
 * all() joins both lists for the value row.
 */
#include "sale_note_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};

const QString ItemNumber = QStringLiteral("item");

struct ItemColumns {
    QList<TableColumn> singleHeaded; // caption spans both header lines
    QList<TableColumn> discount;     // "%" and "R$" under "DESCONTO"

    QList<TableColumn> all() const { return singleHeaded + discount; }
};

ItemColumns itemColumns()
{
    auto col = [](const char* name) { return columnValue(QString::fromUtf8(name)); };
    const Qt::Alignment right = Qt::AlignRight;
    return {
        {
            {QStringLiteral("ITEM"), 0, 12, aggregateValue(ItemNumber), Format::integer(), Qt::AlignHCenter},
            {QStringLiteral("CÓDIGO"), 13, 30, col("CODBARRAS")},
            {QStringLiteral("DESCRIÇÃO"), 44, 76, col("NMPROD")},
            {QStringLiteral("PREÇO UNIT."), 121, 22, col("VLPROD"), Format::money(), right},
            {QStringLiteral("QTD"), 145, 17, col("QTD"), Format::quantity(), right},
            {QStringLiteral("UN"), 163, 9, col("UNIDMED"), {}, Qt::AlignHCenter},
            {QStringLiteral("SUB TOTAL"), 174, 22, col("VLSUBTOTAL"), Format::money(), right},
            {QStringLiteral("TOTAL COBRADO"), 233, 25.4, col("VLTOTALCOBRADO"), Format::money(), right},
        },
        {
            {QStringLiteral("%"), 198, 14, col("PCTDESC"), Format::percent(), right},
            {QStringLiteral("R$"), 213, 18, col("VL_TOT_DESC"), Format::money(), right},
        },
    };
}

void addSaleLine(Band& header, double y)
{
    const FontSpec caption = Body.withSize(8.5).asBold();
    // Each part is x, caption width, value width, caption, column and format. The value starts
    // right after its caption, so VENDEDOR at 60 puts USUARIO at 80.
    const QList<std::tuple<double, double, double, QString, QString, Format>> parts{
        {0, 22, 34, QStringLiteral("Nº DA VENDA:"), QStringLiteral("NRVENDA"), {}},
        {60, 20, 50, QStringLiteral("VENDEDOR:"), QStringLiteral("USUARIO"), {}},
        {132, 28, 50, QStringLiteral("FORMA DE PGTO.:"), QStringLiteral("TPPGTO"), {}},
        {214, 11, 25, QStringLiteral("DATA:"), QStringLiteral("DTCAD"), Format::date()},
    };
    for (const auto& [x, labelWidth, valueWidth, text, column, format] : parts) {
        header.add(label(QRectF(x, y, labelWidth, 4.5), text, caption));
        header.add(field(QRectF(x + labelWidth, y, valueWidth, 4.5), column, format, Body.withSize(8.5)));
    }
}

} // namespace

Report saleNoteReport(const QStringList& notes)
{
    Report r;
    r.name = QStringLiteral("pprCFA4");
    r.title = QStringLiteral("NOTA DE VENDA");
    r.page = PageSetup::letterLandscape();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width, {{QStringLiteral("NÃO TEM VALOR FISCAL")}, {}});
    // The sale line is drawn at the header's current height, then the height grows by 6 to hold
    // its 4.5-high row and a gap. This has to come after companyPageHeader so that the line lands
    // below the header's content.
    addSaleLine(r.pageHeader, r.pageHeader.height);
    r.pageHeader.height += 6;
    r.pageFooter = pageNumberFooter(width);

    r.aggregates = {
        Aggregate::count(ItemNumber), // a running count in the detail band
        Aggregate::sum(QStringLiteral("subTotal"), QStringLiteral("VLSUBTOTAL")),
        Aggregate::sum(QStringLiteral("desconto"), QStringLiteral("VL_TOT_DESC")),
        Aggregate::sum(QStringLiteral("totalCobrado"), QStringLiteral("VLTOTALCOBRADO")),
    };

    const ItemColumns columns = itemColumns();
    Band& heads = r.columnHeader;
    // The box spans the whole width and both caption lines (8.4 high). The single-headed captions
    // are 8 high, so they cover both lines.
    heads.add(BoxElement{QRectF(0, 0, width, 8.4), 0.2, true});
    heads.add(captionRow(columns.singleHeaded, 0.2, 8, Caption));
    // DESCONTO spans 198 to 231, the combined range of the % and R$ columns, and the rule at 4.2
    // separates it from their captions.
    heads.add(label(QRectF(198, 0.2, 33, 4), QStringLiteral("DESCONTO"), Caption, Qt::AlignHCenter));
    heads.add(horizontalLine(4.2, 198, 231, 0.1));
    heads.add(captionRow(columns.discount, 4.3, 4, Caption));
    heads.height = 9.4;

    r.detail.add(valueRow(columns.all(), 0.2, 4, Body));
    // A hairline under each item, at 4.5 inside the 4.7 band.
    r.detail.add(horizontalLine(4.5, 0, width, 0.05));
    r.detail.height = 4.7;

    const FontSpec strong = Body.withSize(9).asBold();
    r.summary.add(horizontalLine(0.8, 0, width, 0.4));
    // Each sum uses the x and width of its column in itemColumns (SUB TOTAL 174/22, R$ 213/18,
    // TOTAL COBRADO 233/25.4), so moving a column means updating these as well.
    for (const auto& [x, w, name] :
         QList<std::tuple<double, double, QString>>{{174, 22, QStringLiteral("subTotal")},
                                                    {213, 18, QStringLiteral("desconto")},
                                                    {233, 25.4, QStringLiteral("totalCobrado")}})
        r.summary.add(total(QRectF(x, 1.8, w, 4.6), name, Format::money(), strong));
    r.summary.height = 7;
    // Each note is placed 1 below the current height and adds 5.5. Two notes sit at 8 and 13.5 and
    // the summary ends at 18; with no notes the height stays 7.
    for (const QString& note : notes) {
        r.summary.add(label(QRectF(0, r.summary.height + 1, width, 4.5), note, Body.withSize(8.5)));
        r.summary.height += 5.5;
    }
    return r;
}

} // namespace reports::layouts
