/*
 * Builds an account list report from an AccountsLayout. Each row prints an accountBlock of caption
 * and value cells in three columns. When the layout is grouped, partyGroup adds a head and a sums
 * footer for each customer or supplier, and the summary ends the report with its overall sums. The
 * aggregate names declared in accountsReport must match the ones that the footer and summary total
 * elements read. The layout supplies the table-specific column names, while shared columns such as
 * VLCOBRADO, VLPG and SLDDEV are fixed here.
 */
#include "account_reports.h"

#include "reports/standard_bands.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7, true};
const FontSpec Strong = Body.withSize(9).asBold();

// Line height and the step between lines of a block, in mm.
constexpr double Pitch = 4.4;
// Three cells of 63.3 mm span 189.9 mm.
constexpr double CellWidth = 63.3; // three cells across the page
constexpr double CaptionWidth = 31;

ValueFn document()
{
    // Joins the document type and number with two spaces.
    return [](const Scope& s) {
        return QVariant(s.text(QStringLiteral("TPDOC")) + QStringLiteral("  ") + s.text(QStringLiteral("NRDOC")));
    };
}

ValueFn instalment(const AccountColumns& c)
{
    // Prints the instalment as number / count, for example 3 / 12.
    return
        [c](const Scope& s) { return QVariant(s.text(c.instalment) + QStringLiteral(" / ") + s.text(c.instalments)); };
}

// One caption and its value in the cell at column `cell` (0–2) of a line;
// `sign` ("(-)", "(+)", "(=)") between them.
void addCell(Band& band, int cell, double y, const QString& caption, ValueFn value, Format format = {},
             const QString& sign = {}, double valueWidth = CellWidth - CaptionWidth - 2)
{
    // Without a sign, the caption takes 30 mm. With one, the caption narrows to 24 mm and the sign
    // sits right-aligned in the next 6 mm, so the value always starts at x + 31. The default value
    // width is 63.3 - 31 - 2 = 30.3 mm. Money values align right; all other values align left.
    const double x = cell * CellWidth;
    band.add(label(QRectF(x, y, sign.isEmpty() ? CaptionWidth - 1 : CaptionWidth - 7, Pitch), caption, Caption));
    if (!sign.isEmpty())
        band.add(label(QRectF(x + CaptionWidth - 7, y, 6, Pitch), sign, Caption, Qt::AlignRight));
    const Qt::Alignment alignment = format.kind() == Format::Kind::Money ? Qt::AlignRight : Qt::AlignLeft;
    band.add(computed(QRectF(x + CaptionWidth, y, valueWidth, Pitch), std::move(value), format, Body, alignment));
}

// The block every account prints: whose it is (when the accounts are not
// grouped by it), what it is, what it is worth, where it stands.
Band accountBlock(double width, const AccountsLayout& l)
{
    const AccountColumns& c = l.columns;
    Band b;
    double y = 0.8;
    // The party line appears only when the report is not grouped; in a grouped report the group
    // head names the party. Without that line, the block starts one Pitch higher.
    if (!l.grouped) {
        b.add(label(QRectF(0, y, CaptionWidth, Pitch), l.party.blockCaption, Caption));
        b.add(field(QRectF(CaptionWidth, y, 20, Pitch), l.party.code, Format::integer(), Body.asBold()));
        b.add(field(QRectF(CaptionWidth + 20, y, width - CaptionWidth - 20, Pitch), l.party.name, {}, Body.asBold()));
        y += Pitch;
    }
    addCell(b, 0, y, QStringLiteral("CÓDIGO DA CONTA"), columnValue(c.key), Format::integer());
    b.add(label(QRectF(CellWidth, y, 20, Pitch), QStringLiteral("HISTÓRICO"), Caption));
    // The history stretches, so a long description wraps and layOutBand moves the lines below it
    // down.
    TextElement history = field(QRectF(CellWidth + 20, y, width - CellWidth - 20, Pitch), c.history, {}, Body);
    history.stretches = true;
    b.add(history);
    y += Pitch;
    addCell(b, 0, y, QStringLiteral("DOCUMENTO"), document());
    addCell(b, 1, y, QStringLiteral("PARCELA"), instalment(c));
    addCell(b, 2, y, QStringLiteral("VENCIMENTO"), columnValue(QStringLiteral("DTVENC")), Format::date());
    y += Pitch;
    addCell(b, 0, y, QStringLiteral("VALOR DA CONTA"), columnValue(c.value), Format::money());
    // Discount and surcharge values get only 15 mm, leaving the next 15 mm of the same cell for
    // their percentage. In cell 1 the value spans 94.3 to 109.3 mm and the percentage spans 109.3
    // to 124.3 mm.
    addCell(b, 1, y, QStringLiteral("DESCONTO"), columnValue(QStringLiteral("VLDESC")), Format::money(),
            QStringLiteral("(-)"), 15);
    b.add(field(QRectF(CellWidth + CaptionWidth + 15, y, 15, Pitch), QStringLiteral("PCTDESC"), Format::percent(), Body,
                Qt::AlignRight));
    addCell(b, 2, y, QStringLiteral("ACRÉSCIMO"), columnValue(QStringLiteral("VLACRES")), Format::money(),
            QStringLiteral("(+)"), 15);
    b.add(field(QRectF(2 * CellWidth + CaptionWidth + 15, y, 15, Pitch), QStringLiteral("PCTACRES"), Format::percent(),
                Body, Qt::AlignRight));
    y += Pitch;
    addCell(b, 0, y, QStringLiteral("VALOR COBRADO"), columnValue(QStringLiteral("VLCOBRADO")), Format::money(),
            QStringLiteral("(=)"));
    addCell(b, 1, y, QStringLiteral("TOTAL PAGO"), columnValue(QStringLiteral("VLPG")), Format::money());
    addCell(b, 2, y, QStringLiteral("SALDO DEVEDOR"), columnValue(QStringLiteral("SLDDEV")), Format::money());
    y += Pitch;
    addCell(b, 0, y, QStringLiteral("SITUAÇÃO DA CONTA"), columnValue(c.state));
    addCell(b, 1, y, QStringLiteral("PAGO EM"), columnValue(QStringLiteral("DTPGTO")), Format::date());
    addCell(b, 2, y, QStringLiteral("CADASTRO"), columnValue(QStringLiteral("DTCAD")), Format::date());
    y += Pitch;
    b.add(label(QRectF(0, y, CaptionWidth, Pitch), QStringLiteral("LCTO DO CAIXA"), Caption));
    // The cash-entry trail also stretches, so a long list of entries wraps.
    TextElement trail =
        field(QRectF(CaptionWidth, y, width - CaptionWidth, Pitch), QStringLiteral("CODLANCCAIXA"), {}, Body);
    trail.stretches = true;
    b.add(trail);
    // Leaves a 0.6 mm gap before a thin separator, and 0.8 mm below it to the band's end.
    y += Pitch + 0.6;
    b.add(horizontalLine(y, 0, width, 0.1));
    b.height = y + 0.8;
    return b;
}

// The accounts of one customer or supplier: its code and name above, its
// sums (and count) below.
Group partyGroup(double width, const AccountsLayout& l)
{
    Group group;
    // Groups on the party code column, the only group level, so perGroup(0) in accountsReport
    // refers to it.
    group.key = columnValue(l.party.code);
    Band& head = group.header;
    // A zero-width pen with shading gives the head a grey background with no frame.
    head.add(BoxElement{QRectF(0, 1, width, 5.5), 0, true});
    head.add(label(QRectF(1.5, 1.5, 36, 4.5), l.party.codeCaption, Strong));
    head.add(field(QRectF(37.5, 1.5, 20, 4.5), l.party.code, Format::integer(), Strong));
    const double nameX = 60;
    // Name captions longer than 10 characters get 33 mm and shorter ones 17 mm; the name field
    // takes the rest of the width, less 1 mm.
    const double captionWidth = l.party.nameCaption.size() > 10 ? 33 : 17;
    head.add(label(QRectF(nameX, 1.5, captionWidth, 4.5), l.party.nameCaption, Strong));
    head.add(field(QRectF(nameX + captionWidth, 1.5, width - nameX - captionWidth - 1, 4.5), l.party.name, {}, Strong));
    head.height = 7.5;

    Band& foot = group.footer;
    // These names refer to the ...Grupo aggregates that accountsReport declares only when the
    // report is grouped.
    QList<std::tuple<QString, QString, Format>> sums{
        {QStringLiteral("TOTAL COBRADO:"), QStringLiteral("cobradoGrupo"), Format::money()},
        {QStringLiteral("TOTAL PAGO:"), QStringLiteral("pagoGrupo"), Format::money()},
        {QStringLiteral("TOTAL DEVEDOR:"), QStringLiteral("devedorGrupo"), Format::money()},
    };
    if (l.countedPerGroup)
        sums.append({l.countCaption + QLatin1Char(':'), QStringLiteral("contasGrupo"), Format::integer()});
    // Sums go three per line, so lines = ceil(n / 3): 3 sums take 1 line, and 4 sums (with the
    // count) take 2. The box is 0.8 + lines × 4.4 tall and the band is 3.6 + lines × 4.4.
    const int lines = (int(sums.size()) + 2) / 3;
    foot.add(BoxElement{QRectF(0, 0.6, width, 0.8 + lines * 4.4), 0, true});
    for (int i = 0; i < sums.size(); ++i) {
        const auto& [caption, aggregate, format] = sums[i];
        // Sum i goes to cell i % 3 on line i / 3, so the count at i = 3 starts the second line at
        // cell 0.
        const double x = (i % 3) * CellWidth;
        const double y = 1 + (i / 3) * 4.4;
        foot.add(label(QRectF(x + 1.5, y, 28, 4.4), caption, Body.asBold()));
        foot.add(total(QRectF(x + 29.5, y, 30, 4.4), aggregate, format, Body.asBold()));
    }
    foot.height = 3.6 + lines * 4.4;
    return group;
}

} // namespace

Report accountsReport(const AccountsLayout& l)
{
    Report r;
    r.name = l.name;
    r.title = l.title;
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const QString charged = QStringLiteral("VLCOBRADO");
    const QString paid = QStringLiteral("VLPG");
    const QString due = QStringLiteral("SLDDEV");
    // The report-wide sums and the count are always declared; the count is printed only when
    // countCaption is set.
    r.aggregates = {
        Aggregate::sum(QStringLiteral("cobrado"), charged),
        Aggregate::sum(QStringLiteral("pago"), paid),
        Aggregate::sum(QStringLiteral("devedor"), due),
        Aggregate::count(QStringLiteral("contas")),
    };
    // The per-group aggregates start again with each level-0 group.
    if (l.grouped) {
        r.aggregates << Aggregate::sum(QStringLiteral("cobradoGrupo"), charged).perGroup(0)
                     << Aggregate::sum(QStringLiteral("pagoGrupo"), paid).perGroup(0)
                     << Aggregate::sum(QStringLiteral("devedorGrupo"), due).perGroup(0)
                     << Aggregate::count(QStringLiteral("contasGrupo")).perGroup(0);
        r.groups = {partyGroup(width, l)};
    }
    r.detail = accountBlock(width, l);

    r.summary.add(horizontalLine(1, 0, width, 0.4));
    QList<std::tuple<QString, QString, Format>> sums{
        {QStringLiteral("SOMA DOS VALORES COBRADOS"), QStringLiteral("cobrado"), Format::money()},
        {QStringLiteral("SOMA DOS VALORES PAGOS"), QStringLiteral("pago"), Format::money()},
        {QStringLiteral("SOMA DOS SALDOS DEVEDORES"), QStringLiteral("devedor"), Format::money()},
    };
    if (!l.countCaption.isEmpty())
        sums.append({l.countCaption, QStringLiteral("contas"), Format::integer()});
    for (int i = 0; i < sums.size(); ++i) {
        const auto& [caption, aggregate, format] = sums[i];
        // Summary lines are 4.8 mm apart, starting at 2.5. With 3 sums the height is 2.5 + 14.4 +
        // 1 = 17.9.
        const double y = 2.5 + i * 4.8;
        r.summary.add(label(QRectF(0, y, 60, 4.6), caption, Strong));
        r.summary.add(total(QRectF(60, y, 32, 4.6), aggregate, format, Strong));
    }
    r.summary.height = 2.5 + sums.size() * 4.8 + 1;
    return r;
}

} // namespace reports::layouts
