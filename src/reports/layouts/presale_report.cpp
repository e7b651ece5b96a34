/*
 * Builds the pre-sale or quote printout. Each NRPREVENDA opens a group whose header carries the
 * number, date and time, payment kind, customer and seller, then the item column captions. One
 * value row follows per item, and a closing summary shows two money sums. Because the captions
 * live in the group header rather than the column header, they are drawn under each pre-sale's
 * heading. The summary totals take their x and width from the same column list the rows use.
 */
#include "presale_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};
const FontSpec Strong = Body.withSize(9).asBold();

auto col(const char* name) { return columnValue(QString::fromUtf8(name)); }

// Columns are 1 apart, and Total ends at 272. The summary reaches Sub Total and Total by index 6
// and 9, so adding or reordering columns here must update those indices.
QList<TableColumn> itemColumns()
{
    const Qt::Alignment right = Qt::AlignRight;
    return {
        {QStringLiteral("Cód. Barras"), 0, 27, col("CODBARRAS")},
        {QStringLiteral("Produto"), 28, 70, col("NMPROD")},
        {QStringLiteral("UN"), 99, 9, col("UNIDMED")},
        {QStringLiteral("Fabricante / Marca"), 109, 40, col("NMFABR")},
        {QStringLiteral("Qtde."), 150, 18, col("QTD"), Format::quantity(), right},
        {QStringLiteral("Valor Unit."), 169, 20, col("VLPROD"), Format::money(), right},
        {QStringLiteral("Sub Total"), 190, 21, col("SUBTOTAL"), Format::money(), right},
        {QStringLiteral("Acréscimo"), 212, 18, col("PCTACRES"), Format::percent(), right},
        {QStringLiteral("Desconto"), 231, 18, col("PCTDESC"), Format::percent(), right},
        {QStringLiteral("Total"), 250, 22, col("VLTOTALCOBRADO"), Format::money(), right},
    };
}

void addLabelled(Band& band, double x, double y, double labelWidth, double valueWidth, const QString& caption,
                 TextElement value)
{
    band.add(label(QRectF(x, y, labelWidth, 4.8), caption, Body.withSize(9).asBold()));
    value.rect = QRectF(x + labelWidth, y, valueWidth, 4.8);
    band.add(value);
}

} // namespace

Report preSaleReport()
{
    Report r;
    r.name = QStringLiteral("pprPreVenda");
    r.title = QStringLiteral("PRÉ-VENDA / ORÇAMENTO");
    r.page = PageSetup::a4Landscape();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);
    // Both sums run over every row of the report, and only the summary reads them.
    r.aggregates = {
        Aggregate::sum(QStringLiteral("subtotal"), QStringLiteral("SUBTOTAL")),
        Aggregate::sum(QStringLiteral("total"), QStringLiteral("VLTOTALCOBRADO")),
    };
    const QList<TableColumn> columns = itemColumns();

    Group preSale;
    // A new group, and with it a new heading, starts each time NRPREVENDA changes between rows.
    preSale.key = columnValue(QStringLiteral("NRPREVENDA"));
    Band& head = preSale.header;
    const FontSpec big = Body.withSize(12).asBold();
    head.add(label(QRectF(0, 1, 70, 6), QStringLiteral("PRÉ-VENDA / ORÇAMENTO Nº"), big));
    head.add(field(QRectF(70, 1, 40, 6), QStringLiteral("NRPREVENDA"), {}, big));
    addLabelled(head, 0, 8.5, 12, 22, QStringLiteral("Data:"),
                field({}, QStringLiteral("DTCAD"), Format::date(), Body.withSize(9)));
    // The time sits right after the date value, which ends at 0 + 12 + 22 = 34.
    head.add(field(QRectF(34, 8.5, 20, 4.8), QStringLiteral("HRCAD"), Format::time(), Body.withSize(9)));
    addLabelled(head, 60, 8.5, 36, 80, QStringLiteral("Forma de Pagamento:"),
                field({}, QStringLiteral("TPPGTO"), {}, Body.withSize(9)));
    addLabelled(head, 0, 14, 14, 120, QStringLiteral("Cliente:"),
                field({}, QStringLiteral("NMCLI"), {}, Body.withSize(9)));
    addLabelled(head, 180, 14, 19, 60, QStringLiteral("Vendedor:"),
                field({}, QStringLiteral("USUARIO"), {}, Body.withSize(9)));
    // Rule at 20, captions from 20.8 to 24.8, rule at 25.2; the height of 25.8 leaves 0.6 under
    // the last rule.
    head.add(horizontalLine(20, 0, width, 0.3));
    head.add(captionRow(columns, 20.8, 4, Caption));
    head.add(horizontalLine(25.2, 0, width, 0.1));
    head.height = 25.8;
    r.groups = {preSale};

    r.detail.add(valueRow(columns, 0.3, 3.8, Body));
    r.detail.height = 4.3;

    // References into `columns`, which lives until the end of this function.
    const TableColumn& sub = columns[6];
    const TableColumn& charged = columns[9];
    r.summary.add(horizontalLine(1, 0, width, 0.4));
    // TOTAL: ends 1 before the Sub Total column, running from 190 − 30 = 160 to 189, aligned
    // right.
    r.summary.add(label(QRectF(sub.x - 30, 2.5, 29, 4.8), QStringLiteral("TOTAL:"), Strong, Qt::AlignRight));
    r.summary.add(
        total(QRectF(sub.x, 2.5, sub.width, 4.8), QStringLiteral("subtotal"), Format::money(), Strong, Qt::AlignRight));
    r.summary.add(total(QRectF(charged.x, 2.5, charged.width, 4.8), QStringLiteral("total"), Format::money(), Strong,
                        Qt::AlignRight));
    r.summary.height = 8;
    return r;
}

} // namespace reports::layouts
