/*
 * Builds report documents from in-memory rows with the layouts under reports/layouts, writes them
 * to PDF in a temporary directory and reads the text and page size back through the poppler tools
 * wrapped by report_probe.h. The helpers at the top build the rows each layout reads: sale items,
 * price changes and cash entries. Every test runs layOutReport, then writePdf, then the probe, and
 * compares totals, headers and footers line by line, so the checks rely on each printed line
 * coming back as one text line. initTestCase skips the whole class when the tools are absent, and
 * the label test also needs a barcode scanner.
 */
#include "report_probe.h"

#include "reports/layouts/cash_entries_report.h"
#include "reports/layouts/non_fiscal_receipt.h"
#include "reports/layouts/price_history_report.h"
#include "reports/layouts/presale_report.h"
#include "reports/layouts/price_labels.h"
#include "reports/layouts/sales_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/report_output.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using probe::money;

namespace {

// Fixed company and print time, so every run lays out the same header text.
ReportInputs inputs()
{
    ReportInputs in;
    in.company = probe::sampleCompany();
    in.printedAt = QDateTime(QDate(2024, 5, 17), QTime(14, 32, 5));
    return in;
}

// One item row of a sale: `cash` goes to VLPGDIN, `card` to VLPGCARTAO, and VLPGCREDIARIO is
// always zero. Rows of one sale repeat that sale's payment amounts, and salesTotals expects the
// report to count them once per NRVENDA.
QVariantHash saleItem(int sale, const char* charged, const char* cash, const char* card)
{
    return {{QStringLiteral("NRVENDA"), sale},
            {QStringLiteral("DTCAD"), QDate(2024, 5, 17)},
            {QStringLiteral("NMPROD"), QStringLiteral("ITEM")},
            {QStringLiteral("VLTOTALCOBRADO"), money(charged)},
            {QStringLiteral("VLPGDIN"), money(cash)},
            {QStringLiteral("VLPGCREDIARIO"), money("0")},
            {QStringLiteral("VLPGCARTAO"), money(card)}};
}

// A price-history row: the purchase price and table I's price went from
// `before` to `after` (costs equal to the purchase price, profit the rest).
QVariantHash adjustment(int code, const char* name, const char* before, const char* after, const char* beforePrice,
                        const char* afterPrice)
{
    QVariantHash row{{QStringLiteral("CODCAD"), code},
                     {QStringLiteral("CODBARRAS"), QStringLiteral("7891000100103")},
                     {QStringLiteral("NMPROD"), QString::fromUtf8(name)},
                     {QStringLiteral("DTNV"), QDate(2024, 5, 16)},
                     {QStringLiteral("USUARIONV"), QStringLiteral("gerente")}};
    // Fills each field twice, with suffix _NV from the `after` values and _ANT from `before`. VLCT
    // takes the same value as VLCOMP, and every VLPU and PCTLPU field is zero, which is why the
    // profit columns print 0,00 in priceHistory.
    for (const auto& [suffix, cost, price] :
         {std::tuple{"_NV", after, afterPrice}, std::tuple{"_ANT", before, beforePrice}}) {
        const QString s = QString::fromLatin1(suffix);
        row.insert(QStringLiteral("VLCOMP") + s, money(cost));
        row.insert(QStringLiteral("PCT_ICMS") + s, money("18"));
        row.insert(QStringLiteral("VLCT") + s, money(cost));
        row.insert(QStringLiteral("VLV_TB1") + s, money(price));
        for (const char* zero :
             {"VL_ICMS", "PCT_ISS", "VL_ISS", "PCT_IPI", "VL_IPI", "VL_OUTROSCUSTOS", "VLPU_TB1", "PCTLPU_TB1",
              "VLV_TB2", "VLPU_TB2", "PCTLPU_TB2", "VLV_TB3", "VLPU_TB3", "PCTLPU_TB3"})
            row.insert(QString::fromLatin1(zero) + s, money("0"));
    }
    return row;
}

// Every third row (i % 3 == 2) is a Saída of 40,00 and the rest are Entradas of 100,00. For 30
// rows that gives 20 entries totalling 2.000,00 and 10 exits; for 0 rows the list is empty.
MemoryRows cashEntries(int count)
{
    MemoryRows rows;
    for (int i = 0; i < count; ++i) {
        const bool entrada = i % 3 != 2;
        rows.append({{QStringLiteral("CODLANC"), 100 + i},
                     {QStringLiteral("TPLANC"), entrada ? QStringLiteral("Entrada") : QStringLiteral("Saída")},
                     {QStringLiteral("VLLANC"), money(entrada ? "100,00" : "40,00")},
                     {QStringLiteral("DESCRLANC"), QStringLiteral("Suprimento")},
                     {QStringLiteral("DTCAD"), QDate(2024, 5, 14)}});
    }
    return rows;
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void salesTotals();
    void cashEntryTotals();
    void pageNumberAndCountOnEveryPage_data();
    void pageNumberAndCountOnEveryPage();
    void labelBarcodesScan_data();
    void labelBarcodesScan();
    void nonFiscalReceiptPage();
    void priceHistory();
    void preSale();

private:
    // Path of a PDF named after a test inside m_dir; QTemporaryDir removes the directory and its
    // files when the test object is destroyed.
    QString pdf(const QString& name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }
    QTemporaryDir m_dir;
};

void TestReportPdf::initTestCase()
{
    // A QSKIP in initTestCase skips every test of the class, since none of them can read its PDF
    // back.
    if (!probe::havePopplerTools())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the PDFs back");
    QVERIFY(m_dir.isValid());
}

void TestReportPdf::salesTotals()
{
    MemoryRows rows;
    for (int i = 0; i < 3; ++i)
        rows.append(saleItem(1001, "10,00", "30,00", "0"));
    rows.append(saleItem(1002, "20,00", "0", "20,00"));
    // Paid by PIX, its part repeated on both items and taken once.
    QVariantHash byPix = saleItem(1003, "7,50", "0", "0");
    byPix.insert(QStringLiteral("VLPGPIX"), money("15,00"));
    rows.append(byPix);
    rows.append(byPix);
    QVERIFY(writePdf(layOutReport(layouts::salesReport(), rows, inputs()), pdf(QStringLiteral("vendas"))));

    const QStringList pages = probe::pdfPages(pdf(QStringLiteral("vendas")));
    QCOMPARE(pages.size(), 1);
    // 842 × 595 points is A4 in landscape.
    QCOMPARE(probe::pdfPageSize(pdf(QStringLiteral("vendas"))), QStringLiteral("842 x 595"));
    const QString page = pages[0];
    // Sale 1001 has three items with 30,00 in cash on each, shown once as 30,00. The overall total
    // sums VLTOTALCOBRADO per item: 3 × 10,00 + 20,00 + 2 × 7,50 = 65,00, and it ends the same
    // text line.
    QVERIFY2(probe::lineWith(page, QStringLiteral("TOTAL PGTO DINHEIRO"))
                 .contains(QStringLiteral("TOTAL PGTO DINHEIRO 30,00")),
             qPrintable(page));
    QVERIFY(probe::lineWith(page, QStringLiteral("TOTAL PGTO DINHEIRO")).endsWith(QStringLiteral("TOTAL: 65,00")));
    QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL PGTO À PRAZO")), QStringLiteral("TOTAL PGTO À PRAZO 0,00"));
    QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL PGTO CARTÃO")), QStringLiteral("TOTAL PGTO CARTÃO 20,00"));
    QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL PGTO PIX")), QStringLiteral("TOTAL PGTO PIX 15,00"));
    QCOMPARE(page.count(QStringLiteral("PGTO. PIX")), 3); // under each sale
    QVERIFY2(page.contains(QRegularExpression(QStringLiteral("PGTO\\. PIX +15,00"))), qPrintable(page));
}

void TestReportPdf::priceHistory()
{
    MemoryRows rows;
    rows.append(adjustment(41, "ARROZ TIPO 1 5KG", "18,50", "21,30", "24,90", "28,75"));
    rows.append(adjustment(42, "FEIJÃO CARIOCA 1KG", "6,00", "5,40", "8,90", "7,99"));
    const QString path = pdf(QStringLiteral("reajustes"));
    QVERIFY(writePdf(layOutReport(layouts::priceHistoryReport(), rows, inputs()), path));

    QCOMPARE(probe::pdfPageSize(path), QStringLiteral("842 x 595"));
    const QStringList pages = probe::pdfPages(path);
    QCOMPARE(pages.size(), 1);
    const QString page = pages[0];
    QVERIFY2(page.contains(QStringLiteral("RELATÓRIO DE REAJUSTE DE PREÇOS")), qPrintable(page));
    // The lines holding a caption, spaces made single, in order.
    const auto lines = [&page](const QString& caption) {
        QStringList found;
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (line.contains(caption))
                found << line.simplified();
        return found;
    };
    // One header line per row, in row order; both rows share the barcode, date and user set by
    // adjustment().
    QCOMPARE(
        lines(QStringLiteral("CÓDIGO:")),
        (QStringList{QStringLiteral("CÓDIGO: 41 CÓD. BARRAS: 7891000100103 PRODUTO: ARROZ TIPO 1 5KG DATA: 16/05/2024 "
                                    "USUÁRIO: gerente"),
                     QStringLiteral("CÓDIGO: 42 CÓD. BARRAS: 7891000100103 PRODUTO: FEIJÃO CARIOCA 1KG DATA: "
                                    "16/05/2024 USUÁRIO: gerente")}));
    // value(0) gives an empty string if the caption is missing, so the comparison fails instead of
    // going out of range.
    QCOMPARE(lines(QStringLiteral("Vl. Compra")).value(0),
             QStringLiteral("Vl. Compra ICMS % ICMS R$ ISS % ISS R$ IPI % IPI R$ Outros Custo Total Venda I Lucro I "
                            "Lucro % I Venda II Lucro II Lucro % II Venda III Lucro III Lucro % III"));
    // Each block: the new values, then those they replaced.
    const QString zeros = QStringLiteral("0,00 0,00 % 0,00 0,00 0,00 % 0,00 0,00 0,00 %");
    // After the caption come VLCOMP, PCT_ICMS, the zero ICMS, ISS, IPI and Outros fields, then
    // VLCT (equal to VLCOMP), VLV_TB1, and the eight zero values in `zeros`.
    QCOMPARE(lines(QStringLiteral("NOVO:")),
             (QStringList{QStringLiteral("NOVO: 21,30 18,00 % 0,00 0,00 % 0,00 0,00 % 0,00 0,00 21,30 28,75 ") + zeros,
                          QStringLiteral("NOVO: 5,40 18,00 % 0,00 0,00 % 0,00 0,00 % 0,00 0,00 5,40 7,99 ") + zeros}));
    QCOMPARE(
        lines(QStringLiteral("ANTERIOR:")),
        (QStringList{QStringLiteral("ANTERIOR: 18,50 18,00 % 0,00 0,00 % 0,00 0,00 % 0,00 0,00 18,50 24,90 ") + zeros,
                     QStringLiteral("ANTERIOR: 6,00 18,00 % 0,00 0,00 % 0,00 0,00 % 0,00 0,00 6,00 8,90 ") + zeros}));
    // Counts rows, not printed lines: two adjustments give 2.
    QCOMPARE(lines(QStringLiteral("Total de Registros:")), QStringList{QStringLiteral("Total de Registros: 2")});
}

void TestReportPdf::cashEntryTotals()
{
    MemoryRows rows;
    for (const auto& [kind, value] :
         QList<std::pair<const char*, const char*>>{{"Entrada", "100,00"}, {"Entrada", "30,00"}, {"Saída", "40,00"}})
        rows.append({{QStringLiteral("TPLANC"), QString::fromUtf8(kind)},
                     {QStringLiteral("VLLANC"), money(value)},
                     {QStringLiteral("DTCAD"), QDate(2024, 5, 14)}});
    QVERIFY(writePdf(layOutReport(layouts::cashEntriesReport(), rows, inputs()), pdf(QStringLiteral("caixa"))));

    const QString page = probe::pdfPages(pdf(QStringLiteral("caixa"))).value(0);
    // Two Entradas, 100,00 + 30,00 = 130,00, and one Saída of 40,00; the summary line and the
    // three totals lines must agree.
    QCOMPARE(probe::lineWith(page, QStringLiteral("LANÇAMENTOS:")),
             QStringLiteral("LANÇAMENTOS: 3 ENTRADAS: 2 130,00 SAÍDAS: 1 40,00"));
    QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL DE LANÇAMENTOS:")), QStringLiteral("TOTAL DE LANÇAMENTOS: 3"));
    QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL DE ENTRADAS:")),
             QStringLiteral("TOTAL DE ENTRADAS: 2 130,00"));
    QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL DE SAÍDAS:")), QStringLiteral("TOTAL DE SAÍDAS: 1 40,00"));
}

void TestReportPdf::pageNumberAndCountOnEveryPage_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("entradas");

    // With no rows the report still yields one page with zero totals; 30 rows spill onto a second
    // page, and the totals are checked only on the last one.
    QTest::newRow("empty") << 0 << 1 << "TOTAL DE ENTRADAS: 0 0,00";
    QTest::newRow("two pages") << 30 << 2 << "TOTAL DE ENTRADAS: 20 2.000,00";
}

void TestReportPdf::pageNumberAndCountOnEveryPage()
{
    QFETCH(int, entries);
    QFETCH(int, pages);
    QFETCH(QString, entradas);

    const QString path = pdf(QStringLiteral("paginas%1").arg(entries));
    QVERIFY(writePdf(layOutReport(layouts::cashEntriesReport(), cashEntries(entries), inputs()), path));
    const QStringList text = probe::pdfPages(path);
    QCOMPARE(text.size(), pages);
    // The title, company name, HISTÓRICO column caption and "Página p de n" footer must repeat on
    // each page, with n the final page count.
    for (int p = 0; p < pages; ++p) {
        QVERIFY(text[p].contains(QStringLiteral("RELATÓRIO DE LANÇAMENTOS DO CAIXA")));
        QVERIFY(text[p].contains(QStringLiteral("Mercadinho Boa Vista")));
        QVERIFY(!probe::lineWith(text[p], QStringLiteral("HISTÓRICO")).isEmpty());
        QCOMPARE(probe::lineWith(text[p], QStringLiteral("Página")),
                 QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages));
    }
    QCOMPARE(probe::lineWith(text.last(), QStringLiteral("TOTAL DE ENTRADAS:")), entradas);
}

void TestReportPdf::labelBarcodesScan_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<int>("labelsOnFirstPage");

    // Labels that fit on the first page for each paper size; the test lays out one more than that.
    QTest::newRow("A4") << layouts::priceLabelsA4() << 27;
    QTest::newRow("Letter") << layouts::priceLabelsLetter() << 30;
}

void TestReportPdf::labelBarcodesScan()
{
    QFETCH(Report, report);
    QFETCH(int, labelsOnFirstPage);
    if (!probe::haveBarcodeScanner())
        QSKIP("zbarimg (zbar-tools) and pdftoppm are needed to scan the labels");

    // Codes of several shapes: EAN-13 digits, short internal codes, letters.
    const QStringList codes{QStringLiteral("7891000100103"), QStringLiteral("123"), QStringLiteral("ABC-42"),
                            QStringLiteral("0012345678905"), QStringLiteral("78912345")};
    MemoryRows rows;
    QStringList expected;
    for (int i = 0; i < labelsOnFirstPage + 1; ++i) {
        // The first five labels use the codes as given, and later ones append their index, so
        // every code is distinct and a lost or doubled label changes the list. For example, i = 7
        // gives "ABC-42" + "7" = "ABC-427".
        const QString code = codes[i % codes.size()] + (i < codes.size() ? QString() : QString::number(i));
        rows.append({{QStringLiteral("NMPROD"), QStringLiteral("PRODUTO %1").arg(i)},
                     {QStringLiteral("VLVENDA"), money("9,90")},
                     {QStringLiteral("CODBARRAS"), code}});
        // Only the first page's labels are expected, so the extra row must not be among the
        // scanned codes, which checks the per-page capacity.
        if (i < labelsOnFirstPage)
            expected.append(code);
    }
    const QString path = pdf(report.name);
    QVERIFY(writePdf(layOutReport(report, rows, inputs()), path));
    // Sorted, so the layout order of the labels does not matter; scannedCode128 must return its
    // codes in the same sorted order.
    expected.sort();
    QCOMPARE(probe::scannedCode128(path), expected);
}

void TestReportPdf::nonFiscalReceiptPage()
{
    const QStringList lines{
        QStringLiteral("Mercadinho Boa Vista"), QStringLiteral("------------------------------------------"),
        QStringLiteral("      CUPOM NÃO FISCAL"), QStringLiteral("Dinheiro..................:       1.234,56")};
    const QString path = pdf(QStringLiteral("cupom"));
    // All lines go into one CONTEUDO field joined with CR LF, and each must come back as its own
    // text line.
    QVERIFY(
        writePdf(layOutReport(layouts::nonFiscalReceipt(),
                              MemoryRows{{{QStringLiteral("CONTEUDO"), lines.join(QStringLiteral("\r\n"))}}}, inputs()),
                 path));
    QCOMPARE(probe::pdfPageSize(path), QStringLiteral("720 x 842")); // 254 × 297 mm
    const QStringList text = probe::pdfPages(path).value(0).split(QLatin1Char('\n'));
    // Compares the leading lines exactly, including the leading spaces and the dot fill.
    QCOMPARE(text.mid(0, lines.size()), lines);
}

// A quote of two items with a 10 % discount, as printed for the customer.
void TestReportPdf::preSale()
{
    MemoryRows rows;
    // Every item repeats the quote's header fields (number 57, date, time, payment, client, user),
    // with PCTDESC 10 and PCTACRES 0.
    const auto item = [](const char* barcode, const char* name, const char* maker, const char* qty, const char* price,
                         const char* subtotal, const char* charged) {
        return QVariantHash{{QStringLiteral("NRPREVENDA"), 57},
                            {QStringLiteral("DTCAD"), QDate(2024, 5, 17)},
                            {QStringLiteral("HRCAD"), QTime(9, 15, 30)},
                            {QStringLiteral("TPPGTO"), QStringLiteral("Dinheiro, Cartão")},
                            {QStringLiteral("NMCLI"), QStringLiteral("MARIA SILVA")},
                            {QStringLiteral("USUARIO"), QStringLiteral("balcao")},
                            {QStringLiteral("CODBARRAS"), QString::fromLatin1(barcode)},
                            {QStringLiteral("NMPROD"), QString::fromUtf8(name)},
                            {QStringLiteral("UNIDMED"), QStringLiteral("UN")},
                            {QStringLiteral("NMFABR"), QString::fromUtf8(maker)},
                            {QStringLiteral("QTD"), probe::quantity(qty)},
                            {QStringLiteral("VLPROD"), money(price)},
                            {QStringLiteral("SUBTOTAL"), money(subtotal)},
                            {QStringLiteral("PCTACRES"), money("0")},
                            {QStringLiteral("PCTDESC"), money("10")},
                            {QStringLiteral("VLTOTALCOBRADO"), money(charged)}};
    };
    // 3 × 24,90 = 74,70, less 10 % = 67,23.
    rows.append(item("7891000100103", "ARROZ TIPO 1 5KG", "CAMIL", "3,000", "24,90", "74,70", "67,23"));
    // 1.250,500 × 8,00 = 10.004,00, less 10 % = 9.003,60; the quantity keeps three decimals and a
    // thousands separator.
    rows.append(item("7896005800027", "FEIJÃO CARIOCA 1KG", "KICALDO", "1.250,500", "8,00", "10.004,00", "9.003,60"));
    const QString path = pdf(QStringLiteral("prevenda"));
    QVERIFY(writePdf(layOutReport(layouts::preSaleReport(), rows, inputs()), path));

    QCOMPARE(probe::pdfPageSize(path), QStringLiteral("842 x 595"));
    const QStringList pages = probe::pdfPages(path);
    QCOMPARE(pages.size(), 1);
    const QString page = pages[0];
    // lineWith returns the whole line, so the title must read exactly as shown, with nothing else
    // on that line.
    QCOMPARE(probe::lineWith(page, QStringLiteral("ORÇAMENTO Nº")), QStringLiteral("PRÉ-VENDA / ORÇAMENTO Nº 57"));
    QVERIFY2(probe::lineWith(page, QStringLiteral("Data:"))
                 .startsWith(QStringLiteral("Data: 17/05/2024 09:15:30 Forma de Pagamento: Dinheiro, Cartão")),
             qPrintable(page));
    QVERIFY(probe::lineWith(page, QStringLiteral("Cliente:")).contains(QStringLiteral("Cliente: MARIA SILVA")));
    QVERIFY(probe::lineWith(page, QStringLiteral("Cliente:")).endsWith(QStringLiteral("Vendedor: balcao")));
    QCOMPARE(probe::lineWith(page, QStringLiteral("Fabricante / Marca")),
             QStringLiteral(
                 "Cód. Barras Produto UN Fabricante / Marca Qtde. Valor Unit. Sub Total Acréscimo Desconto Total"));
    QCOMPARE(
        probe::lineWith(page, QStringLiteral("FEIJÃO")),
        QStringLiteral("7896005800027 FEIJÃO CARIOCA 1KG UN KICALDO 1.250,500 8,00 10.004,00 0,00 % 10,00 % 9.003,60"));
    // Column sums: SUBTOTAL 74,70 + 10.004,00 = 10.078,70 and VLTOTALCOBRADO 67,23 + 9.003,60 =
    // 9.070,83.
    QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL:")), QStringLiteral("TOTAL: 10.078,70 9.070,83"));
}

QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
