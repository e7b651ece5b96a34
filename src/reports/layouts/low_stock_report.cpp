/*
 * Builds a one-table product listing: a caption row with a rule under it as the column header, one
 * value row per product, and a summary that prints how many rows were listed. The same column list
 * feeds both the captions and the values, so each value sits under its caption. No title is set
 * here.
 */
#include "low_stock_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};

// Columns leave 1 between each other (the first ends at 28, the next starts at 29), and the last
// ends at 190.
QList<TableColumn> productColumns()
{
    const auto right = Qt::AlignRight;
    return {
        {QStringLiteral("Cód. Barras"), 0, 28, columnValue(QStringLiteral("CODBARRAS"))},
        {QStringLiteral("Nome"), 29, 61, columnValue(QStringLiteral("NMPROD"))},
        {QStringLiteral("Estq. Atual"), 91, 17, columnValue(QStringLiteral("QTDESTATU")), Format::quantity(), right},
        {QStringLiteral("Estq. Mín."), 109, 17, columnValue(QStringLiteral("QTDESTMIN")), Format::quantity(), right},
        {QStringLiteral("Custo Total de Compra"), 127, 23, columnValue(QStringLiteral("VLTC")), Format::money(), right},
        {QStringLiteral("Valor à Prazo"), 151, 19, columnValue(QStringLiteral("VLVENDA2")), Format::money(), right},
        {QStringLiteral("Valor à Vista"), 171, 19, columnValue(QStringLiteral("VLVENDA")), Format::money(), right},
    };
}

} // namespace

Report lowStockReport()
{
    Report r;
    r.name = QStringLiteral("pprProdBaixoEstoque");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const QList<TableColumn> columns = productColumns();
    r.columnHeader.add(captionRow(columns, 0, 4, Caption));
    // Rule 0.5 below the 4-high captions; the header height of 5.5 leaves 1 under it.
    r.columnHeader.add(horizontalLine(4.5, 0, width));
    r.columnHeader.height = 5.5;

    r.detail.add(valueRow(columns, 0.4, 4, Body));
    r.detail.height = 4.6;

    // `itens` counts each detail row and is read back by that name in the summary's total.
    r.aggregates = {Aggregate::count(QStringLiteral("itens"))};
    r.summary.add(horizontalLine(1, 0, width, 0.4));
    const FontSpec strong = Body.withSize(9).asBold();
    r.summary.add(label(QRectF(0, 2.5, 36, 4.4), QStringLiteral("TOTAL DE ITENS:"), strong));
    r.summary.add(total(QRectF(36, 2.5, 20, 4.4), QStringLiteral("itens"), Format::integer(), strong));
    r.summary.height = 8;
    return r;
}

} // namespace reports::layouts
