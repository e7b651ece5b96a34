/*
 * Builds the two grouped sales layouts over VENDAS rows. saleGroups sets up the shared part: the
 * landscape page, a group keyed on NRVENDA whose head shows the sale's data and the item captions,
 * the detail line, and two per-sale aggregates. salesReport and saleDetailReport then fill the
 * group footer (groups[0]) with the item count, the sale total and the payment parts. Only
 * salesReport adds grand totals to the summary, while saleDetailReport adds a customer line to the
 * column header. Both column lists keep the surcharge and discount columns sixth to third from the
 * end, and the head relies on that.
 */
#include "sales_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};

auto col(const char* name) { return columnValue(QString::fromUtf8(name)); }

// Twelve columns. The four untitled ones (percent and value of surcharge, then of discount) get
// their captions from the group head, which finds them by position from the end.
QList<TableColumn> saleItemColumns()
{
    const Qt::Alignment right = Qt::AlignRight;
    return {
        {QStringLiteral("Cód. Barras:"), 0, 27, col("CODBARRAS")},
        {QStringLiteral("Produto:"), 28, 71, col("NMPROD")},
        {QStringLiteral("Qtde.:"), 100, 17, col("QTD"), Format::quantity(), right},
        {QStringLiteral("UN"), 119, 9, col("UNIDMED")},
        {QStringLiteral("Valor Unit.:"), 129, 21, col("VLPROD"), Format::money(), right},
        {QStringLiteral("Sub Total:"), 151, 20, col("VLSUBTOTAL"), Format::money(), right},
        {QString(), 173, 15, col("PCT_ACRES"), Format::percent(), right},
        {QString(), 189, 18, col("VL_TOT_ACRES"), Format::money(), right},
        {QString(), 209, 15, col("PCTDESC"), Format::percent(), right},
        {QString(), 225, 18, col("VL_TOT_DESC"), Format::money(), right},
        {QStringLiteral("Total:"), 244, 18, col("VLTOTALCOBRADO"), Format::money(), right},
        {QStringLiteral("Hora:"), 264, 13, col("HRCAD"), Format::time()},
    };
}

// The items of the detailed report also name their manufacturer.
QList<TableColumn> detailedItemColumns()
{
    const Qt::Alignment right = Qt::AlignRight;
    // Thirteen columns. The manufacturer column pushes the rest right and narrows them, and the
    // list still ends at 277 like saleItemColumns.
    return {
        {QStringLiteral("Cód. Barras:"), 0, 25, col("CODBARRAS")},
        {QStringLiteral("Produto:"), 26, 53, col("NMPROD")},
        {QStringLiteral("Fabricante / Marca"), 80, 30, col("NMFABR")},
        {QStringLiteral("Qtde.:"), 111, 15, col("QTD"), Format::quantity(), right},
        {QStringLiteral("UN"), 128, 8, col("UNIDMED")},
        {QStringLiteral("Valor Unit.:"), 137, 18, col("VLPROD"), Format::money(), right},
        {QStringLiteral("Sub Total:"), 156, 18, col("VLSUBTOTAL"), Format::money(), right},
        {QString(), 176, 13, col("PCT_ACRES"), Format::percent(), right},
        {QString(), 190, 16, col("VL_TOT_ACRES"), Format::money(), right},
        {QString(), 208, 13, col("PCTDESC"), Format::percent(), right},
        {QString(), 222, 16, col("VL_TOT_DESC"), Format::money(), right},
        {QStringLiteral("Total:"), 240, 20, col("VLTOTALCOBRADO"), Format::money(), right},
        {QStringLiteral("Hora:"), 263, 14, col("HRCAD"), Format::time()},
    };
}

void addLabelled(Band& band, double x, double y, double labelWidth, double valueWidth, const QString& caption,
                 TextElement value)
{
    // A bold 8.5 caption at x with the value placed right after it, both 4.5 high. The value is
    // passed with an empty rect and given one here.
    band.add(label(QRectF(x, y, labelWidth, 4.5), caption, Body.withSize(8.5).asBold()));
    value.rect = QRectF(x + labelWidth, y, valueWidth, 4.5);
    band.add(value);
}

// The caption and column name of the cash, credit and card parts, built once and shared.
// salesReport uses them as they are; saleDetailReport copies them and appends the debit-card part.
const QList<std::pair<QString, QString>>& salePayments()
{
    static const QList<std::pair<QString, QString>> payments{
        {QStringLiteral("PGTO. DINHEIRO"), QStringLiteral("VLPGDIN")},
        {QStringLiteral("PGTO. A PRAZO"), QStringLiteral("VLPGCREDIARIO")},
        {QStringLiteral("PGTO. CARTÃO"), QStringLiteral("VLPGCARTAO")},
    };
    return payments;
}

// A4 landscape, the VENDAS rows grouped by sale: the sale's head over the
// item captions, one line per item, the sale's item count and total in its
// footer (whose payment parts each report places).
Report saleGroups(const QString& name, const QString& title, const QList<TableColumn>& columns)
{
    Report r;
    r.name = name;
    r.title = title;
    r.page = PageSetup::a4Landscape();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);
    // Both are tied to group 0, the sale group below, and give each sale's total charged and item
    // count for its footer.
    r.aggregates = {
        Aggregate::sum(QStringLiteral("totalVenda"), QStringLiteral("VLTOTALCOBRADO")).perGroup(0),
        Aggregate::count(QStringLiteral("itensVenda")).perGroup(0),
    };

    Group sale;
    sale.key = columnValue(QStringLiteral("NRVENDA"));
    Band& head = sale.header;
    // A filled box behind the head row, from y 1 to 6.5; the labelled fields at y 1.5 sit inside
    // it.
    head.add(BoxElement{QRectF(0, 1, width, 5.5), 0, true});
    addLabelled(head, 1, 1.5, 22, 36, QStringLiteral("Nº DA VENDA:"), field({}, QStringLiteral("NRVENDA"), {}, Body));
    addLabelled(head, 62, 1.5, 10, 22, QStringLiteral("DATA:"),
                field({}, QStringLiteral("DTCAD"), Format::date(), Body));
    addLabelled(head, 98, 1.5, 27, 50, QStringLiteral("FORMA DE PGTO:"), field({}, QStringLiteral("TPPGTO"), {}, Body));
    addLabelled(head, 180, 1.5, 19, 60, QStringLiteral("VENDEDOR:"), field({}, QStringLiteral("USUARIO"), {}, Body));
    head.add(captionRow(columns, 7.5, 4, Caption));
    // "Acréscimo:" and "Desconto:" head their percentage and value columns together.
    const TableColumn& surcharge = columns[columns.size() - 6];
    const TableColumn& discount = columns[columns.size() - 4];
    // Each caption spans from the first column's x to the end of the second. With saleItemColumns
    // that is 173 to 189 + 18 = 207, width 34; with the detailed columns it is 176 to 190 + 16 =
    // 206, width 30.
    head.add(label(
        QRectF(surcharge.x, 7.5, columns[columns.size() - 5].x + columns[columns.size() - 5].width - surcharge.x, 4),
        QStringLiteral("Acréscimo:"), Caption, Qt::AlignRight));
    head.add(label(
        QRectF(discount.x, 7.5, columns[columns.size() - 3].x + columns[columns.size() - 3].width - discount.x, 4),
        QStringLiteral("Desconto:"), Caption, Qt::AlignRight));
    // The rule sits below the captions at 11.8 (7.5 + 4 + 0.3), and the head is 12.3 high.
    head.add(horizontalLine(11.8, 0, width, 0.1));
    head.height = 12.3;
    r.groups = {sale};

    r.detail.add(valueRow(columns, 0.3, 3.8, Body));
    r.detail.height = 4.3;
    return r;
}

} // namespace

Report salesReport()
{
    Report r = saleGroups(QStringLiteral("pprVendas"), QStringLiteral("RELATÓRIO DE VENDAS"), saleItemColumns());
    const double width = r.page.contentWidth();
    // This adds to the two group aggregates from saleGroups rather than replacing them, so
    // totalVenda and itensVenda stay available to the footer.
    r.aggregates += {
        Aggregate::sum(QStringLiteral("total"), QStringLiteral("VLTOTALCOBRADO")),
        // A sale's payment parts repeat on each of its items: take them once, at the sale's end.
        Aggregate::sum(QStringLiteral("pgtoDinheiro"), QStringLiteral("VLPGDIN")).oncePerGroup(0),
        Aggregate::sum(QStringLiteral("pgtoPrazo"), QStringLiteral("VLPGCREDIARIO")).oncePerGroup(0),
        Aggregate::sum(QStringLiteral("pgtoCartao"), QStringLiteral("VLPGCARTAO")).oncePerGroup(0),
        Aggregate::sum(QStringLiteral("pgtoPix"), QStringLiteral("VLPGPIX")).oncePerGroup(0),
    };

    // groups[0] is the sale group built by saleGroups; its footer stays empty until it is filled
    // here.
    Band& foot = r.groups[0].footer;
    foot.add(horizontalLine(0.4, 0, width, 0.1));
    const double y = 1;
    foot.add(label(QRectF(0, y, 25, 4.5), QStringLiteral("TOTAL DE ITENS:"), Body.asBold()));
    foot.add(total(QRectF(25, y, 12, 4.5), QStringLiteral("itensVenda"), Format::integer(), Body, Qt::AlignLeft));
    const auto& payments = salePayments();
    for (int i = 0; i < payments.size(); ++i) {
        // The parts sit at 42, 90 and 138. Each takes 25 for the caption and 19 for the value,
        // ending at 86, 134 and 182, before the total caption at 190.
        const double x = 42 + i * 48;
        foot.add(label(QRectF(x, y, 25, 4.5), payments[i].first, Body.asBold()));
        // The footer reads each part with field rather than an aggregate, since the part is the
        // same on every item row of the sale; the once-per-sale sums serve only the summary.
        foot.add(field(QRectF(x + 25, y, 19, 4.5), payments[i].second, Format::money(), Body, Qt::AlignRight));
    }
    foot.add(label(QRectF(190, y, 52, 4.5), QStringLiteral("TOTAL GERAL DA VENDA:"), Body.asBold(), Qt::AlignRight));
    foot.add(total(QRectF(242, y, 20, 4.5), QStringLiteral("totalVenda"), Format::money(), Body.asBold()));
    // The PIX part, which the line above has no room for, under the cash part.
    foot.add(label(QRectF(42, y + 4.6, 25, 4.5), QStringLiteral("PGTO. PIX"), Body.asBold()));
    foot.add(
        field(QRectF(42 + 25, y + 4.6, 19, 4.5), QStringLiteral("VLPGPIX"), Format::money(), Body, Qt::AlignRight));
    // Height 11 covers the PIX row, which ends at 5.6 + 4.5 = 10.1.
    foot.height = 11;

    const FontSpec strong = Body.withSize(9).asBold();
    r.summary.add(horizontalLine(1, 0, width, 0.4));
    r.summary.add(label(QRectF(190, 2.5, 52, 4.6), QStringLiteral("TOTAL:"), strong, Qt::AlignRight));
    r.summary.add(total(QRectF(242, 2.5, 20, 4.6), QStringLiteral("total"), Format::money(), strong));
    const QList<std::pair<QString, QString>> paymentTotals{
        {QStringLiteral("TOTAL PGTO DINHEIRO"), QStringLiteral("pgtoDinheiro")},
        {QStringLiteral("TOTAL PGTO À PRAZO"), QStringLiteral("pgtoPrazo")},
        {QStringLiteral("TOTAL PGTO CARTÃO"), QStringLiteral("pgtoCartao")},
        {QStringLiteral("TOTAL PGTO PIX"), QStringLiteral("pgtoPix")},
    };
    // The payment rows sit at 2.5, 7.3, 12.1 and 16.9, left of the TOTAL shown on the first row at
    // 190.
    for (int i = 0; i < paymentTotals.size(); ++i) {
        const double rowY = 2.5 + i * 4.8;
        r.summary.add(label(QRectF(0, rowY, 42, 4.6), paymentTotals[i].first, strong));
        r.summary.add(total(QRectF(42, rowY, 25, 4.6), paymentTotals[i].second, Format::money(), strong));
    }
    // With four rows the height is 2.5 + 19.2 + 1 = 22.7, and it follows the list's size if an
    // entry is added.
    r.summary.height = 2.5 + paymentTotals.size() * 4.8 + 1;
    return r;
}

Report saleDetailReport()
{
    Report r = saleGroups(QStringLiteral("pprVendasCAR"), QStringLiteral("RELATÓRIO DETALHADO DE ITENS VENDIDOS"),
                          detailedItemColumns());
    const double width = r.page.contentWidth();

    // The column header shows, in bold 10, the customer named by the SaleDetailCustomer parameter
    // across the rest of the width.
    r.columnHeader.add(label(QRectF(0, 0.5, 17, 5), QStringLiteral("CLIENTE:"), Body.withSize(10).asBold()));
    r.columnHeader.add(computed(QRectF(17, 0.5, width - 17, 5), parameterValue(QString::fromLatin1(SaleDetailCustomer)),
                                {}, Body.withSize(10).asBold()));
    r.columnHeader.height = 6.5;

    // The first footer line has the same fields as salesReport's, but the sale total sits at 240
    // with width 20, matching the detailed Total column.
    Band& foot = r.groups[0].footer;
    foot.add(horizontalLine(0.4, 0, width, 0.1));
    const double y = 1;
    foot.add(label(QRectF(0, y, 25, 4.5), QStringLiteral("TOTAL DE ITENS:"), Body.asBold()));
    foot.add(total(QRectF(25, y, 12, 4.5), QStringLiteral("itensVenda"), Format::integer(), Body, Qt::AlignLeft));
    foot.add(label(QRectF(186, y, 54, 4.5), QStringLiteral("TOTAL GERAL DA VENDA:"), Body.asBold(), Qt::AlignRight));
    foot.add(total(QRectF(240, y, 20, 4.5), QStringLiteral("totalVenda"), Format::money(), Body.asBold()));
    // The four payment parts on the line below.
    QList<std::pair<QString, QString>> payments = salePayments();
    payments.append({QStringLiteral("PGTO. CARTÃO DÉB."), QStringLiteral("VLPGCARTAODEB")});
    // One caption width per payment part. The loop indexes this array by the payments index, so
    // both must hold the same count, four.
    const double captionWidths[] = {25, 24, 23, 29};
    double x = 0;
    for (int i = 0; i < payments.size(); ++i) {
        foot.add(label(QRectF(x, y + 4.6, captionWidths[i], 4.5), payments[i].first, Body.asBold()));
        foot.add(field(QRectF(x + captionWidths[i], y + 4.6, 18, 4.5), payments[i].second, Format::money(), Body,
                       Qt::AlignRight));
        // Each part advances by its caption, an 18-wide value and a gap of 6: x goes 0, 49, 97,
        // 144, and the last value ends at 191.
        x += captionWidths[i] + 18 + 6;
    }
    // Height 11 holds the payment line at y 5.6, which ends at 10.1.
    foot.height = 11;
    return r;
}

} // namespace reports::layouts
