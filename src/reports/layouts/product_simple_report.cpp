/*
 * Builds the simplified product listing: a caption row over one value line per PRODUTO row, then a
 * closing count of products. The same column list feeds both captionRow and valueRow, so each
 * caption and its value share x and width.
 */
#include "product_simple_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8.5};
const FontSpec Caption{Typeface::Sans, 8, true};

} // namespace

Report productSimpleReport()
{
    Report r;
    r.name = QStringLiteral("pprProdutoSimples");
    r.title = QStringLiteral("RELATÓRIO SIMPLIFICADO DE PRODUTOS");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const Qt::Alignment right = Qt::AlignRight;
    // Each entry is caption, x, width and value source, with an optional format and alignment. The
    // gaps between one column's end and the next x (Cód. ends at 16, the next starts at 19) space
    // the columns apart, and the last column ends at 169 + 21 = 190.
    const QList<TableColumn> columns{
        {QStringLiteral("Cód."), 0, 16, columnValue(QStringLiteral("CODPROD")), Format::integer(), right},
        {QStringLiteral("Cód. Barras"), 19, 34, columnValue(QStringLiteral("CODBARRAS"))},
        {QStringLiteral("Nome"), 55, 91, columnValue(QStringLiteral("NMPROD"))},
        {QStringLiteral("Estq. Atual"), 147, 21, columnValue(QStringLiteral("QTDESTATU")), Format::quantity(), right},
        {QStringLiteral("Estq. mín."), 169, 21, columnValue(QStringLiteral("QTDESTMIN")), Format::quantity(), right},
    };
    r.columnHeader.add(captionRow(columns, 0.5, 4.5, Caption));
    r.columnHeader.add(horizontalLine(5.5, 0, width, 0.3));
    r.columnHeader.height = 6.5;
    r.detail.add(valueRow(columns, 0.4, 4.2, Body));
    r.detail.height = 4.8;

    // The summary's total reads this count by the name "itens", so the two names must match.
    r.aggregates = {Aggregate::count(QStringLiteral("itens"))};
    r.summary.add(horizontalLine(1, 0, width, 0.3));
    r.summary.add(label(QRectF(0, 2.5, 40, 5), QStringLiteral("ITENS CADASTRADOS:"), Caption.withSize(9.5)));
    r.summary.add(total(QRectF(40, 2.5, 20, 5), QStringLiteral("itens"), Format::integer(), Caption.withSize(9.5),
                        Qt::AlignLeft));
    r.summary.height = 8.5;
    return r;
}

} // namespace reports::layouts
