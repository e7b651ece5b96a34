/*
 * Drives the report layouter with small in-memory reports and checks the texts and rectangles it
 * places on each page. groupedReport and groupedRows build a one-group report whose bands print
 * group keys, first and last ITEM and aggregate figures as plain strings, so tests compare texts
 * picked out by prefix through startingWith. pagedReport and numberedRows use a page geometry
 * where exactly five detail bands fit, so page breaks and band positions can be checked by
 * arithmetic against BodyTop and FooterTop. The last tests cover stretching memo text, a band
 * taller than a page and word wrapping by TextMeasure.
 */
#include "report_probe.h"

#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/standard_bands.h"
#include "reports/text_measure.h"

#include <QtTest>

using namespace reports;
using probe::money;

namespace {

// Reads a named aggregate from the scope and prints it with the money format, so the expected
// strings carry comma decimals such as "30,00".
QString moneyText(const Scope& s, const char* aggregate)
{
    return Format::money().apply(s.aggregate(QString::fromLatin1(aggregate)));
}

// Same as moneyText but with the integer format, so counts print as bare digits like "3".
QString countText(const Scope& s, const char* aggregate)
{
    return Format::integer().apply(s.aggregate(QString::fromLatin1(aggregate)));
}

// Builds a 150 × 4 text element at offset y inside its band, whose text is produced by the given
// function of the scope and wrapped in a QVariant.
TextElement line(double y, std::function<QString(const Scope&)> text)
{
    return computed(QRectF(0, y, 150, 4), [text](const Scope& s) { return QVariant(text(s)); });
}

// Groups by GRUPO; TIPO "E" rows are the conditional ones; PGTO repeats on
// every row of a group and is taken once per group.
Report groupedReport()
{
    Report r;
    r.name = QStringLiteral("teste");
    r.pageHeader.add(label(QRectF(0, 0, 100, 5), QStringLiteral("CABEÇALHO")));
    r.pageHeader.height = 6;
    r.columnHeader.add(label(QRectF(0, 0, 100, 4), QStringLiteral("COLUNAS")));
    r.columnHeader.height = 5;
    r.pageFooter = pageNumberFooter(r.page.contentWidth());

    // Only g.e and t.e use this condition. In "condition picks its rows", e is 100,00 + 30,00 =
    // 130,00 while s adds all three rows to 170,00.
    const RowPredicate entrada = columnEquals(QStringLiteral("TIPO"), QStringLiteral("E"));
    // The g.* figures restart with each group and the t.* figures run over the whole report. t.uma
    // adds PGTO once per group, so three rows carrying PGTO 30,00 in one group give 30,00, not
    // 90,00.
    r.aggregates = {
        Aggregate::count(QStringLiteral("g.n")).perGroup(0),
        Aggregate::sum(QStringLiteral("g.s"), QStringLiteral("VALOR")).perGroup(0),
        Aggregate::sum(QStringLiteral("g.e"), QStringLiteral("VALOR")).when(entrada).perGroup(0),
        Aggregate::count(QStringLiteral("t.n")),
        Aggregate::sum(QStringLiteral("t.s"), QStringLiteral("VALOR")),
        Aggregate::sum(QStringLiteral("t.e"), QStringLiteral("VALOR")).when(entrada),
        Aggregate::sum(QStringLiteral("t.uma"), QStringLiteral("PGTO")).oncePerGroup(0),
    };

    Group group;
    // Consecutive rows with equal GRUPO form one group. The tests expect a key that comes back
    // after another key to open a fresh group rather than rejoin the earlier one.
    group.key = columnValue(QStringLiteral("GRUPO"));
    // The header prints the group's first ITEM and the footer its last one, so the scope each band
    // sees must hold the row that opens or closes the group.
    group.header.add(line(0, [](const Scope& s) {
        return QStringLiteral("G %1 prim=%2").arg(s.text(QStringLiteral("GRUPO")), s.text(QStringLiteral("ITEM")));
    }));
    group.header.height = 5;
    group.footer.add(line(0, [](const Scope& s) {
        return QStringLiteral("F %1 últ=%2: n=%3 s=%4 e=%5")
            .arg(s.text(QStringLiteral("GRUPO")), s.text(QStringLiteral("ITEM")), countText(s, "g.n"),
                 moneyText(s, "g.s"), moneyText(s, "g.e"));
    }));
    group.footer.height = 5;
    r.groups = {group};

    // The test expects t.n here to equal the row's own ITEM, so the running count already includes
    // the current row.
    r.detail.add(line(0, [](const Scope& s) {
        return QStringLiteral("item %1 #%2").arg(s.text(QStringLiteral("ITEM")), countText(s, "t.n"));
    }));
    r.detail.height = 5;
    r.summary.add(line(0, [](const Scope& s) {
        return QStringLiteral("T: n=%1 s=%2 e=%3 uma=%4")
            .arg(countText(s, "t.n"), moneyText(s, "t.s"), moneyText(s, "t.e"), moneyText(s, "t.uma"));
    }));
    r.summary.height = 5;
    return r;
}

// "grupo|tipo|valor|pgto" per row; ITEM numbers the rows from 1.
MemoryRows groupedRows(const QStringList& caseTexts)
{
    MemoryRows rows;
    int item = 0;
    for (const QString& caseText : caseTexts) {
        // Each case text must have all four '|'-separated fields, because f[0] to f[3] are indexed
        // directly.
        const QStringList f = caseText.split(QLatin1Char('|'));
        rows.append({{QStringLiteral("GRUPO"), f[0]},
                     {QStringLiteral("TIPO"), f[1]},
                     {QStringLiteral("VALOR"), money(f[2].toUtf8().constData())},
                     {QStringLiteral("PGTO"), money(f[3].toUtf8().constData())},
                     {QStringLiteral("ITEM"), ++item}});
    }
    return rows;
}

// Collects, page by page in order, every text starting with prefix. The prefixes "G ", "F ", "T: "
// and "item " are distinct, so each band kind can be picked out on its own.
QStringList startingWith(const LaidOutDocument& doc, const QString& prefix)
{
    QStringList out;
    for (const LaidOutPage& page : doc.pages) {
        for (const QString& t : probe::texts(page)) {
            if (t.startsWith(prefix))
                out.append(t);
        }
    }
    return out;
}

// A 100 × 100 mm page with 10 mm margins and 10 mm header, column header and
// footer: exactly five 10 mm detail bands fit on a page.
Report pagedReport()
{
    Report r;
    r.name = QStringLiteral("paginas");
    // The body runs from 30 (10 margin + 10 header + 10 column header) down to 80 (100 − 10 margin
    // − 10 footer). That leaves 50 mm, which holds five 10 mm detail bands.
    r.page = PageSetup::custom({100, 100}, QMarginsF(10, 10, 10, 10));
    r.pageHeader.add(label(QRectF(0, 0, 80, 5), QStringLiteral("CABEÇALHO")));
    r.pageHeader.height = 10;
    r.columnHeader.add(label(QRectF(0, 0, 80, 5), QStringLiteral("COLUNAS")));
    r.columnHeader.height = 10;
    // The page-of-pages text sits 5 mm into the footer, so the tests look for it at FooterTop + 5
    // = 85. It uses both the current page number and the page count from the scope.
    r.pageFooter.add(computed(QRectF(0, 5, 80, 5),
                              [](const Scope& s) { return QVariant(pageOfPages(s.pageNumber(), s.pageCount())); }));
    r.pageFooter.height = 10;
    // Each detail band has two lines: the row number at 0 and "fim N" at 6. The paging test checks
    // that both land on the same page.
    r.detail.add(computed(QRectF(0, 0, 80, 4), [](const Scope& s) { return QVariant(s.text(QStringLiteral("N"))); }));
    r.detail.add(computed(QRectF(0, 6, 80, 4), [](const Scope& s) {
        return QVariant(QStringLiteral("fim ") + s.text(QStringLiteral("N")));
    }));
    r.detail.height = 10;
    return r;
}

// When text is empty each row holds its own number "1", "2", …; otherwise every row holds the same
// text.
MemoryRows numberedRows(int count, const QString& column = QStringLiteral("N"), const QString& text = {})
{
    MemoryRows rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{column, text.isEmpty() ? QVariant(QString::number(i)) : QVariant(text)}});
    return rows;
}

const double BodyTop = 30;   // margin + page header + column header
const double FooterTop = 80; // paper - margin - footer

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsAndAggregates_data();
    void groupsAndAggregates();
    void emptyReportPrintsHeadersAndZeroTotals();
    void pagesRepeatHeadersAndKnowTheirCount_data();
    void pagesRepeatHeadersAndKnowTheirCount();
    void stretchingTextGrowsItsBand();
    void bandTallerThanAPageIsCutBetweenLines();
    void wrapBreaksOnlyBetweenWords_data();
    void wrapBreaksOnlyBetweenWords();
};

// Each case gives rows as "grupo|tipo|valor|pgto", followed by the exact group headers, group
// footers and summary expected, in order.
void TestReportEngine::groupsAndAggregates_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("footers");
    QTest::addColumn<QString>("summary");

    QTest::newRow("one group, payment taken once")
        << QStringList{"A|E|10,00|30,00", "A|E|10,00|30,00", "A|E|10,00|30,00"} << QStringList{"G A prim=1"}
        << QStringList{"F A últ=3: n=3 s=30,00 e=30,00"} << "T: n=3 s=30,00 e=30,00 uma=30,00";
    QTest::newRow("condition picks its rows")
        << QStringList{"A|E|100,00|0,00", "A|E|30,00|0,00", "A|S|40,00|0,00"} << QStringList{"G A prim=1"}
        << QStringList{"F A últ=3: n=3 s=170,00 e=130,00"} << "T: n=3 s=170,00 e=130,00 uma=0,00";
    // In group A, s = 10,00 + 5,00 = 15,00 and e = 10,00, since only one row is E. Group B
    // restarts at n=1. The report totals run on: s = 17,50, e = 12,50, and uma = 25,00 + 7,50 =
    // 32,50.
    QTest::newRow("group figures restart, report figures run on")
        << QStringList{"A|E|10,00|25,00", "A|S|5,00|25,00", "B|E|2,50|7,50"} << QStringList{"G A prim=1", "G B prim=3"}
        << QStringList{"F A últ=2: n=2 s=15,00 e=10,00", "F B últ=3: n=1 s=2,50 e=2,50"}
        << "T: n=3 s=17,50 e=12,50 uma=32,50";
    QTest::newRow("a key coming back opens a new group")
        << QStringList{"A|E|1,00|1,00", "B|E|2,00|2,00", "A|E|4,00|4,00"}
        << QStringList{"G A prim=1", "G B prim=2", "G A prim=3"}
        << QStringList{"F A últ=1: n=1 s=1,00 e=1,00", "F B últ=2: n=1 s=2,00 e=2,00", "F A últ=3: n=1 s=4,00 e=4,00"}
        << "T: n=3 s=7,00 e=7,00 uma=7,00";
    QTest::newRow("no row meets the condition")
        << QStringList{"A|S|40,00|0,00"} << QStringList{"G A prim=1"} << QStringList{"F A últ=1: n=1 s=40,00 e=0,00"}
        << "T: n=1 s=40,00 e=0,00 uma=0,00";
}

void TestReportEngine::groupsAndAggregates()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, footers);
    QFETCH(QString, summary);

    // ReportInputs{} is empty because these bands read only row columns and aggregates.
    const LaidOutDocument doc = layOutReport(groupedReport(), groupedRows(rows), ReportInputs{});
    QCOMPARE(startingWith(doc, QStringLiteral("G ")), headers);
    QCOMPARE(startingWith(doc, QStringLiteral("F ")), footers);
    QCOMPARE(startingWith(doc, QStringLiteral("T: ")), QStringList{summary});

    // Detail bands see the running count, in the rows' order.
    QStringList details;
    // Row i has ITEM i and, counting itself, t.n = i. This gives "item 1 #1", "item 2 #2" and so
    // on.
    for (int i = 1; i <= rows.size(); ++i)
        details.append(QStringLiteral("item %1 #%1").arg(i));
    QCOMPARE(startingWith(doc, QStringLiteral("item ")), details);
}

void TestReportEngine::emptyReportPrintsHeadersAndZeroTotals()
{
    // With no rows, the test expects a single page with both headers, a zero summary and "Página 1
    // de 1". No group header or footer appears, since no group opens.
    const LaidOutDocument doc = layOutReport(groupedReport(), MemoryRows(), ReportInputs{});
    QCOMPARE(doc.pages.size(), 1);
    const QStringList texts = probe::texts(doc.pages[0]);
    QVERIFY(texts.contains(QStringLiteral("CABEÇALHO")));
    QVERIFY(texts.contains(QStringLiteral("COLUNAS")));
    QVERIFY(texts.contains(QStringLiteral("T: n=0 s=0,00 e=0,00 uma=0,00")));
    QVERIFY(texts.contains(QStringLiteral("Página 1 de 1")));
    QVERIFY(startingWith(doc, QStringLiteral("G ")).isEmpty());
    QVERIFY(startingWith(doc, QStringLiteral("F ")).isEmpty());
}

void TestReportEngine::pagesRepeatHeadersAndKnowTheirCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");

    // Five bands fit in the 50 mm body, so 6 rows split 5 + 1 and 11 rows split 5 + 5 + 1. Zero
    // rows still give one page with no bands.
    QTest::newRow("no rows") << 0 << QList<int>{0};
    QTest::newRow("one row") << 1 << QList<int>{1};
    QTest::newRow("a page exactly full") << 5 << QList<int>{5};
    QTest::newRow("one over") << 6 << QList<int>{5, 1};
    QTest::newRow("two pages exactly") << 10 << QList<int>{5, 5};
    QTest::newRow("three pages") << 11 << QList<int>{5, 5, 1};
}

void TestReportEngine::pagesRepeatHeadersAndKnowTheirCount()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);

    const LaidOutDocument doc = layOutReport(pagedReport(), numberedRows(rows), ReportInputs{});
    QCOMPARE(doc.pages.size(), rowsPerPage.size());
    // next is the row number expected next across all pages, so rows must appear in order with
    // none lost or repeated. It ends at rows + 1.
    int next = 1;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const LaidOutPage& page = doc.pages[p];
        // On every page the page header sits at the 10 mm top margin and the column header 10 mm
        // below it.
        QCOMPARE(probe::findText(page, QStringLiteral("CABEÇALHO"))->rect.top(), 10.0);
        QCOMPARE(probe::findText(page, QStringLiteral("COLUNAS"))->rect.top(), 20.0);
        const auto footer = probe::findText(page, pageOfPages(p + 1, static_cast<int>(doc.pages.size())));
        QVERIFY2(footer, qPrintable(probe::texts(page).join(QLatin1Char('|'))));
        QCOMPARE(footer->rect.top(), FooterTop + 5);

        int onPage = 0;
        for (const TextItem& t : probe::textItems(page)) {
            bool isNumber = false;
            // Only the row-number texts parse as integers; headers, the footer and the "fim N"
            // texts are skipped.
            t.text.toInt(&isNumber);
            if (!isNumber)
                continue;
            QCOMPARE(t.text, QString::number(next));
            // The k-th band on a page starts at 30 + 10k, so the third band (k = 2) starts at 50.
            QCOMPARE(t.rect.top(), BodyTop + onPage * 10);
            // A band that does not fit moves whole: its last line is on the same page.
            QVERIFY(probe::findText(page, QStringLiteral("fim ") + t.text));
            ++next;
            ++onPage;
        }
        QCOMPARE(onPage, rowsPerPage[p]);
    }
    QCOMPARE(next, rows + 1);
}

void TestReportEngine::stretchingTextGrowsItsBand()
{
    Report r;
    r.name = QStringLiteral("memo");
    // The memo is 40 mm wide. ABAIXO sits under it and AO LADO beside it at x 50, so the test can
    // tell what growth moves.
    r.detail.add(memo(QRectF(0, 0, 40, 4), QStringLiteral("TEXTO")));
    r.detail.add(label(QRectF(0, 4, 40, 4), QStringLiteral("ABAIXO")));
    r.detail.add(label(QRectF(50, 0, 40, 4), QStringLiteral("AO LADO")));
    r.detail.height = 8;
    const QString words = QStringLiteral("o histórico deste lançamento é longo e descreve o pagamento de um fornecedor "
                                         "de hortifruti com nota fiscal e desconto combinado");
    MemoryRows rows{{{QStringLiteral("TEXTO"), words}}, {{QStringLiteral("TEXTO"), QStringLiteral("curto")}}};

    const LaidOutDocument doc = layOutReport(r, rows, ReportInputs{});
    const QList<TextItem> items = probe::textItems(doc.pages[0]);
    const TextMeasure measure;
    QList<TextItem> memoLines;
    // Memo lines are the items at the left margin, other than ABAIXO and the second row's one-word
    // memo "curto".
    for (const TextItem& t : items) {
        if (t.rect.left() == r.page.margins.left() && t.text != QStringLiteral("ABAIXO") &&
            t.text != QStringLiteral("curto"))
            memoLines.append(t);
    }
    QVERIFY(memoLines.size() > 2);
    QStringList joined;
    for (const TextItem& t : memoLines) {
        // Each wrapped line must fit 40 mm. Joining the lines with single spaces must rebuild the
        // text exactly, so breaks fall only at spaces and nothing else is dropped.
        QVERIFY2(measure.width(t.font, t.text) <= 40.0, qPrintable(t.text));
        joined.append(t.text);
    }
    QCOMPARE(joined.join(QLatin1Char(' ')), words);

    const double top = r.page.margins.top();
    const double grownBottom = memoLines.last().rect.bottom();
    // AO LADO keeps its original top: growth pushes down only what lies under the memo.
    QCOMPARE(probe::findText(doc.pages[0], QStringLiteral("AO LADO"))->rect.top(), top);
    const QList<TextItem> below = [&] {
        QList<TextItem> out;
        for (const TextItem& t : items) {
            if (t.text == QStringLiteral("ABAIXO"))
                out.append(t);
        }
        return out;
    }();
    QCOMPARE(below.size(), 2);
    // ABAIXO moves down by exactly the memo's growth and starts at the last memo line's bottom.
    QCOMPARE(below[0].rect.top(), grownBottom);
    // The next row starts under the grown band.
    QCOMPARE(probe::findText(doc.pages[0], QStringLiteral("curto"))->rect.top(), below[0].rect.bottom());
}

void TestReportEngine::bandTallerThanAPageIsCutBetweenLines()
{
    Report r = pagedReport();
    // A fresh detail band holding only a zero-height memo, so its size comes entirely from the 40
    // lines of text.
    r.detail = Band{};
    r.detail.add(memo(QRectF(0, 0, 80, 0), QStringLiteral("TEXTO")));
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines.append(QStringLiteral("linha %1").arg(i));
    const LaidOutDocument doc =
        layOutReport(r, MemoryRows{{{QStringLiteral("TEXTO"), lines.join(QLatin1Char('\n'))}}}, ReportInputs{});
    QVERIFY(doc.pages.size() > 2);
    QStringList printed;
    for (const LaidOutPage& page : doc.pages) {
        bool first = true;
        for (const TextItem& t : probe::textItems(page)) {
            if (!t.text.startsWith(QStringLiteral("linha ")))
                continue;
            // On each page the first line resumes at the body top (30), and no line may cross into
            // the footer at 80; 1e-6 absorbs rounding.
            if (first)
                QCOMPARE(t.rect.top(), BodyTop);
            first = false;
            QVERIFY2(t.rect.bottom() <= FooterTop + 1e-6, qPrintable(t.text));
            printed.append(t.text);
        }
    }
    // All 40 lines must appear in order, with none lost or repeated at the page cuts.
    QCOMPARE(printed, lines);
}

void TestReportEngine::wrapBreaksOnlyBetweenWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits, leading spaces kept") << "  abc" << 10 << QStringList{"  abc"};
    QTest::newRow("spaces inside a line kept")
        << "Total....:     1.234,56" << 30 << QStringList{"Total....:     1.234,56"};
    QTest::newRow("breaks at the last space that fits") << "aaaa bbbb cccc" << 10 << QStringList{"aaaa bbbb", "cccc"};
    QTest::newRow("a long word stands alone")
        << "a bbbbbbbbbbbbbbb c" << 10 << QStringList{"a", "bbbbbbbbbbbbbbb", "c"};
    // CRLF and LF both end a line, and the empty line between them is kept as an empty entry.
    QTest::newRow("line breaks kept") << "ab\r\ncd\n\nef" << 10 << QStringList{"ab", "cd", "", "ef"};
}

void TestReportEngine::wrapBreaksOnlyBetweenWords()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(QStringList, lines);

    const TextMeasure measure;
    const FontSpec mono{Typeface::Mono, 8};
    // The width of exactly `columns` monospace characters, plus 0.01 so rounding cannot push a
    // line of that length over. At 10 columns, "aaaa bbbb" (9 characters) fits, but adding " cccc"
    // (14) does not.
    const double width = measure.width(mono, QString(columns, QLatin1Char('x'))) + 0.01;
    QCOMPARE(measure.wrap(mono, text, width), lines);
}

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
