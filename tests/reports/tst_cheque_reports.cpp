// The received-cheques report, laid out from rows and read back from its PDF.
#include "report_probe.h"

#include "reports/layouts/cheques_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/report_output.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using probe::money;

namespace {

// The print time is fixed for a stable header, and the company has no logo.
ReportInputs inputs()
{
    ReportInputs in;
    in.company = probe::sampleCompany(false);
    in.printedAt = QDateTime(QDate(2026, 3, 10), QTime(16, 5, 0));
    return in;
}

// "code|issuer|value|number|state|trail" per cheque.
MemoryRows cheques(const QStringList& caseTexts)
{
    MemoryRows rows;
    for (const QString& caseText : caseTexts) {
        // Fields are taken by position. An empty state or trail becomes a null QVariant rather
        // than an empty string, and every other column is the same for all cheques.
        const QStringList f = caseText.split(QLatin1Char('|'));
        rows.append({{QStringLiteral("COD_CHQ"), f[0].toInt()},
                     {QStringLiteral("NM_EMIT"), f[1]},
                     {QStringLiteral("VL_CHQ"), money(f[2].toUtf8().constData())},
                     {QStringLiteral("NR_CHEQUE"), f[3].toInt()},
                     {QStringLiteral("NM_BANCO"), QStringLiteral("BANCO DO POVO")},
                     {QStringLiteral("AGENCIA"), QStringLiteral("0123")},
                     {QStringLiteral("NR_CONTA"), QStringLiteral("45678-9")},
                     {QStringLiteral("DT_PARA_DEP"), QDate(2026, 4, 10)},
                     {QStringLiteral("NR_DIAS_P_COMP"), 2},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("VENDA PRÉ-DATADA")},
                     {QStringLiteral("TPDOC"), QStringLiteral("Nº da Venda")},
                     {QStringLiteral("NRDOC"), QStringLiteral("1207")},
                     {QStringLiteral("DT_CAD"), QDate(2026, 3, 9)},
                     {QStringLiteral("SITUACAO_CHEQUE"), f[4].isEmpty() ? QVariant() : QVariant(f[4])},
                     {QStringLiteral("CODLANCCAIXA"), f[5].isEmpty() ? QVariant() : QVariant(f[5])}});
    }
    return rows;
}

// The second cheque leaves state and trail empty, so its second line ends at its registration
// date. The two values sum to 1.250,50 + 80,00 = 1.330,50.
const QStringList Sample{"7|MARIA SILVA|1.250,50|870|DEPOSITADO NO CAIXA|CX12", "8|PEDRO ALVES|80,00|871||"};

} // namespace

class TstChequeReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each cheque on two lines under the column captions, and at the end
    // their count and the sum of their values; none gives zeros.
    void chequesAndTotals_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sum");
        QTest::newRow("two cheques") << Sample << "2"
                                     << "1.330,50";
        QTest::newRow("none") << QStringList{} << "0"
                              << "0,00";
    }
    void chequesAndTotals()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, count);
        QFETCH(QString, sum);
        // Only the layout is checked here, with no PDF written, so this test does not need
        // poppler.
        const LaidOutDocument doc = layOutReport(layouts::chequesReport(), cheques(rows), inputs());
        QCOMPARE(doc.page.paperSize(), QSizeF(210, 297));
        const LaidOutPage& page = doc.pages[0];
        QVERIFY(probe::findText(page, QStringLiteral("RELATÓRIO DE CHEQUES RECEBIDOS")));
        QCOMPARE(probe::valueAfter(page, QStringLiteral("Nº DE CHEQUES:")), count);
        QCOMPARE(probe::valueAfter(page, QStringLiteral("VALOR TOTAL DOS CHEQUES:")), sum);
        // With no cheques only the totals are printed, so the row checks stop here.
        if (rows.isEmpty())
            return;
        // The first text equal to "7" is the first cheque's code; rightOf lists the rest of that
        // cheque's first line, left to right.
        QCOMPARE(probe::rightOf(page, QStringLiteral("7")),
                 (QStringList{"MARIA SILVA", "BANCO DO POVO", "0123", "45678-9", "870", "1.250,50"}));
        // Each cheque's second line begins with its deposit date, 10/04/2026, so linesAfter gives
        // one line per cheque in order. Each line starts with the days to clear, 2.
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("10/04/2026")),
                 (QStringList{"2 VENDA PRÉ-DATADA Nº da Venda  1207 09/03/2026 DEPOSITADO NO CAIXA CX12",
                              "2 VENDA PRÉ-DATADA Nº da Venda  1207 09/03/2026"}));
    }

    // The PDF reads back with the captions, a cheque's lines and the totals.
    void readsBackFromPdf()
    {
        if (!probe::havePopplerTools())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the PDFs back");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cheques.pdf"));
        QVERIFY(writePdf(layOutReport(layouts::chequesReport(), cheques(Sample), inputs()), path));
        // value(0) yields an empty page when pdftotext printed nothing, so the comparisons below
        // fail instead of indexing out of range.
        const QString page = probe::pdfPages(path).value(0);
        QCOMPARE(probe::lineWith(page, QStringLiteral("EMITENTE")),
                 QStringLiteral("CÓD. EMITENTE BANCO AGÊNCIA CONTA Nº CHEQUE VALOR"));
        QCOMPARE(probe::lineWith(page, QStringLiteral("MARIA SILVA")),
                 QStringLiteral("7 MARIA SILVA BANCO DO POVO 0123 45678-9 870 1.250,50"));
        QCOMPARE(probe::lineWith(page, QStringLiteral("Nº DE CHEQUES:")), QStringLiteral("Nº DE CHEQUES: 2"));
        QCOMPARE(probe::lineWith(page, QStringLiteral("VALOR TOTAL DOS CHEQUES:")),
                 QStringLiteral("VALOR TOTAL DOS CHEQUES: 1.330,50"));
    }
};

QTEST_MAIN(TstChequeReports)
#include "tst_cheque_reports.moc"
