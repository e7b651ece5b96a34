/*
 * Lays out each report layout (cash entries, sales, sale note, price labels and the non-fiscal
 * receipt) with in-memory rows and fixed inputs, then checks the placed texts, barcodes and
 * images. inputs supplies the sample company and a fixed print time, so the header timestamp is
 * predictable. The row builders supply the column names each layout reads. lineThrough, barcodes
 * and contains turn a laid-out page into ordered text lists and geometric checks. Most tests
 * compare whole lines of text, which pins both the values and their left-to-right order.
 */
#include "report_probe.h"

#include "reports/layouts/cash_entries_report.h"
#include "reports/layouts/non_fiscal_receipt.h"
#include "reports/layouts/price_labels.h"
#include "reports/layouts/sale_note_report.h"
#include "reports/layouts/sales_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/standard_bands.h"

#include <QtTest>

using namespace reports;
using probe::money;
using probe::quantity;
using probe::saleItem;

namespace {

// withLogo selects a sample company with or without a logo. companyHeader expects an image item
// exactly when it is set.
ReportInputs inputs(bool withLogo = true)
{
    ReportInputs in;
    in.company = probe::sampleCompany(withLogo);
    // A fixed print time, so the header timestamp reads 17/05/2024 14:32:05 in every run.
    in.printedAt = QDateTime(QDate(2024, 5, 17), QTime(14, 32, 5));
    return in;
}

// Sale 1001: three items of 10,00 paid in cash (30,00 on every item row);
// sale 1002: one card item of 20,00.
MemoryRows twoSales()
{
    MemoryRows rows;
    rows.append(saleItem(1001, "7891000100103", "ARROZ 5KG", "1", "10,00", "10,00", "30,00", "0"));
    rows.append(saleItem(1001, "7891000055120", "FEIJAO 1KG", "1", "10,00", "10,00", "30,00", "0"));
    rows.append(saleItem(1001, "7891000099999", "SAL 1KG", "1", "10,00", "10,00", "30,00", "0"));
    rows.append(saleItem(1002, "7894900011517", "REFRIGERANTE 2L", "1", "20,00", "20,00", "0", "20,00"));
    return rows;
}

// "dd/MM|Entrada|100,00" per cash entry.
MemoryRows cashEntries(const QStringList& caseTexts)
{
    MemoryRows rows;
    int code = 500;
    for (const QString& caseText : caseTexts) {
        const QStringList f = caseText.split(QLatin1Char('|'));
        // Because code is pre-incremented, codes start at 501, and NRDOC repeats the code as text,
        // which cashEntryLines expects to see as "NF  501". The "dd/MM" field gets "/2024"
        // appended before it is parsed.
        rows.append(
            {{QStringLiteral("CODLANC"), ++code},
             {QStringLiteral("TPLANC"), f[1]},
             {QStringLiteral("VLLANC"), money(f[2].toUtf8().constData())},
             {QStringLiteral("DESCRLANC"), QStringLiteral("Suprimento")},
             {QStringLiteral("TPDOC"), QStringLiteral("NF")},
             {QStringLiteral("NRDOC"), QString::number(code)},
             {QStringLiteral("DTCAD"), QDate::fromString(f[0] + QStringLiteral("/2024"), QStringLiteral("dd/MM/yyyy"))},
             {QStringLiteral("HRCAD"), QTime(9, 30, 0)},
             {QStringLiteral("USUARIO"), QStringLiteral("MARIA")},
             {QStringLiteral("NM_CADCAIXAS"), QStringLiteral("CAIXA 01")}});
    }
    return rows;
}

// Every product costs 1234,5 and gets reference R<i>. Its barcode is 78910001 followed by 10000 +
// i, so the first product gets 7891000110001; labelSheets checks this on each label.
MemoryRows products(int count)
{
    MemoryRows rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{QStringLiteral("NMPROD"), QStringLiteral("PRODUTO %1").arg(i)},
                     {QStringLiteral("VLVENDA"), money("1234,5")},
                     {QStringLiteral("REFERENCIA"), QStringLiteral("R%1").arg(i)},
                     {QStringLiteral("CODBARRAS"), QStringLiteral("78910001%1").arg(10000 + i)}});
    return rows;
}

// Containment includes the edges and allows 1e-6 mm, so rounding in the layout does not fail a
// rectangle that shares an edge.
bool contains(const QRectF& outer, const QRectF& inner)
{
    const double e = 1e-6;
    return inner.left() >= outer.left() - e && inner.right() <= outer.right() + e && inner.top() >= outer.top() - e &&
           inner.bottom() <= outer.bottom() + e;
}

QList<BarcodeItem> barcodes(const LaidOutPage& page)
{
    QList<BarcodeItem> out;
    for (const PageItem& item : page.items) {
        // Keeps only the barcode alternatives of the page's variant items, in page order.
        if (const auto* b = std::get_if<BarcodeItem>(&item))
            out.append(*b);
    }
    return out;
}

// The texts of one line, found through one of them, left to right.
QStringList lineThrough(const LaidOutPage& page, const QString& text)
{
    // A missing anchor yields an empty list, which then fails the caller's comparison.
    const auto anchor = probe::findText(page, text);
    if (!anchor)
        return {};
    QList<TextItem> line;
    for (const TextItem& t : probe::textItems(page)) {
        // Texts count as the same line when their vertical centre is within 1 mm of the anchor's.
        // Empty texts are dropped, so blank cells do not enter the list.
        if (std::abs(t.rect.center().y() - anchor->rect.center().y()) < 1.0 && !t.text.isEmpty())
            line.append(t);
    }
    // Sorting by left edge gives reading order, whatever order the items were placed in.
    std::sort(line.begin(), line.end(),
              [](const TextItem& a, const TextItem& b) { return a.rect.left() < b.rect.left(); });
    QStringList out;
    for (const TextItem& t : line)
        out.append(t.text);
    return out;
}

} // namespace

class TestReportLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void companyHeader_data();
    void companyHeader();
    void callerFilterLineUnderTheTitle();
    void salesReportCountsEachSalePaymentOnce();
    void cashEntriesTotalsByDayAndReport_data();
    void cashEntriesTotalsByDayAndReport();
    void cashEntryLines();
    void labelSheets_data();
    void labelSheets();
    void saleNote();
    void nonFiscalReceiptKeepsTheTextAsItIs();
};

// Each row pairs a layout with a caller title, the heading expected on the page and whether the
// company has a logo. An empty caller title expects the layout's own heading.
void TestReportLayouts::companyHeader_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("callerTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("withLogo");

    QTest::newRow("cash entries") << layouts::cashEntriesReport() << QString() << "RELATÓRIO DE LANÇAMENTOS DO CAIXA"
                                  << true;
    QTest::newRow("sales") << layouts::salesReport() << QString() << "RELATÓRIO DE VENDAS" << true;
    QTest::newRow("sale note") << layouts::saleNoteReport() << QString() << "NOTA DE VENDA" << true;
    QTest::newRow("title set by the caller, no logo")
        << layouts::cashEntriesReport() << "RELATÓRIO DE PRODUTOS COM ESTOQUE ABAIXO DO MÍNIMO"
        << "RELATÓRIO DE PRODUTOS COM ESTOQUE ABAIXO DO MÍNIMO" << false;
}

void TestReportLayouts::companyHeader()
{
    QFETCH(Report, report);
    QFETCH(QString, callerTitle);
    QFETCH(QString, title);
    QFETCH(bool, withLogo);

    ReportInputs in = inputs(withLogo);
    in.title = callerTitle;
    // No rows are passed, so only the page header is under test.
    const LaidOutDocument doc = layOutReport(report, MemoryRows(), in);
    const LaidOutPage& page = doc.pages.first();
    const double left = report.page.margins.left();
    // right is the content's right edge: paper width minus the right margin.
    const double right = report.page.paperSize().width() - report.page.margins.right();

    // The company lines, expected in this order, each below the previous one and starting in the
    // left half of the content width.
    const QStringList block{
        QStringLiteral("Mercadinho Boa Vista"),
        QStringLiteral("Boa Vista Comércio de Alimentos Ltda"),
        QStringLiteral("CNPJ: 12345678000195"),
        QStringLiteral("I.E.:123.456.789.110"),
        QStringLiteral("Rua das Flores, 123 - Campinas-SP CEP: 13010-000"),
        QStringLiteral("Tel: (19) 3232-1234 Fax: (19) 3232-1235"),
    };
    double previousTop = -1;
    for (const QString& text : block) {
        const auto item = probe::findText(page, text);
        QVERIFY2(item, qPrintable(text));
        QVERIFY(item->rect.top() > previousTop); // one under the other, in this order
        QVERIFY(item->rect.left() < left + (right - left) / 2);
        previousTop = item->rect.top();
    }
    QVERIFY(probe::findText(page, block.first())->font.bold);
    QVERIFY(!probe::findText(page, block[1])->font.bold);

    // Both texts must end exactly at the right content edge and be right-aligned.
    for (const QString& text : {QStringLiteral("17/05/2024 14:32:05"), QStringLiteral("Balcora")}) {
        const auto item = probe::findText(page, text);
        QVERIFY2(item, qPrintable(text));
        QCOMPARE(item->rect.right(), right);
        QVERIFY(item->alignment & Qt::AlignRight);
    }
    // The heading spans the whole content width, bold and centred, below the last company line.
    const auto heading = probe::findText(page, title);
    QVERIFY(heading);
    QVERIFY(heading->font.bold);
    QVERIFY(heading->alignment & Qt::AlignHCenter);
    QCOMPARE(heading->rect.left(), left);
    QCOMPARE(heading->rect.right(), right);
    QVERIFY(heading->rect.top() > previousTop);

    // An image item must appear on the page exactly when the company has a logo.
    const bool hasImage = std::any_of(page.items.begin(), page.items.end(),
                                      [](const PageItem& i) { return std::holds_alternative<ImageItem>(i); });
    QCOMPARE(hasImage, withLogo);
}

void TestReportLayouts::callerFilterLineUnderTheTitle()
{
    Report report;
    report.title = QStringLiteral("RELATÓRIO DE PRODUTOS VENDIDOS");
    // The header is built with FILTRO, and in.parameters maps FILTRO to "TURNO: 42"; the test
    // expects that value printed under the title.
    report.pageHeader = companyPageHeader(report.page.contentWidth(), {{}, QStringLiteral("FILTRO")});
    ReportInputs in = inputs();
    in.parameters.insert(QStringLiteral("FILTRO"), QStringLiteral("TURNO: 42"));

    const LaidOutDocument doc = layOutReport(report, MemoryRows(), in);
    const auto title = probe::findText(doc.pages[0], report.title);
    const auto filter = probe::findText(doc.pages[0], QStringLiteral("TURNO: 42"));
    QVERIFY(title);
    QVERIFY(filter);
    // The filter line starts exactly at the title's bottom, with no gap, and is centred.
    QCOMPARE(filter->rect.top(), title->rect.bottom());
    QVERIFY(filter->alignment & Qt::AlignHCenter);
}

void TestReportLayouts::salesReportCountsEachSalePaymentOnce()
{
    const LaidOutDocument doc = layOutReport(layouts::salesReport(), twoSales(), inputs());
    // 297 × 210, i.e. A4 in landscape.
    QCOMPARE(doc.page.paperSize(), QSizeF(297, 210));
    QCOMPARE(doc.pages.size(), 1);
    const LaidOutPage& page = doc.pages[0];

    QCOMPARE(probe::linesAfter(doc, QStringLiteral("Nº DA VENDA:")),
             (QStringList{"1001 DATA: 17/05/2024 FORMA DE PGTO: Dinheiro VENDEDOR: JOAO",
                          "1002 DATA: 17/05/2024 FORMA DE PGTO: Cartão VENDEDOR: JOAO"}));
    // Sale totals count each payment once. Sale 1001 totals 30,00 even though all three of its
    // rows carry 30,00, and sale 1002 totals 20,00.
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("TOTAL GERAL DA VENDA:")), (QStringList{"30,00", "20,00"}));
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("TOTAL DE ITENS:")),
             (QStringList{"3 PGTO. DINHEIRO 30,00 PGTO. A PRAZO 0,00 PGTO. CARTÃO 0,00 TOTAL GERAL DA VENDA: 30,00",
                          "1 PGTO. DINHEIRO 0,00 PGTO. A PRAZO 0,00 PGTO. CARTÃO 20,00 TOTAL GERAL DA VENDA: 20,00"}));
    // The full item line in column order. Quantity prints three decimals and percentages end in "
    // %".
    QCOMPARE(lineThrough(page, QStringLiteral("FEIJAO 1KG")),
             (QStringList{"7891000055120", "FEIJAO 1KG", "1,000", "UN", "10,00", "10,00", "0,00 %", "0,00", "0,00 %",
                          "0,00", "10,00", "10:15:00"}));

    // The grand total is 30,00 + 20,00 = 50,00. Summing the cash payment per row would instead
    // give 90,00 + 20,00 = 110,00.
    QCOMPARE(probe::valueAfter(page, QStringLiteral("TOTAL:")), QStringLiteral("50,00"));
    QCOMPARE(probe::valueAfter(page, QStringLiteral("TOTAL PGTO DINHEIRO")), QStringLiteral("30,00"));
    QCOMPARE(probe::valueAfter(page, QStringLiteral("TOTAL PGTO À PRAZO")), QStringLiteral("0,00"));
    QCOMPARE(probe::valueAfter(page, QStringLiteral("TOTAL PGTO CARTÃO")), QStringLiteral("20,00"));
}

void TestReportLayouts::cashEntriesTotalsByDayAndReport_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QStringList>("dayFigures"); // after "LANÇAMENTOS:"
    QTest::addColumn<QStringList>("totals");     // after the three report captions

    // Each entry is "dd/MM|type|value". Day figures read the entry count, then the ENTRADAS count
    // and sum, then the SAÍDAS count and sum.
    QTest::newRow("one day") << QStringList{"14/05|Entrada|100,00", "14/05|Entrada|30,00", "14/05|Saída|40,00"}
                             << QStringList{"14/05/2024"} << QStringList{"3 ENTRADAS: 2 130,00 SAÍDAS: 1 40,00"}
                             << QStringList{"3", "2 130,00", "1 40,00"};
    // On 14/05 there is one Entrada of 100,00 and one Saída of 40,00. On 15/05 the Entradas are
    // 30,00 + 5,50 = 35,50 with no Saída. The report totals are therefore 4 entries, 3 Entradas
    // totalling 135,50 and 1 Saída of 40,00.
    QTest::newRow("each day covers itself only")
        << QStringList{"14/05|Entrada|100,00", "14/05|Saída|40,00", "15/05|Entrada|30,00", "15/05|Entrada|5,50"}
        << QStringList{"14/05/2024", "15/05/2024"}
        << QStringList{"2 ENTRADAS: 1 100,00 SAÍDAS: 1 40,00", "2 ENTRADAS: 2 35,50 SAÍDAS: 0 0,00"}
        << QStringList{"4", "3 135,50", "1 40,00"};
    QTest::newRow("exits only") << QStringList{"16/05|Saída|12,00"} << QStringList{"16/05/2024"}
                                << QStringList{"1 ENTRADAS: 0 0,00 SAÍDAS: 1 12,00"}
                                << QStringList{"1", "0 0,00", "1 12,00"};
}

void TestReportLayouts::cashEntriesTotalsByDayAndReport()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, days);
    QFETCH(QStringList, dayFigures);
    QFETCH(QStringList, totals);

    const LaidOutDocument doc = layOutReport(layouts::cashEntriesReport(), cashEntries(entries), inputs());
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("DATA:")), days);
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("LANÇAMENTOS:")), dayFigures);
    // value(0) yields an empty string when a caption is missing, so the comparison fails instead
    // of indexing past the end.
    const QStringList reportTotals{
        probe::linesAfter(doc, QStringLiteral("TOTAL DE LANÇAMENTOS:")).value(0),
        probe::linesAfter(doc, QStringLiteral("TOTAL DE ENTRADAS:")).value(0),
        probe::linesAfter(doc, QStringLiteral("TOTAL DE SAÍDAS:")).value(0),
    };
    QCOMPARE(reportTotals, totals);
}

void TestReportLayouts::cashEntryLines()
{
    // One Entrada of 1234,5, so the value must print with a thousands group as 1.234,50.
    MemoryRows rows = cashEntries({QStringLiteral("14/05|Entrada|1234,5")});
    const LaidOutDocument doc = layOutReport(layouts::cashEntriesReport(), rows, inputs());
    const LaidOutPage& page = doc.pages[0];
    // Left to right after the code caption: the code 501, then the type caption and its value,
    // then the value caption and its value.
    QCOMPARE(probe::rightOf(page, QStringLiteral("CÓD. DO LCTO.:")),
             (QStringList{"501", "TIPO DE LANÇAMENTO:", "Entrada", "VALOR DO LANÇAMENTO:", "1.234,50"}));
    QCOMPARE(lineThrough(page, QStringLiteral("Suprimento")),
             (QStringList{"Suprimento", "NF  501", "14/05/2024", "09:30:00", "MARIA", "CAIXA 01"}));
    // The captions of that line head the page (above the day), each over its column.
    const double lineTop = probe::findText(page, QStringLiteral("Suprimento"))->rect.top();
    // Each caption must share its left edge with its value on the entry line, and must end above
    // the day's DATA: caption.
    for (const auto& [caption, value] :
         QList<std::pair<QString, QString>>{{QStringLiteral("HISTÓRICO"), QStringLiteral("Suprimento")},
                                            {QStringLiteral("DOCUMENTO"), QStringLiteral("NF  501")},
                                            {QStringLiteral("DATA DO LCTO"), QStringLiteral("14/05/2024")},
                                            {QStringLiteral("CAIXA"), QStringLiteral("CAIXA 01")}}) {
        const auto head = probe::findText(page, caption);
        QVERIFY2(head, qPrintable(caption));
        const QList<TextItem> items = probe::textItems(page);
        const auto cell = std::find_if(items.begin(), items.end(),
                                       [&](const TextItem& t) { return t.text == value && t.rect.top() == lineTop; });
        QVERIFY2(cell != items.end(), qPrintable(value));
        QCOMPARE(head->rect.left(), cell->rect.left());
        QVERIFY(head->rect.bottom() <= probe::findText(page, QStringLiteral("DATA:"))->rect.top());
    }
}

void TestReportLayouts::labelSheets_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("perPage");
    QTest::addColumn<QList<double>>("columnEdges");
    QTest::addColumn<double>("topMargin");
    QTest::addColumn<QSizeF>("labelSize");
    QTest::addColumn<double>("barcodeHeight");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("codeOnCnpjLine");

    // On A4 there are three 65,2 mm columns starting at 7,2. Nine rows of 30,956 fit, since 9 + 9
    // × 30,956 = 287,604 ≤ 297 − 9. That gives 27 labels per sheet, so the 28th goes to a second
    // sheet.
    QTest::newRow("A4, 28 products") << layouts::priceLabelsA4() << 28 << QList<int>{27, 1}
                                     << QList<double>{7.2, 72.4, 137.6} << 9.0 << QSizeF(65.2, 30.956) << 10.8
                                     << QSizeF(210, 297) << false;
    // On Letter, ten rows of 25,4 fit, since 10 + 10 × 25,4 = 264 ≤ 279,4 − 10, giving 30 labels
    // per sheet. On this sheet the product code shares the CNPJ line.
    QTest::newRow("Letter, 31 products") << layouts::priceLabelsLetter() << 31 << QList<int>{30, 1}
                                         << QList<double>{5, 73.666, 142.332} << 10.0 << QSizeF(68.666, 25.4) << 6.6
                                         << QSizeF(215.9, 279.4) << true;
    // Two labels fill only the first two cells of the first row.
    QTest::newRow("A4, a first row of two")
        << layouts::priceLabelsA4() << 2 << QList<int>{2} << QList<double>{7.2, 72.4, 137.6} << 9.0
        << QSizeF(65.2, 30.956) << 10.8 << QSizeF(210, 297) << false;
}

void TestReportLayouts::labelSheets()
{
    QFETCH(Report, report);
    QFETCH(int, count);
    QFETCH(QList<int>, perPage);
    QFETCH(QList<double>, columnEdges);
    QFETCH(double, topMargin);
    QFETCH(QSizeF, labelSize);
    QFETCH(double, barcodeHeight);
    QFETCH(QSizeF, paper);
    QFETCH(bool, codeOnCnpjLine);

    const LaidOutDocument doc = layOutReport(report, products(count), inputs());
    QCOMPARE(doc.page.paperSize(), paper);
    QCOMPARE(doc.pages.size(), perPage.size());

    int product = 1;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const LaidOutPage& page = doc.pages[p];
        const QList<BarcodeItem> codes = barcodes(page);
        QCOMPARE(codes.size(), perPage[p]);
        for (int k = 0; k < perPage[p]; ++k, ++product) {
            // Left to right, then downward; each page starts again at the top left.
            const QRectF cell(columnEdges[k % 3], topMargin + (k / 3) * labelSize.height(), labelSize.width(),
                              labelSize.height());
            // Each cell must end above the bottom margin, which equals the top margin here.
            QVERIFY(cell.bottom() <= paper.height() - topMargin + 1e-6);
            const auto name = probe::findText(page, QStringLiteral("PRODUTO %1").arg(product));
            QVERIFY(name);
            QVERIFY2(contains(cell, name->rect), qPrintable(name->text));
            const BarcodeItem& code = codes[k];
            // The k-th barcode on the page must encode the k-th product placed there, so barcodes
            // come in label order.
            QCOMPARE(code.data, QStringLiteral("78910001%1").arg(10000 + product));
            QVERIFY(contains(cell, code.rect));
            QCOMPARE(code.rect.height(), barcodeHeight);
            // Every bar must lie inside its barcode's rectangle.
            for (const QRectF& bar : code.bars)
                QVERIFY(contains(code.rect, bar));
        }
    }

    // The first label's lines: trade name in bold, all 14 CNPJ digits, name,
    // price in 12-point bold followed by the reference.
    const LaidOutPage& first = doc.pages[0];
    QVERIFY(probe::findText(first, QStringLiteral("Mercadinho Boa Vista"))->font.bold);
    const auto price = probe::findText(first, QStringLiteral("1.234,50"));
    QVERIFY(price);
    QCOMPARE(price->font.pointSize, 12.0);
    QVERIFY(price->font.bold);
    QCOMPARE(probe::valueAfter(first, QStringLiteral("1.234,50")), QStringLiteral("Ref.:R1"));
    // The CNPJ is printed masked. Only the Letter sheet has the product code as the first text to
    // its right.
    const QStringList cnpjLine = probe::rightOf(first, QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(cnpjLine.value(0) == QStringLiteral("Cód.:7891000110001"), codeOnCnpjLine);
}

void TestReportLayouts::saleNote()
{
    MemoryRows rows;
    rows.append(saleItem(1001, "7891000100103", "ARROZ 5KG", "2", "24,90", "49,80", "49,80", "0"));
    // 1,5 × 8,00 = 12,00, less a 10 % discount of 1,20, gives a charge of 10,80.
    QVariantHash discounted = saleItem(1001, "7891000055120", "FEIJAO 1KG", "1,5", "8,00", "12,00", "49,80", "0");
    discounted[QStringLiteral("PCTDESC")] = money("10");
    discounted[QStringLiteral("VL_TOT_DESC")] = money("1,20");
    discounted[QStringLiteral("VLTOTALCOBRADO")] = money("10,80");
    rows.append(discounted);

    const LaidOutDocument doc = layOutReport(layouts::saleNoteReport(), rows, inputs());
    // Letter size in millimetres, transposed to landscape.
    QCOMPARE(doc.page.paperSize(), QPageSize(QPageSize::Letter).size(QPageSize::Millimeter).transposed());
    const LaidOutPage& page = doc.pages[0];

    const auto notice = probe::findText(page, QStringLiteral("NÃO TEM VALOR FISCAL"));
    QVERIFY(notice);
    // The notice must be right-aligned and placed below the header text that companyHeader checks
    // at the right edge.
    QVERIFY(notice->rect.top() > probe::findText(page, QStringLiteral("Balcora"))->rect.top());
    QVERIFY(notice->alignment & Qt::AlignRight);
    QCOMPARE(probe::rightOf(page, QStringLiteral("Nº DA VENDA:")),
             (QStringList{"1001", "VENDEDOR:", "JOAO", "FORMA DE PGTO.:", "Dinheiro", "DATA:", "17/05/2024"}));

    const QStringList heads{"ITEM", "CÓDIGO",    "DESCRIÇÃO", "PREÇO UNIT.",  "QTD",
                            "UN",   "SUB TOTAL", "DESCONTO",  "TOTAL COBRADO"};
    QList<TextItem> headItems;
    for (const QString& head : heads) {
        const auto item = probe::findText(page, head);
        QVERIFY2(item, qPrintable(head));
        headItems.append(*item);
    }
    // The column heads run left to right without overlapping: each ends at or before the next one
    // starts.
    for (int i = 1; i < headItems.size(); ++i)
        QVERIFY2(headItems[i - 1].rect.right() <= headItems[i].rect.left() + 1e-6, qPrintable(heads[i]));
    const auto discount = probe::findText(page, QStringLiteral("DESCONTO"));
    // The % and R$ sub-heads sit under DESCONTO, within its horizontal span.
    for (const QString& sub : {QStringLiteral("%"), QStringLiteral("R$")}) {
        const auto head = probe::findText(page, sub);
        QVERIFY(head);
        QVERIFY(head->rect.top() >= discount->rect.bottom() - 1e-6);
        QVERIFY(contains(QRectF(discount->rect.left(), 0, discount->rect.width(), 1000), head->rect));
    }

    // For row 1, quantity 2 prints as 2,000, and the absent discount shows as 0,00 % and 0,00.
    QCOMPARE(
        lineThrough(page, QStringLiteral("ARROZ 5KG")),
        (QStringList{"1", "7891000100103", "ARROZ 5KG", "24,90", "2,000", "UN", "49,80", "0,00 %", "0,00", "49,80"}));
    QCOMPARE(
        lineThrough(page, QStringLiteral("FEIJAO 1KG")),
        (QStringList{"2", "7891000055120", "FEIJAO 1KG", "8,00", "1,500", "UN", "12,00", "10,00 %", "1,20", "10,80"}));

    // Sums in bold, right-aligned under their columns.
    for (const auto& [sum, column] :
         QList<std::pair<QString, QString>>{{QStringLiteral("61,80"), QStringLiteral("SUB TOTAL")},
                                            {QStringLiteral("1,20"), QStringLiteral("R$")},
                                            {QStringLiteral("60,60"), QStringLiteral("TOTAL COBRADO")}}) {
        // The sums are SUB TOTAL 49,80 + 12,00 = 61,80, the discount 1,20 under R$, and TOTAL
        // COBRADO 49,80 + 10,80 = 60,60. Requiring bold separates the sum 1,20 from the row's own
        // 1,20. Each sum must appear once and end at its column head's right edge.
        QList<TextItem> matches;
        for (const TextItem& t : probe::textItems(page)) {
            if (t.text == sum && t.font.bold)
                matches.append(t);
        }
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches[0].rect.right(), probe::findText(page, column)->rect.right());
    }
}

void TestReportLayouts::nonFiscalReceiptKeepsTheTextAsItIs()
{
    // Leading spaces and runs of dots must survive layout. The 120 numbered lines "001 ITEM"
    // onward push the receipt past one page.
    QStringList lines{QStringLiteral("      CUPOM NÃO FISCAL"),
                      QStringLiteral("------------------------------------------"),
                      QStringLiteral("Dinheiro..................:       1.234,56")};
    for (int i = 1; i <= 120; ++i)
        lines.append(QStringLiteral("%1 ITEM").arg(i, 3, 10, QLatin1Char('0')));
    const LaidOutDocument doc =
        layOutReport(layouts::nonFiscalReceipt(),
                     MemoryRows{{{QStringLiteral("CONTEUDO"), lines.join(QStringLiteral("\r\n"))}}}, inputs());
    // 254 × 297 paper with no margins, so text starts at the sheet's corner.
    QCOMPARE(doc.page.paperSize(), QSizeF(254, 297));
    QCOMPARE(doc.page.margins, QMarginsF());
    QVERIFY(doc.pages.size() >= 2);

    QStringList printed;
    for (const LaidOutPage& page : doc.pages) {
        const QList<TextItem> items = probe::textItems(page);
        // Each page restarts at (0, 0). Every line is 8-point regular monospace at x 0 and ends
        // within the 297 mm sheet.
        QCOMPARE(items.first().rect.topLeft(), QPointF(0, 0));
        for (const TextItem& t : items) {
            QCOMPARE(t.font, (FontSpec{Typeface::Mono, 8, false}));
            QCOMPARE(t.rect.left(), 0.0);
            QVERIFY(t.rect.bottom() <= 297 + 1e-6);
            printed.append(t.text);
        }
    }
    // The lines joined with CRLF must come back exactly and in order across all pages.
    QCOMPARE(printed, lines);
}

QTEST_MAIN(TestReportLayouts)
#include "tst_report_layouts.moc"
