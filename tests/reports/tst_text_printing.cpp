/*
 * Checks that text reports are cut into pages of monospaced lines and then sent to a printer,
 * saved as a PDF fallback, or dropped. ScriptedPrinters plays the user's side: it says whether a
 * printer exists, counts how often the print dialog is opened and points an accepted printer at a
 * PDF file. closingReport builds a report of any length. The layout test reads back each page's
 * text items. The delivery test checks the outcome, which files were written and the progress
 * callbacks, and, when Poppler tools are installed, the text of each written PDF page.
 */
#include "report_probe.h"

#include "reports/ui/printer_picker.h"
#include "reports/ui/text_document_printer.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

namespace {

// Answers for the user: says whether a printer is set up and what the print
// dialog returns; a chosen printer writes to a PDF file.
class ScriptedPrinters final : public PrinterPicker {
public:
    ScriptedPrinters(bool available, bool accept, QString output)
        : m_available(available), m_accept(accept), m_output(std::move(output))
    {
    }

    bool printerAvailable() const override { return m_available; }
    // Every call counts as one dialog, so asked ends up equal to the number of times the dialog
    // was opened. The printer is set to write a PDF to m_output before the scripted answer is
    // returned, so an accepted print produces printer.pdf.
    bool pick(QPrinter& printer) override
    {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_output);
        return m_accept;
    }

    int asked = 0;

private:
    bool m_available;
    bool m_accept;
    QString m_output;
};

// Four fixed lines come first, then filler lines numbered by their own 1-based position and padded
// to three digits. For example, count 150 gives lines "005 linha" through "150 linha".
QStringList closingReport(int count)
{
    QStringList lines{
        QStringLiteral("Mercadinho Boa Vista"), QStringLiteral("------------------------------------------"),
        QStringLiteral("      FECHAMENTO DO CAIXA"), QStringLiteral("Dinheiro..................:       1.234,56")};
    while (lines.size() < count)
        lines.append(QStringLiteral("%1 linha").arg(lines.size() + 1, 3, 10, QLatin1Char('0')));
    return lines;
}

} // namespace

// This lets Delivery be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(reports::Delivery)

class TestTextPrinting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seventyTwoLinesPerPage();
    void delivery_data();
    void delivery();
};

void TestTextPrinting::seventyTwoLinesPerPage()
{
    const QStringList lines = closingReport(150);
    const LaidOutDocument doc = TextDocumentPrinter::layOut(lines, QStringLiteral("fechamento"));
    QCOMPARE(doc.pages.size(), 3);
    // The line pitch is 10 points converted at 25.4/72 per point, about 3.528, so line i of a page
    // sits at i times that.
    const double pitch = 10 * 25.4 / 72;
    QStringList printed;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QList<TextItem> items = probe::textItems(doc.pages[p]);
        // The 150 lines split as 72, 72 and 6, so only the last page is short.
        QCOMPARE(items.size(), p < 2 ? 72 : 6);
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i].rect.top(), i * pitch);
            QCOMPARE(items[i].rect.left(), 0.0);
            QCOMPARE(items[i].font, (FontSpec{Typeface::Mono, 8, false}));
            printed.append(items[i].text);
        }
    }
    // The pages read in order must give back every input line, with none lost, duplicated or
    // reordered.
    QCOMPARE(printed, lines);
}

void TestTextPrinting::delivery_data()
{
    QTest::addColumn<bool>("printerAvailable");
    QTest::addColumn<bool>("userPrints");
    QTest::addColumn<Delivery>("outcome");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("written"); // "fallback", "printer" or none

    // With no printer the dialog is never shown and the fallback PDF is written. A cancelled
    // dialog writes nothing.
    QTest::newRow("no printer set up: a PDF, no dialog") << false << false << Delivery::SavedAsPdf << 0 << "fallback";
    QTest::newRow("printer chosen in the dialog") << true << true << Delivery::Printed << 1 << "printer";
    QTest::newRow("dialog cancelled") << true << false << Delivery::Cancelled << 1 << "";
}

void TestTextPrinting::delivery()
{
    QFETCH(bool, printerAvailable);
    QFETCH(bool, userPrints);
    QFETCH(Delivery, outcome);
    QFETCH(int, dialogs);
    QFETCH(QString, written);

    QTemporaryDir dir;
    const QString fallback = dir.filePath(QStringLiteral("fallback.pdf"));
    const QString printed = dir.filePath(QStringLiteral("printer.pdf"));
    ScriptedPrinters printers(printerAvailable, userPrints, printed);
    TextDocumentPrinter printer(printers, fallback);
    QList<std::pair<int, int>> progress;
    printer.setProgress([&](int done, int total) { progress.append({done, total}); });

    const QStringList lines = closingReport(100);
    QCOMPARE(printer.print(lines, QStringLiteral("fechamento")), outcome);
    QCOMPARE(printers.asked, dialogs);
    // At most one of the two files may exist, and it must be the one the row names.
    QCOMPARE(QFile::exists(fallback), written == QStringLiteral("fallback"));
    QCOMPARE(QFile::exists(printed), written == QStringLiteral("printer"));
    if (written.isEmpty()) {
        QVERIFY(progress.isEmpty());
        return;
    }

    // One step per line, in order, up to the whole document.
    QCOMPARE(progress.size(), lines.size());
    for (int i = 0; i < progress.size(); ++i)
        QCOMPARE(progress[i], std::make_pair(i + 1, int(lines.size())));

    // The PDF text checks need the external Poppler tools, so the test ends early without them.
    if (!probe::havePopplerTools())
        return;
    // The row's name for the written file maps to its path: "fallback" gives fallback.pdf and
    // "printer" gives printer.pdf.
    const QString pdf = dir.filePath(written + QStringLiteral(".pdf"));
    const QStringList pages = probe::pdfPages(pdf);
    // 100 lines fill one page of 72 and a second page of 28, so index 71 ends page one and index
    // 72 starts page two.
    QCOMPARE(pages.size(), 2);
    const QStringList firstPage = pages[0].split(QLatin1Char('\n'));
    QCOMPARE(firstPage.mid(0, 4), lines.mid(0, 4));
    QCOMPARE(firstPage.value(71), lines[71]);
    QCOMPARE(pages[1].split(QLatin1Char('\n')).value(0), lines[72]);
}

QTEST_MAIN(TestTextPrinting)
#include "tst_text_printing.moc"
