/*
 * Builds the two purchase-order layouts, both grouped on COD_PED so that each order opens with its
 * own head and closes with its own footer. orderReport sets up the shared page, header and footer.
 * addOrderHead fills the order's head and returns how far down it reaches, and each report draws
 * its caption lines below that offset. Item numbers and money totals come from aggregates tied to
 * group 0, the order group. The detail rows reuse the caption column lists, so the values line up
 * under the captions.
 */
#include "purchase_order_reports.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};
const FontSpec HeadLabel = Body.withSize(9).asBold();
const FontSpec HeadValue = Body.withSize(9);
const FontSpec Strong = Body.withSize(9).asBold();
// The count aggregate and the Item column that shows it share this name; the count read on each
// detail line numbers the items.
const QString ItemNumber = QStringLiteral("item");

auto col(const char* name) { return columnValue(QString::fromUtf8(name)); }

// Places a bold caption at x and the value right after it, both 4.8 high. The value arrives
// without a rect and gets one here, which is why callers pass {} as its rect.
void addLabelled(Band& band, double x, double y, double labelWidth, double valueWidth, const QString& caption,
                 TextElement value)
{
    band.add(label(QRectF(x, y, labelWidth, 4.8), caption, HeadLabel));
    value.rect = QRectF(x + labelWidth, y, valueWidth, 4.8);
    band.add(value);
}

// The order's head, as both layouts start each order (the title is the page
// header's); its height.
double addOrderHead(Band& head, bool withState)
{
    // The first row, at y 1.5, holds the number, date and expected delivery, plus the order's
    // state at x 200 when withState is set. The second row, at y 7, holds the supplier and the
    // payment form.
    addLabelled(head, 0, 1.5, 26, 30, QStringLiteral("Nº do Pedido:"),
                field({}, QStringLiteral("COD_PED"), {}, HeadValue));
    addLabelled(head, 60, 1.5, 30, 30, QStringLiteral("Data do Pedido:"),
                field({}, QStringLiteral("DT_PED"), Format::date(), HeadValue));
    addLabelled(head, 125, 1.5, 39, 30, QStringLiteral("Previsão de Entrega:"),
                field({}, QStringLiteral("PREV_ENTREGA"), Format::date(), HeadValue));
    if (withState)
        addLabelled(head, 200, 1.5, 26, 40, QStringLiteral("Sit. do Ped.:"),
                    field({}, QStringLiteral("SIT_PED"), {}, HeadValue));
    addLabelled(head, 0, 7, 23, 150, QStringLiteral("Fornecedor:"),
                computed(
                    {},
                    [](const Scope& s) {
                        // Code and name are joined by " - ": code 12 and name X give "12 - X".
                        return QVariant(s.text(QStringLiteral("COD_FORN")) + QStringLiteral(" - ") +
                                        s.text(QStringLiteral("NM_FORN")));
                    },
                    {}, HeadValue));
    addLabelled(head, 180, 7, 29, 60, QStringLiteral("Forma de Pgto:"),
                field({}, QStringLiteral("FORMA_PGTO"), {}, HeadValue));
    // The second row ends at 7 + 4.8 = 11.8, so 13 leaves a small gap before the callers' table
    // lines.
    return 13;
}

// A4 landscape under the shop's header and the title, with the page number.
Report orderReport(const char* name, const char* title)
{
    // Sets only the name, title, page and the two page bands; aggregates, groups and the detail
    // band are left to each report.
    Report r;
    r.name = QString::fromLatin1(name);
    r.title = QString::fromUtf8(title);
    r.page = PageSetup::a4Landscape();
    r.pageHeader = companyPageHeader(r.page.contentWidth());
    r.pageFooter = pageNumberFooter(r.page.contentWidth());
    return r;
}

} // namespace

Report purchaseOrderReport()
{
    Report r = orderReport("pprPedCompras", "PEDIDO DE FORNECIMENTO");
    const double width = r.page.contentWidth();
    // Both aggregates are tied to group 0, the order group set up below, so the item number and
    // the "ordered" sum belong to each order.
    r.aggregates = {
        Aggregate::count(ItemNumber).perGroup(0),
        Aggregate::sum(QStringLiteral("ordered"), QStringLiteral("VLQTDPED")).perGroup(0),
    };
    const Qt::Alignment right = Qt::AlignRight;
    // The Item column shows the running count rather than a row's column and has no format.
    const QList<TableColumn> columns{
        {QStringLiteral("Item"), 0, 12, aggregateValue(ItemNumber), {}, right},
        {QStringLiteral("Cód. Barras"), 15, 30, col("CODBARRASPROD")},
        {QStringLiteral("Descrição"), 47, 110, col("NMPROD")},
        {QStringLiteral("Qtde."), 160, 22, col("QTDPED"), Format::quantity(), right},
        {QStringLiteral("UN"), 186, 12, col("UN")},
        {QStringLiteral("Preço Unit."), 200, 30, col("VLCTPROD"), Format::money(), right},
        {QStringLiteral("Valor Total"), 237, 35, col("VLQTDPED"), Format::money(), right},
    };

    Group order;
    order.key = columnValue(QStringLiteral("COD_PED"));
    Band& head = order.header;
    // With y = 13, the rule sits at 13, the captions at 13.8 (4 high) and the thin rule at 18.2,
    // and the head is 18.8 high.
    const double y = addOrderHead(head, false);
    head.add(horizontalLine(y, 0, width, 0.3));
    head.add(captionRow(columns, y + 0.8, 4, Caption));
    head.add(horizontalLine(y + 5.2, 0, width, 0.1));
    head.height = y + 5.8;
    Band& foot = order.footer;
    const TableColumn& value = columns.last();
    foot.add(horizontalLine(1, 0, width, 0.4));
    // The caption ends at 237 - 60 + 59 = 236, just left of the Valor Total column. The total
    // reuses that column's x and width, so the order's sum sits under the item values.
    foot.add(label(QRectF(value.x - 60, 2.5, 59, 4.8), QStringLiteral("Valor Total do Pedido:"), Strong, right));
    foot.add(total(QRectF(value.x, 2.5, value.width, 4.8), QStringLiteral("ordered"), Format::money(), Strong, right));
    foot.height = 10;
    r.groups = {order};

    r.detail.add(valueRow(columns, 0.3, 3.8, Body));
    r.detail.height = 4.3;
    return r;
}

Report orderReceiptReport()
{
    // Same page, header and footer as the order report, under its own name and title.
    Report r = orderReport("pprBxPedCompras", "BAIXA DE PEDIDO DE FORNECIMENTO");
    const double width = r.page.contentWidth();
    // Three sums are tied to the order group: the ordered values, the delivered values and the
    // discounts.
    r.aggregates = {
        Aggregate::count(ItemNumber).perGroup(0),
        Aggregate::sum(QStringLiteral("ordered"), QStringLiteral("VLQTDPED")).perGroup(0),
        Aggregate::sum(QStringLiteral("delivered"), QStringLiteral("VLQTDFORN")).perGroup(0),
        Aggregate::sum(QStringLiteral("discount"), QStringLiteral("VL_DESC")).perGroup(0),
    };
    const Qt::Alignment right = Qt::AlignRight;
    // There are three column lists: the product, what was ordered and what was delivered. Each
    // gets its own caption row, and they are joined in this order for the detail line.
    const QList<TableColumn> product{
        {QStringLiteral("Item"), 0, 10, aggregateValue(ItemNumber), {}, right},
        {QStringLiteral("Cód. Barras"), 12, 28, col("CODBARRASPROD")},
        {QStringLiteral("Descrição"), 42, 80, col("NMPROD")},
    };
    const QList<TableColumn> ordered{
        {QStringLiteral("Qtde."), 125, 18, col("QTDPED"), Format::quantity(), right},
        {QStringLiteral("Un"), 145, 9, col("UN")},
        {QStringLiteral("Valor Total"), 155, 24, col("VLQTDPED"), Format::money(), right},
    };
    const QList<TableColumn> delivered{
        {QStringLiteral("Qtde."), 185, 18, col("QTDFORN"), Format::quantity(), right},
        {QStringLiteral("Un"), 205, 9, col("UN")},
        {QStringLiteral("Valor Total"), 215, 27, col("VLQTDFORN"), Format::money(), right},
        {QStringLiteral("Desc"), 245, 27, col("VL_DESC"), Format::money(), right},
    };

    Group order;
    order.key = columnValue(QStringLiteral("COD_PED"));
    Band& head = order.header;
    const double y = addOrderHead(head, true);
    head.add(horizontalLine(y, 0, width, 0.3));
    // The two group captions span the ordered block (125 to 155 + 24 = 179) and the delivered
    // block (185 to the width), and the thin rules at y + 4.9 underline exactly those spans.
    head.add(label(QRectF(125, y + 0.8, 54, 4), QStringLiteral("Dados do Pedido"), Caption, Qt::AlignHCenter));
    head.add(label(QRectF(185, y + 0.8, 87, 4), QStringLiteral("Dados do Fornecimento"), Caption, Qt::AlignHCenter));
    head.add(horizontalLine(y + 4.9, 125, 179, 0.1));
    head.add(horizontalLine(y + 4.9, 185, width, 0.1));
    head.add(captionRow(product, y + 5.2, 4, Caption));
    head.add(captionRow(ordered, y + 5.2, 4, Caption));
    head.add(captionRow(delivered, y + 5.2, 4, Caption));
    head.add(horizontalLine(y + 9.6, 0, width, 0.1));
    // With y = 13, the column captions start at 18.2, the closing rule is at 22.6 and the head is
    // 23.2 high.
    head.height = y + 10.2;

    Band& foot = order.footer;
    foot.add(horizontalLine(1, 0, width, 0.4));
    // Each entry is caption, aggregate name and top. The rows are 5 apart, and the last ends at
    // 12.5 + 4.8 = 17.3, inside the footer height of 19.
    const std::tuple<const char*, const char*, double> totals[] = {
        {" Valor Total do Pedido", "ordered", 2.5},
        {" Valor Total Fornecido", "delivered", 7.5},
        {"Desconto R$", "discount", 12.5},
    };
    for (const auto& [caption, aggregate, top] : totals) {
        foot.add(label(QRectF(155, top, 60, 4.8), QString::fromUtf8(caption), Strong));
        // The totals reuse the delivered Valor Total column's x 215 and width 27, so all three
        // sums line up under it; the captions run from 155 to 215.
        foot.add(total(QRectF(215, top, 27, 4.8), QString::fromLatin1(aggregate), Format::money(), Strong, right));
    }
    foot.height = 19;
    r.groups = {order};

    // The join order matches the caption rows above. Each list carries its own x values, so every
    // value lands under its caption.
    r.detail.add(valueRow(product + ordered + delivered, 0.3, 3.8, Body));
    r.detail.height = 4.3;
    return r;
}

} // namespace reports::layouts
