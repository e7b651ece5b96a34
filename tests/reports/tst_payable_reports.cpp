// The payables report and the payment receipt, laid out from rows.
#include "report_probe.h"

#include "core/money.h"
#include "reports/layouts/payables_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/report_output.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using probe::money;

namespace {

ReportInputs inputs()
{
    // A fixed print time keeps the laid-out header the same on every run.
    ReportInputs in;
    in.company = probe::sampleCompany(false);
    in.printedAt = QDateTime(QDate(2026, 3, 10), QTime(16, 5, 0));
    return in;
}

// "code|supplier|name|charged|paid" per account.
MemoryRows accounts(const QStringList& caseTexts)
{
    MemoryRows rows;
    for (const QString& caseText : caseTexts) {
        const QStringList f = caseText.split(QLatin1Char('|'));
        // Amounts are written as the report prints them, with '.' for thousands and ',' for
        // decimals, as in "1.000,00".
        const core::Money charged = money(f[3].toUtf8().constData()).value<core::Money>();
        const core::Money paid = money(f[4].toUtf8().constData()).value<core::Money>();
        // A fully paid account is closed: SITCAP, DTPGTO and CODLANCCAIXA all depend on this.
        const bool closed = paid == charged;
        // VLCAP is the charged amount plus a 5 discount, so account 31 shows 200,00 less 5,00 =
        // 195,00; PCTDESC 2,5 prints as "2,50 %".
        rows.append({{QStringLiteral("CODCAP"), f[0].toInt()},
                     {QStringLiteral("CODFORN"), f[1].toInt()},
                     {QStringLiteral("NMFANTFORN"), f[2]},
                     {QStringLiteral("DESCRCAP"), QStringLiteral("PEDIDO DE COMPRA")},
                     {QStringLiteral("TPDOC"), QStringLiteral("Código do Pedido")},
                     {QStringLiteral("NRDOC"), QStringLiteral("88")},
                     {QStringLiteral("NRPARCATU"), 1},
                     {QStringLiteral("TOTPARC"), 2},
                     {QStringLiteral("VLCAP"), QVariant::fromValue(charged + money("5").value<core::Money>())},
                     {QStringLiteral("VLDESC"), money("5")},
                     {QStringLiteral("PCTDESC"), money("2,5")},
                     {QStringLiteral("VLACRES"), money("0")},
                     {QStringLiteral("PCTACRES"), money("0")},
                     {QStringLiteral("VLCOBRADO"), QVariant::fromValue(charged)},
                     {QStringLiteral("VLPG"), QVariant::fromValue(paid)},
                     {QStringLiteral("SLDDEV"), QVariant::fromValue(charged - paid)},
                     {QStringLiteral("SITCAP"), closed ? QStringLiteral("FECHADA") : QStringLiteral("ABERTA")},
                     {QStringLiteral("DTVENC"), QDate(2026, 4, 27)},
                     {QStringLiteral("DTPGTO"), closed ? QVariant(QDate(2026, 3, 9)) : QVariant()},
                     {QStringLiteral("DTCAD"), QDate(2026, 3, 1)},
                     {QStringLiteral("CODLANCCAIXA"), closed ? QStringLiteral("CB7") : QString()}});
    }
    return rows;
}

// Supplier 7 has account 31, fully paid, and account 32, paid in part; supplier 8 has account 40,
// unpaid. Sums: charged 195+195+1.000 = 1.390,00, paid 195+50+0 = 245,00, due 0+145+1.000 =
// 1.145,00.
const QStringList Rows{"31|7|DISTRIBUIDORA SUL|195,00|195,00", "32|7|DISTRIBUIDORA SUL|195,00|50,00",
                       "40|8|ATACADO NORTE|1.000,00|0"};

// Checks what both layouts share: A4 portrait in millimetres, the block of the first row (account
// 31), and the three closing sums.
void checkBlockAndSums(const LaidOutDocument& doc, const QString& title)
{
    QCOMPARE(doc.page.paperSize(), QSizeF(210, 297));
    const LaidOutPage& page = doc.pages[0];
    QVERIFY(probe::findText(page, title));
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("CÓDIGO DA CONTA")).first(),
             QStringLiteral("31 HISTÓRICO PEDIDO DE COMPRA"));
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("DOCUMENTO")).first(),
             QStringLiteral("Código do Pedido  88 PARCELA 1 / 2 VENCIMENTO 27/04/2026"));
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("VALOR DA CONTA")).first(),
             QStringLiteral("200,00 DESCONTO (-) 5,00 2,50 % ACRÉSCIMO (+) 0,00 0,00 %"));
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("VALOR COBRADO")).first(),
             QStringLiteral("(=) 195,00 TOTAL PAGO 195,00 SALDO DEVEDOR 0,00"));
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("SITUAÇÃO DA CONTA")).first(),
             QStringLiteral("FECHADA PAGO EM 09/03/2026 CADASTRO 01/03/2026"));
    // Only the closed account has a cash entry; the two open ones print an empty line in its
    // place.
    QCOMPARE(probe::linesAfter(doc, QStringLiteral("LCTO DO CAIXA")), (QStringList{"CB7", "", ""}));
    QCOMPARE(probe::valueAfter(page, QStringLiteral("SOMA DOS VALORES COBRADOS")), QStringLiteral("1.390,00"));
    QCOMPARE(probe::valueAfter(page, QStringLiteral("SOMA DOS VALORES PAGOS")), QStringLiteral("245,00"));
    QCOMPARE(probe::valueAfter(page, QStringLiteral("SOMA DOS SALDOS DEVEDORES")), QStringLiteral("1.145,00"));
}

} // namespace

class TstPayableReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // pprCAP groups the accounts by supplier with each one's count and sums,
    // and counts them all at the end.
    void reportBySupplier()
    {
        // Supplier 7's group sums 195+195 = 390,00 charged, 195+50 = 245,00 paid and 145,00 due;
        // supplier 8's sums are its single account.
        const LaidOutDocument doc = layOutReport(layouts::payablesReport(), accounts(Rows), inputs());
        checkBlockAndSums(doc, QStringLiteral("RELATÓRIO DE CONTAS A PAGAR"));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("CÓD. FORNECEDOR:")),
                 (QStringList{"7 FORNECEDOR: DISTRIBUIDORA SUL", "8 FORNECEDOR: ATACADO NORTE"}));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("TOTAL COBRADO:")),
                 (QStringList{"390,00 TOTAL PAGO: 245,00 TOTAL DEVEDOR: 145,00",
                              "1.000,00 TOTAL PAGO: 0,00 TOTAL DEVEDOR: 1.000,00"}));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("CONTAS A PAGAR:")), (QStringList{"2", "1"}));
        // Without its colon, the caption finds the closing count of all three accounts instead of
        // the counts per group.
        QCOMPARE(probe::valueAfter(doc.pages[0], QStringLiteral("CONTAS A PAGAR")), QStringLiteral("3"));
    }

    // pprComprBxCAP names the supplier in each block, without groups or count.
    void receiptNamesTheSupplier()
    {
        const LaidOutDocument doc = layOutReport(layouts::payableSettlementReceipt(), accounts(Rows), inputs());
        checkBlockAndSums(doc, QStringLiteral("COMPROVANTE DE QUITAÇÃO TOTAL/PARCIAL DE DÉBITOS"));
        // The supplier is printed in every block, so supplier 7 appears once for each of its two
        // accounts.
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("FORNECEDOR")),
                 (QStringList{"7 DISTRIBUIDORA SUL", "7 DISTRIBUIDORA SUL", "8 ATACADO NORTE"}));
        // Neither the group sums nor any count appears on the receipt.
        QVERIFY(!probe::findText(doc.pages[0], QStringLiteral("TOTAL COBRADO:")));
        QVERIFY(!probe::findText(doc.pages[0], QStringLiteral("CONTAS A PAGAR")));
    }

    // Both layouts read back from their PDFs: the title, a supplier and the sums.
    void readBackFromPdf_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<QStringList>("lines"); // "caption|the whole line holding it", spaces made single
        const QStringList sums{"SOMA DOS VALORES COBRADOS|SOMA DOS VALORES COBRADOS 1.390,00",
                               "SOMA DOS VALORES PAGOS|SOMA DOS VALORES PAGOS 245,00",
                               "SOMA DOS SALDOS|SOMA DOS SALDOS DEVEDORES 1.145,00"};
        // Each layout has its own title and supplier line and shares the three sum lines.
        QTest::newRow("pprCAP") << layouts::payablesReport()
                                << QStringList{"RELATÓRIO DE CONTAS A PAGAR|RELATÓRIO DE CONTAS A PAGAR",
                                               "ATACADO NORTE|CÓD. FORNECEDOR: 8 FORNECEDOR: ATACADO NORTE"} +
                                       sums;
        QTest::newRow("pprComprBxCAP") << layouts::payableSettlementReceipt()
                                       << QStringList{"COMPROVANTE|COMPROVANTE DE QUITAÇÃO TOTAL/PARCIAL DE DÉBITOS",
                                                      "ATACADO NORTE|FORNECEDOR 8 ATACADO NORTE"} +
                                              sums;
    }
    void readBackFromPdf()
    {
        QFETCH(Report, report);
        QFETCH(QStringList, lines);
        // The layout tests above run without pdftotext; only this PDF read-back is skipped.
        if (!probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("contas.pdf"));
        // writePdf must succeed before the text can be read back.
        QVERIFY(writePdf(layOutReport(report, accounts(Rows), inputs()), pdf));
        // Only the first page is read; everything expected fits on it.
        const QString page = probe::pdfPages(pdf).value(0);
        for (const QString& expected : lines) {
            const QStringList parts = expected.split(QLatin1Char('|'));
            // lineWith must return the whole line holding the caption, with its spaces collapsed
            // to single ones.
            QCOMPARE(probe::lineWith(page, parts[0]), parts[1]);
        }
    }
};

QTEST_MAIN(TstPayableReports)
#include "tst_payable_reports.moc"
