/*
 * Builds the two letter-landscape exchange notes, the new-sale note and the return receipt, from
 * one shared layout in note(). note() sets the company header marked as having no fiscal value,
 * then one line of captioned header values taken from the first row or from fixed text. It adds
 * the item table, whose discount and surcharge pairs sit under a second heading row, and a summary
 * of four money sums. exchangeSaleNoteReport() then extends that summary with the payment block
 * and an optional observations box, while returnNoteReport() uses note() unchanged.
 */
#include "exchange_notes_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7.5, true};

// Name of the count aggregate read by the ITEM column and declared in note()'s aggregate list;
// both places must use this same name.
const QString ItemNumber = QStringLiteral("item");

// The columns of both notes: the discount and the surcharge each under a
// heading of their own with "%" and "R$".
struct Columns {
    // Columns whose captions take the full height of both header rows.
    QList<TableColumn> singleHeaded;
    // The four columns under DESCONTO and ACRÉSCIMO, captioned on the lower header row, from 164
    // to 232.
    QList<TableColumn> split;
    QList<TableColumn> all() const { return singleHeaded + split; }
};

// Each entry is caption, x, width, value, then optionally format and alignment. The ITEM cell
// reads the `item` count aggregate instead of a row column. TOTAL COBRADO runs from 233 to 258.4,
// just after the surcharge pair ends at 232.
Columns itemColumns(const QString& quantityCaption)
{
    auto col = [](const char* name) { return columnValue(QString::fromUtf8(name)); };
    const Qt::Alignment right = Qt::AlignRight;
    return {
        {
            {QStringLiteral("ITEM"), 0, 12, aggregateValue(ItemNumber), Format::integer(), Qt::AlignHCenter},
            {QStringLiteral("CÓDIGO"), 13, 30, col("CODBARRAS")},
            {QStringLiteral("DESCRIÇÃO"), 44, 42, col("NMPROD")},
            {QStringLiteral("PREÇO UNIT."), 87, 22, col("VLPROD"), Format::money(), right},
            {quantityCaption, 111, 17, col("QTD"), Format::quantity(), right},
            {QStringLiteral("UN"), 129, 9, col("UNIDMED"), {}, Qt::AlignHCenter},
            {QStringLiteral("SUB TOTAL"), 140, 22, col("VLSUBTOTAL"), Format::money(), right},
            {QStringLiteral("TOTAL COBRADO"), 233, 25.4, col("VLTOTALCOBRADO"), Format::money(), right},
        },
        {
            {QStringLiteral("%"), 164, 14, col("PCTDESC"), Format::percent(), right},
            {QStringLiteral("R$"), 179, 18, col("VL_TOT_DESC"), Format::money(), right},
            {QStringLiteral("%"), 199, 14, col("PCT_ACRES"), Format::percent(), right},
            {QStringLiteral("R$"), 214, 18, col("VL_TOT_ACRES"), Format::money(), right},
        },
    };
}

// A header line of captions, each followed by its value (a column of the
// first row, or a fixed text).
struct HeaderPart {
    // Left edge of the caption; the value starts at x + labelWidth.
    double x;
    double labelWidth;
    double valueWidth;
    QString caption;
    QString column; // empty: `text`
    QString text;
    // Applied only when a column is read; fixed text is drawn as given.
    Format format;
};

// exchangeSaleNoteReport() relies on summary.height being set here to place its payment block
// below the totals.
Report note(const QString& name, const QString& title, const QList<HeaderPart>& parts, const QString& quantityCaption)
{
    Report r;
    r.name = name;
    r.title = title;
    r.page = PageSetup::letterLandscape();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width, {{QStringLiteral("NÃO TEM VALOR FISCAL")}, {}});
    // Every header part shares this one line, just below what companyPageHeader() laid out; the 6
    // added after the loop covers the 4.5-high line and 1.5 of space.
    const double y = r.pageHeader.height;
    const FontSpec caption = Body.withSize(8.5).asBold();
    for (const HeaderPart& p : parts) {
        r.pageHeader.add(label(QRectF(p.x, y, p.labelWidth, 4.5), p.caption, caption));
        const QRectF value(p.x + p.labelWidth, y, p.valueWidth, 4.5);
        // A part with no column shows its fixed text, which is how the customer reaches the sale
        // note.
        r.pageHeader.add(p.column.isEmpty() ? label(value, p.text, Body.withSize(8.5))
                                            : field(value, p.column, p.format, Body.withSize(8.5)));
    }
    r.pageHeader.height += 6;
    r.pageFooter = pageNumberFooter(width);
    // Each sum pairs an aggregate name with the column it adds up; the summary totals read the
    // four sums by these names.
    r.aggregates = {
        Aggregate::count(ItemNumber),
        Aggregate::sum(QStringLiteral("subTotal"), QStringLiteral("VLSUBTOTAL")),
        Aggregate::sum(QStringLiteral("desconto"), QStringLiteral("VL_TOT_DESC")),
        Aggregate::sum(QStringLiteral("acrescimo"), QStringLiteral("VL_TOT_ACRES")),
        Aggregate::sum(QStringLiteral("totalCobrado"), QStringLiteral("VLTOTALCOBRADO")),
    };
    const Columns columns = itemColumns(quantityCaption);
    Band& heads = r.columnHeader;
    heads.add(BoxElement{QRectF(0, 0, width, 8.4), 0.2, true});
    heads.add(captionRow(columns.singleHeaded, 0.2, 8, Caption));
    // DESCONTO spans 164 to 197, the width of its % and R$ columns (164+14 and 179+18); ACRÉSCIMO
    // does the same from 199 to 232.
    heads.add(label(QRectF(164, 0.2, 33, 4), QStringLiteral("DESCONTO"), Caption, Qt::AlignHCenter));
    heads.add(label(QRectF(199, 0.2, 33, 4), QStringLiteral("ACRÉSCIMO"), Caption, Qt::AlignHCenter));
    // Rule between the two heading rows, drawn only under the two split headings.
    heads.add(horizontalLine(4.2, 164, 232, 0.1));
    heads.add(captionRow(columns.split, 4.3, 4, Caption));
    heads.height = 9.4;
    r.detail.add(valueRow(columns.all(), 0.2, 4, Body));
    r.detail.add(horizontalLine(4.5, 0, width, 0.05));
    r.detail.height = 4.7;
    const FontSpec strong = Body.withSize(9).asBold();
    r.summary.add(horizontalLine(0.8, 0, width, 0.4));
    // Each total takes the x and width of the column it sums: SUB TOTAL at 140, discount R$ at
    // 179, surcharge R$ at 214, TOTAL COBRADO at 233. Moving a column means moving its entry here.
    for (const auto& [x, w, aggregate] :
         QList<std::tuple<double, double, QString>>{{140, 22, QStringLiteral("subTotal")},
                                                    {179, 18, QStringLiteral("desconto")},
                                                    {214, 18, QStringLiteral("acrescimo")},
                                                    {233, 25.4, QStringLiteral("totalCobrado")}})
        r.summary.add(total(QRectF(x, 1.8, w, 4.6), aggregate, Format::money(), strong));
    r.summary.height = 7;
    return r;
}

} // namespace

Report exchangeSaleNoteReport(const QString& customer, const ExchangePaymentBlock& payment, const QStringList& notes)
{
    Report r = note(QStringLiteral("pprCFA4_2_TROCA"), QStringLiteral("NOTA DE VENDA"),
                    {{0, 11, 25, QStringLiteral("DATA:"), QStringLiteral("DTCAD"), {}, Format::date()},
                     {40, 24, 30, QStringLiteral("Nº DA VENDA:"), QStringLiteral("NRVENDA"), {}, {}},
                     {98, 16, 90, QStringLiteral("CLIENTE:"), {}, customer, {}},
                     {206, 20, 32, QStringLiteral("VENDEDOR:"), QStringLiteral("USUARIO"), {}, {}}},
                    QStringLiteral("QTD."));
    const double width = r.page.contentWidth();
    const FontSpec text = Body.withSize(8.5);
    const FontSpec caption = text.asBold();
    QList<std::pair<QString, QString>> block{{QStringLiteral("Forma de Pgto.:"), payment.kind},
                                             {QStringLiteral("Parcelas:"), QString::number(payment.instalments)},
                                             {QStringLiteral("Valor da Parcela:"), payment.instalmentValue}};
    // Card lines appear only when the brand or the number is given; otherwise the block has three
    // lines.
    if (!payment.cardBrand.isEmpty() || !payment.cardNumber.isEmpty())
        block << std::pair{QStringLiteral("Bandeira:"), payment.cardBrand}
              << std::pair{QStringLiteral("Nº do Cartão:"), payment.cardNumber};
    // Block rows start 1 below note()'s summary height of 7, so at 8, and step by 5: three rows
    // end at 23, five at 33.
    double y = r.summary.height + 1;
    for (const auto& [c, v] : block) {
        r.summary.add(label(QRectF(0, y, 30, 4.5), c, caption));
        r.summary.add(label(QRectF(30, y, 60, 4.5), v, text));
        y += 5;
    }
    // The observations box sits right of the block, from 95 to width − 95, with one 5-high line
    // per note plus 1 above and below; two notes make it 12 high.
    if (!notes.isEmpty()) {
        const double boxY = r.summary.height + 1;
        const double boxHeight = 5.0 * double(notes.size()) + 2;
        r.summary.add(BoxElement{QRectF(95, boxY, width - 190, boxHeight), 0.2, false});
        for (int i = 0; i < notes.size(); ++i)
            r.summary.add(label(QRectF(97, boxY + 1 + 5.0 * i, width - 194, 4.5), notes[i], text));
        // The summary must cover whichever is taller: with three block rows (23) and two notes
        // (box ends at 20), y stays 23 and the height becomes 24.
        y = std::max(y, boxY + boxHeight);
    }
    r.summary.height = y + 1;
    return r;
}

Report returnNoteReport()
{
    // Same layout as the sale note but with no payment block; the header shows the exchange number
    // NRTROCA where the sale note shows the customer.
    return note(QStringLiteral("pprCFA4_COMPR_DEV"), QStringLiteral("COMPROVANTE DE DEVOLUÇÃO DE MERCADORIA"),
                {{0, 11, 25, QStringLiteral("DATA:"), QStringLiteral("DTCAD"), {}, Format::date()},
                 {40, 42, 30, QStringLiteral("Nº DA VENDA ORIGINAL:"), QStringLiteral("NRVENDA"), {}, {}},
                 {116, 20, 30, QStringLiteral("TROCA Nº:"), QStringLiteral("NRTROCA"), {}, {}},
                 {170, 20, 40, QStringLiteral("VENDEDOR:"), QStringLiteral("USUARIO"), {}, {}}},
                QStringLiteral("QTD."));
}

} // namespace reports::layouts
