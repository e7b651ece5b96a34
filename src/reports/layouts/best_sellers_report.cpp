/*
 * Builds the landscape best-sellers layout from one list of twelve columns. The column captions
 * fill the column header and the column values fill each detail row. bestSellersReport adds the
 * page header and footer, a running row count and four column sums, which the summary prints under
 * their own columns. The column list is the only source of positions: the summary totals take x
 * and width from columns 8 to 11, so they stay aligned with the table above them.
 */
#include "best_sellers_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 7.5};
const FontSpec Caption{Typeface::Sans, 7, true};
const FontSpec Strong = Body.withSize(8.5).asBold();
// Name of the count aggregate. The first column shows its running value, so rows are numbered in
// the order the caller supplies them.
const QString Position = QStringLiteral("ordem");

// Each entry is caption, x, width, value, then an optional format and alignment. Each x plus width
// stays below the next x (for example 0 + 9 < 10), so no two columns overlap.
QList<TableColumn> productColumns()
{
    const Qt::Alignment right = Qt::AlignRight;
    const auto col = [](const char* name) { return columnValue(QString::fromLatin1(name)); };
    return {
        {QStringLiteral("Ord.:"), 0, 9, aggregateValue(Position), {}, right},
        {QStringLiteral("Cód. Barras:"), 10, 26, col("CODBARRAS")},
        {QStringLiteral("Produto:"), 37, 58, col("NMPROD")},
        {QStringLiteral("UN"), 96, 8, col("UNIDMED")},
        {QStringLiteral("Qtde.:"), 105, 17, col("QTDVENDIDA"), Format::quantity(), right},
        {QStringLiteral("Valor de Venda:"), 123, 20, col("VLVENDA"), Format::money(), right},
        {QStringLiteral("Custo Total de Compra:"), 144, 27, col("VLTC"), Format::money(), right},
        {QStringLiteral("Lucro por Unid.:"), 172, 20, col("VLPU"), Format::money(), right},
        {QStringLiteral("Vendas Realizadas"), 193, 21, col("VLVZSVENDIDO"), Format::money(), right},
        {QStringLiteral("Descontos Aplicados:"), 215, 20, col("SOMADESCAPLIC"), Format::money(), right},
        {QStringLiteral("Acréscimos Aplicados:"), 236, 21, col("SOMAACRESAPLIC"), Format::money(), right},
        {QStringLiteral("Lucro obtido:"), 258, 19, col("VLLUCROVENDIDO"), Format::money(), right},
    };
}

} // namespace

Report bestSellersReport()
{
    Report r;
    r.name = QStringLiteral("pprProdMaisVendidos");
    r.title = QStringLiteral("RELATÓRIO DE PRODUTOS MAIS VENDIDOS");
    r.page = PageSetup::a4Landscape();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const QList<TableColumn> columns = productColumns();
    r.columnHeader.add(captionRow(columns, 0, 4, Caption));
    r.columnHeader.add(horizontalLine(4.5, 0, width));
    r.columnHeader.height = 5.5;
    r.detail.add(valueRow(columns, 0.3, 3.8, Body));
    r.detail.height = 4.3;

    // The summed names must match columns 8 to 11 in the same order, because the loop below pairs
    // summed[i] with columns[8 + i]. Reordering either list puts a total under the wrong column.
    // Each sum is named after the column it adds.
    const QStringList summed{QStringLiteral("VLVZSVENDIDO"), QStringLiteral("SOMADESCAPLIC"),
                             QStringLiteral("SOMAACRESAPLIC"), QStringLiteral("VLLUCROVENDIDO")};
    // The count goes first, then one sum per summed column, each named after its source column.
    r.aggregates = {Aggregate::count(Position)};
    for (const QString& column : summed)
        r.aggregates << Aggregate::sum(column, column);
    r.summary.add(horizontalLine(1, 0, width, 0.4));
    // The "TOTAL:" caption takes the 29 units that end one unit before "Vendas Realizadas" begins:
    // x 163 to 192, against a column x of 193.
    const TableColumn& first = columns[8];
    r.summary.add(label(QRectF(first.x - 30, 2.5, 29, 4.8), QStringLiteral("TOTAL:"), Strong, Qt::AlignRight));
    for (int i = 0; i < summed.size(); ++i) {
        const TableColumn& c = columns[8 + i];
        r.summary.add(total(QRectF(c.x, 2.5, c.width, 4.8), summed[i], Format::money(), Strong, Qt::AlignRight));
    }
    // A height of 8 leaves room under the totals, which run from 2.5 to 7.3.
    r.summary.height = 8;
    return r;
}

} // namespace reports::layouts
