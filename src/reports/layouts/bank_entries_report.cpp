/*
 * Builds the bank entries report. Entries are grouped by their registration day. Each entry prints
 * a first line with its code, type and value, then a second line of wrapped columns whose captions
 * repeat in the column header on every page. The summary counts and sums the incoming and outgoing
 * entries, which are told apart by the exact text of TP_LANC.
 */
#include "bank_entries_report.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 8};
const FontSpec Caption{Typeface::Sans, 7, true};
const FontSpec Small{Typeface::Sans, 7.5};

// When DTCAD comes as a date-time, it is reduced to its date, so all entries of one day share a
// group key and the head shows only the date. Any other type passes through unchanged.
QVariant entryDate(const Scope& s)
{
    const QVariant v = s.column(QStringLiteral("DTCAD"));
    return v.metaType().id() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : v;
}

// The second line of each entry, under captions repeated at the top of every page.
QList<TableColumn> entryColumns()
{
    auto document = [](const Scope& s) {
        return QVariant(s.text(QStringLiteral("TP_DOC")) + QStringLiteral("  ") + s.text(QStringLiteral("NR_DOC")));
    };
    auto account = [](const Scope& s) {
        return QVariant(s.text(QStringLiteral("NM_BANCO")) + QStringLiteral(" / ") + s.text(QStringLiteral("AGENCIA")) +
                        QStringLiteral(" / ") + s.text(QStringLiteral("NR_CONTA")));
    };
    // Each column has a caption, an x offset and a width in mm, and a value. The same list feeds
    // captionRow and valueRow, so captions and values stay aligned.
    return {
        {QStringLiteral("HISTÓRICO"), 0, 40, columnValue(QStringLiteral("DESCR_LANC"))},
        {QStringLiteral("BANCO / AGÊNCIA / CONTA"), 42, 40, account},
        {QStringLiteral("DOCUMENTO"), 84, 30, document},
        {QStringLiteral("OBS"), 116, 26, columnValue(QStringLiteral("OBS"))},
        {QStringLiteral("HORA"), 144, 14, columnValue(QStringLiteral("HRCAD")), Format::time()},
        {QStringLiteral("USUÁRIO"), 160, 30, columnValue(QStringLiteral("USUARIO"))},
    };
}

} // namespace

Report bankEntriesReport()
{
    Report r;
    r.name = QStringLiteral("pprLancCB");
    r.title = QStringLiteral("RELATÓRIO DE LANÇAMENTOS BANCÁRIOS");
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    const QList<TableColumn> columns = entryColumns();
    r.columnHeader.add(captionRow(columns, 0, 4, Caption));
    r.columnHeader.add(horizontalLine(4.5, 0, width));
    r.columnHeader.height = 5.5;

    // A row whose TP_LANC matches neither text is counted in neither total.
    const RowPredicate isIn = columnEquals(QStringLiteral("TP_LANC"), QStringLiteral("Entrada"));
    const RowPredicate isOut = columnEquals(QStringLiteral("TP_LANC"), QStringLiteral("Saída"));
    const QString value = QStringLiteral("VL_LANC");
    r.aggregates = {
        Aggregate::count(QStringLiteral("entradas")).when(isIn),
        Aggregate::sum(QStringLiteral("valorEntradas"), value).when(isIn),
        Aggregate::count(QStringLiteral("saidas")).when(isOut),
        Aggregate::sum(QStringLiteral("valorSaidas"), value).when(isOut),
    };

    Group day;
    // The same function serves as the group key and as the date in the head, so the head shows
    // exactly the value the entries are grouped on.
    day.key = &entryDate;
    day.header.add(BoxElement{QRectF(0, 0.8, width, 5), 0, true});
    day.header.add(label(QRectF(1.5, 0.8, 12, 5), QStringLiteral("DATA:"), Body.withSize(9).asBold()));
    day.header.add(computed(QRectF(13.5, 0.8, 40, 5), &entryDate, Format::date(), Body.withSize(9).asBold()));
    day.header.height = 7;
    r.groups = {day};

    const double line2 = 4.6;
    r.detail.add(label(QRectF(0, 0.6, 23, 4), QStringLiteral("CÓD. DO LCTO.:"), Body.asBold()));
    r.detail.add(field(QRectF(23, 0.6, 22, 4), QStringLiteral("ID_LANC"), {}, Body));
    r.detail.add(label(QRectF(48, 0.6, 35, 4), QStringLiteral("TIPO DE LANÇAMENTO:"), Body.asBold()));
    r.detail.add(field(QRectF(83, 0.6, 28, 4), QStringLiteral("TP_LANC"), {}, Body));
    r.detail.add(label(QRectF(116, 0.6, 36, 4), QStringLiteral("VALOR DO LANÇAMENTO:"), Body.asBold()));
    r.detail.add(field(QRectF(152, 0.6, 38, 4), value, Format::money(), Body, Qt::AlignRight));
    // Relies on valueRow returning only TextElements; std::get throws std::bad_variant_access for
    // any other element.
    for (Element& e : valueRow(columns, line2, 3.6, Small)) {
        auto& text = std::get<TextElement>(e);
        text.stretches = true; // long histories and notes wrap instead of being cut
        r.detail.add(text);
    }
    // The separator's top (8.8) is below the declared bottom of the wrapped columns (4.6 + 3.6 =
    // 8.2), so layOutBand moves it down by however much they grew.
    r.detail.add(horizontalLine(line2 + 4.2, 0, width, 0.1));
    r.detail.height = line2 + 4.6;

    r.summary.add(horizontalLine(1, 0, width, 0.4));
    const FontSpec strong = Body.withSize(9).asBold();
    const QList<std::tuple<QString, QString, QString>> totals{
        {QStringLiteral("Entradas/Depósitos:"), QStringLiteral("entradas"), QStringLiteral("valorEntradas")},
        {QStringLiteral("Saídas/Retiradas:"), QStringLiteral("saidas"), QStringLiteral("valorSaidas")},
    };
    // Each line prints a caption, the count, a slash and the summed value.
    for (int i = 0; i < totals.size(); ++i) {
        const auto& [caption, countName, sumName] = totals[i];
        const double y = 2.5 + i * 4.6;
        r.summary.add(label(QRectF(0, y, 36, 4.4), caption, strong));
        r.summary.add(total(QRectF(36, y, 12, 4.4), countName, Format::integer(), strong, Qt::AlignRight));
        r.summary.add(label(QRectF(49, y, 4, 4.4), QStringLiteral("/"), strong));
        r.summary.add(total(QRectF(53, y, 30, 4.4), sumName, Format::money(), strong, Qt::AlignRight));
    }
    r.summary.height = 2.5 + totals.size() * 4.6 + 1;
    return r;
}

} // namespace reports::layouts
