/*
 * Lays out a two-page cash-entries report and opens it in the dialog returned by createPreview.
 * The test checks that the dialog starts maximised at actual size showing both pages. It then
 * checks that the save action asks the given callback for a file name and writes the PDF to the
 * path the callback returns.
 */
#include "report_probe.h"

#include "reports/layouts/cash_entries_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/ui/report_preview.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace reports;

class TestReportPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensMaximisedAtActualSizeAndSavesPdf();
};

void TestReportPreview::opensMaximisedAtActualSizeAndSavesPdf()
{
    MemoryRows rows;
    for (int i = 0; i < 30; ++i)
        rows.append({{QStringLiteral("TPLANC"), QStringLiteral("Entrada")},
                     {QStringLiteral("VLLANC"), probe::money("1")},
                     {QStringLiteral("DTCAD"), QDate(2024, 5, 14)}});
    ReportInputs in;
    in.company = probe::sampleCompany();
    const LaidOutDocument doc = layOutReport(layouts::cashEntriesReport(), rows, in);
    // Thirty entries fill more than one page, as in the PDF tests.
    QCOMPARE(doc.pages.size(), 2);

    QTemporaryDir dir;
    QString suggested;
    const QString path = dir.filePath(QStringLiteral("salvo")); // the extension is added
    // The callback receives the suggested name and returns where to save. The dialog has no
    // parent, so the unique_ptr owns it.
    std::unique_ptr<QPrintPreviewDialog> dialog(createPreview(doc, nullptr, [&](QWidget*, const QString& name) {
        suggested = name;
        return path;
    }));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    QVERIFY(dialog->windowState() & Qt::WindowMaximized);
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    QVERIFY(view);
    // CustomZoom at factor 1.0 means actual size, not fit-to-page.
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::CustomZoom);
    QCOMPARE(view->zoomFactor(), 1.0);
    QCOMPARE(view->pageCount(), 2);

    auto* save = dialog->findChild<QAction*>(QStringLiteral("savePdfAction"));
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("Salvar como PDF"));
    save->trigger();
    // The suggested name is the report title plus .pdf.
    QCOMPARE(suggested, QStringLiteral("RELATÓRIO DE LANÇAMENTOS DO CAIXA.pdf"));
    QVERIFY(QFile::exists(path + QStringLiteral(".pdf")));
    // Reading the pages back is optional; the file's existence is checked in any case.
    if (probe::havePopplerTools())
        QCOMPARE(probe::pdfPages(path + QStringLiteral(".pdf")).size(), 2);
}

QTEST_MAIN(TestReportPreview)
#include "tst_report_preview.moc"
