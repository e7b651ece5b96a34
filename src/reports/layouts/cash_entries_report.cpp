/*
 * Builds the cash entries layout, with rows grouped by day through entryDate. Each row prints a
 * first line (code, type and value) and a second line of seven columns whose captions sit in the
 * column header. Each day closes with its counts and sums, and the summary shows the same counts
 * over all rows. Every figure comes from the ten aggregates declared in cashEntriesReport: half
 * reset per day group and half cover all rows. The footer and summary refer to them only by name,
 * so each name must be spelled the same in both places.
 */
#include "cash_entries_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

// These are the two TPLANC values the predicates compare against. A row with any other type counts
// in "lancDia" and "lancTotal" but in neither the entries nor the exits.
const QString Entrada = QStringLiteral("Entrada");
const QString Saida = QStringLiteral("Saída");

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7, true};
const FontSpec Small{Typeface::Sans, 7.5};

// Keys the day group and prints its date. A QDateTime is cut to its date, so entries of one day at
// different times share a key. Any other type, a QDate or a null value included, is returned
// unchanged.
QVariant entryDate(const Scope& s)
{
    const QVariant v = s.column(QStringLiteral("DTCAD"));
    return v.metaType().id() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : v;
}

// The second line of each entry, under captions repeated at the top of every page.
QList<TableColumn> entryColumns()
{
    // Joins type and number with two spaces. This is not trimmed, so an empty type leaves the
    // number after leading spaces.
    auto document = [](const Scope& s) {
        return QVariant(s.text(QStringLiteral("TPDOC")) + QStringLiteral("  ") + s.text(QStringLiteral("NRDOC")));
    };
    return {
        {QStringLiteral("HISTÓRICO"), 0, 44, columnValue(QStringLiteral("DESCRLANC"))},
        {QStringLiteral("DOCUMENTO"), 46, 30, document},
        {QStringLiteral("OBS"), 78, 36, columnValue(QStringLiteral("OBS"))},
        {QStringLiteral("DATA DO LCTO"), 116, 20, columnValue(QStringLiteral("DTCAD")), Format::date()},
        {QStringLiteral("HORA DO LCTO"), 138, 19, columnValue(QStringLiteral("HRCAD")), Format::time()},
        {QStringLiteral("USUARIO"), 159, 16, columnValue(QStringLiteral("USUARIO"))},
        {QStringLiteral("CAIXA"), 177, 13, columnValue(QStringLiteral("NM_CADCAIXAS"))},
    };
}

// "LABEL:" count, and for entries and exits also their sum, on one line.
void addCountAndSum(Band& band, double y, double x, const QString& caption, double captionWidth,
                    const QString& countName, const QString& sumName, FontSpec font)
{
    band.add(label(QRectF(x, y, captionWidth, 4), caption, font.asBold()));
    band.add(total(QRectF(x + captionWidth, y, 10, 4), countName, Format::integer(), font));
    if (!sumName.isEmpty())
        band.add(total(QRectF(x + captionWidth + 10, y, 26, 4), sumName, Format::money(), font));
}

} // namespace

Report cashEntriesReport()
{
    Report r;
    r.name = QStringLiteral("pprLancCaixa");
    r.title = QStringLiteral("RELATÓRIO DE LANÇAMENTOS DO CAIXA");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const QList<TableColumn> columns = entryColumns();
    r.columnHeader.add(captionRow(columns, 0, 4, Caption));
    r.columnHeader.add(horizontalLine(4.5, 0, width));
    r.columnHeader.height = 5.5;

    const RowPredicate isEntrada = columnEquals(QStringLiteral("TPLANC"), Entrada);
    const RowPredicate isSaida = columnEquals(QStringLiteral("TPLANC"), Saida);
    // All five sums read this column; the predicates decide which rows reach each entry or exit
    // aggregate.
    const QString value = QStringLiteral("VLLANC");
    // The day's entries and exits cover that day only; the report's cover all days.
    r.aggregates = {
        Aggregate::count(QStringLiteral("lancDia")).perGroup(0),
        Aggregate::count(QStringLiteral("entradasDia")).when(isEntrada).perGroup(0),
        Aggregate::sum(QStringLiteral("valorEntradasDia"), value).when(isEntrada).perGroup(0),
        Aggregate::count(QStringLiteral("saidasDia")).when(isSaida).perGroup(0),
        Aggregate::sum(QStringLiteral("valorSaidasDia"), value).when(isSaida).perGroup(0),
        Aggregate::count(QStringLiteral("lancTotal")),
        Aggregate::count(QStringLiteral("entradasTotal")).when(isEntrada),
        Aggregate::sum(QStringLiteral("valorEntradasTotal"), value).when(isEntrada),
        Aggregate::count(QStringLiteral("saidasTotal")).when(isSaida),
        Aggregate::sum(QStringLiteral("valorSaidasTotal"), value).when(isSaida),
    };

    // This is the only group level, so perGroup(0) above refers to this day group. Its key and its
    // header date both come from entryDate.
    Group day;
    day.key = &entryDate;
    // The box spans the full content width, behind the date caption and value placed at the same y
    // of 0.8.
    day.header.add(BoxElement{QRectF(0, 0.8, width, 5), 0, true});
    day.header.add(label(QRectF(1.5, 0.8, 12, 5), QStringLiteral("DATA:"), Body.withSize(9).asBold()));
    day.header.add(computed(QRectF(13.5, 0.8, 40, 5), &entryDate, Format::date(), Body.withSize(9).asBold()));
    day.header.height = 7;

    day.footer.add(BoxElement{QRectF(0, 0.8, width, 5), 0, true});
    // The three slots start at x 1.5, 52 and 116 and do not overlap. For example, the entries slot
    // ends at 52 + 19 + 10 + 26 = 107, before 116.
    addCountAndSum(day.footer, 1.3, 1.5, QStringLiteral("LANÇAMENTOS:"), 25, QStringLiteral("lancDia"), {}, Body);
    addCountAndSum(day.footer, 1.3, 52, QStringLiteral("ENTRADAS:"), 19, QStringLiteral("entradasDia"),
                   QStringLiteral("valorEntradasDia"), Body);
    addCountAndSum(day.footer, 1.3, 116, QStringLiteral("SAÍDAS:"), 16, QStringLiteral("saidasDia"),
                   QStringLiteral("valorSaidasDia"), Body);
    day.footer.height = 9;
    r.groups = {day};

    // The second line starts just under the first line's rectangle (0.6 + 4). The thin rule at 8.8
    // and the band height of 9.2 are derived from it.
    const double line2 = 4.6;
    r.detail.add(label(QRectF(0, 0.6, 23, 4), QStringLiteral("CÓD. DO LCTO.:"), Body.asBold()));
    r.detail.add(field(QRectF(23, 0.6, 22, 4), QStringLiteral("CODLANC"), {}, Body));
    r.detail.add(label(QRectF(48, 0.6, 35, 4), QStringLiteral("TIPO DE LANÇAMENTO:"), Body.asBold()));
    r.detail.add(field(QRectF(83, 0.6, 28, 4), QStringLiteral("TPLANC"), {}, Body));
    r.detail.add(label(QRectF(116, 0.6, 36, 4), QStringLiteral("VALOR DO LANÇAMENTO:"), Body.asBold()));
    r.detail.add(field(QRectF(152, 0.6, 38, 4), QStringLiteral("VLLANC"), Format::money(), Body, Qt::AlignRight));
    // Every element from valueRow is taken as a TextElement; std::get throws
    // std::bad_variant_access if valueRow returns any other kind.
    for (Element& e : valueRow(columns, line2, 3.6, Small)) {
        auto& text = std::get<TextElement>(e);
        text.stretches = true; // long histories and notes wrap instead of being cut
        r.detail.add(text);
    }
    r.detail.add(horizontalLine(line2 + 4.2, 0, width, 0.1));
    r.detail.height = line2 + 4.6;

    r.summary.add(horizontalLine(1, 0, width, 0.4));
    const FontSpec strong = Body.withSize(9).asBold();
    // Each tuple holds the caption, the count name and the sum name. An empty sum name prints only
    // the count.
    const QList<std::tuple<QString, QString, QString>> totals{
        {QStringLiteral("TOTAL DE LANÇAMENTOS:"), QStringLiteral("lancTotal"), {}},
        {QStringLiteral("TOTAL DE ENTRADAS:"), QStringLiteral("entradasTotal"), QStringLiteral("valorEntradasTotal")},
        {QStringLiteral("TOTAL DE SAÍDAS:"), QStringLiteral("saidasTotal"), QStringLiteral("valorSaidasTotal")},
    };
    for (int i = 0; i < totals.size(); ++i) {
        const auto& [caption, countName, sumName] = totals[i];
        // The lines step 4.6 apart, at y 2.5, 7.1 and 11.7.
        const double y = 2.5 + i * 4.6;
        r.summary.add(label(QRectF(0, y, 44, 4.4), caption, strong));
        r.summary.add(total(QRectF(44, y, 12, 4.4), countName, Format::integer(), strong));
        if (!sumName.isEmpty())
            r.summary.add(total(QRectF(56, y, 30, 4.4), sumName, Format::money(), strong));
    }
    // The height is 2.5 + 3 × 4.6 + 1 = 17.3. This covers the last line, which runs from 11.7 to
    // 16.1, plus some space.
    r.summary.height = 2.5 + totals.size() * 4.6 + 1;
    return r;
}

} // namespace reports::layouts
