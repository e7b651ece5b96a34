/*
 * Lays out the landscape list of products sold. The page header carries the caller's filter line,
 * and a caption row sits over one value line per row. The summary repeats the item count and shows
 * the four money sums under their own columns. productColumns is the one column list behind the
 * captions, the values and where the totals go.
 */
#include "products_sold_list.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};
const FontSpec Strong = Body.withSize(9).asBold();

QList<TableColumn> productColumns()
{
    const Qt::Alignment right = Qt::AlignRight;
    // Wraps columnValue so each entry can name its column as a plain literal.
    const auto col = [](const char* name) { return columnValue(QString::fromLatin1(name)); };
    return {
        {QStringLiteral("Cód. Barras:"), 0, 30, col("CODBARRAS")},
        {QStringLiteral("Produto:"), 31, 82, col("NMPROD")},
        {QStringLiteral("UN:"), 114, 10, col("UNIDMED")},
        {QStringLiteral("Saída:"), 125, 22, col("QTD"), Format::quantity(), right},
        {QStringLiteral("Valor Unit.:"), 148, 24, col("VLPROD"), Format::money(), right},
        {QStringLiteral("Sub Total:"), 173, 25, col("VLSUBTOTAL"), Format::money(), right},
        {QStringLiteral("Desc. (R$):"), 199, 24, col("VL_TOT_DESC"), Format::money(), right},
        {QStringLiteral("Acrésc. (R$):"), 224, 25, col("VL_TOT_ACRES"), Format::money(), right},
        {QStringLiteral("Total:"), 250, 27, col("VLTOTALCOBRADO"), Format::money(), right},
    };
}

} // namespace

Report productsSoldList()
{
    Report r;
    r.name = QStringLiteral("pprRelatProdVend");
    r.title = QStringLiteral("RELATÓRIO DE PRODUTOS VENDIDOS");
    r.page = PageSetup::a4Landscape();
    const double width = r.page.contentWidth();
    // The header's second entry is the ProductsSoldFilter name, the filter line the caller
    // supplies under the title.
    r.pageHeader = companyPageHeader(width, {{}, QString::fromLatin1(ProductsSoldFilter)});
    r.pageFooter = pageNumberFooter(width);

    const QList<TableColumn> columns = productColumns();
    r.columnHeader.add(captionRow(columns, 0, 4, Caption));
    r.columnHeader.add(horizontalLine(4.5, 0, width));
    r.columnHeader.height = 5.5;
    r.detail.add(valueRow(columns, 0.3, 3.8, Body));
    r.detail.height = 4.3;

    // Order matters here: the summary loop pairs summed[i] with columns[5 + i].
    const QStringList summed{QStringLiteral("VLSUBTOTAL"), QStringLiteral("VL_TOT_DESC"),
                             QStringLiteral("VL_TOT_ACRES"), QStringLiteral("VLTOTALCOBRADO")};
    r.aggregates = {Aggregate::count(QStringLiteral("itens"))};
    // Each sum is registered under its column's own name, so total() below finds it by that name.
    for (const QString& column : summed)
        r.aggregates << Aggregate::sum(column, column);
    r.summary.add(horizontalLine(1, 0, width, 0.4));
    r.summary.add(label(QRectF(0, 2.5, 30, 4.8), QStringLiteral("Total de Itens:"), Strong));
    r.summary.add(total(QRectF(30, 2.5, 20, 4.8), QStringLiteral("itens"), Format::integer(), Strong));
    for (int i = 0; i < summed.size(); ++i) {
        // i runs from 0 to 3 and picks columns 5 to 8: Sub Total at 173, Desc. at 199, Acrésc. at
        // 224 and Total at 250. Each sum therefore lands under its column, and reordering either
        // list breaks the pairing.
        const TableColumn& c = columns[5 + i];
        r.summary.add(total(QRectF(c.x, 2.5, c.width, 4.8), summed[i], Format::money(), Strong, Qt::AlignRight));
    }
    r.summary.height = 8;
    return r;
}

} // namespace reports::layouts
