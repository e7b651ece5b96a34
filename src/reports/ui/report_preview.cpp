/*
 * Builds the print preview of a laid-out document. The dialog repaints by printing a shared copy
 * of the document onto its own printer, and, when the dialog's toolbar is found, gains an action
 * that writes the same copy to a PDF at a path the question returns. preview owns the dialog and
 * runs it modally, deleting it once it closes.
 */
#include "report_preview.h"

#include "reports/ui/report_printing.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include <memory>

namespace reports {

namespace {

QString askWithFileDialog(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar como PDF"), suggestedName,
                                        QStringLiteral("Documento PDF (*.pdf)"));
}

} // namespace

QPrintPreviewDialog* createPreview(const LaidOutDocument& document, QWidget* parent, PdfPathQuestion askPdfPath)
{
    // The copy lives as long as the lambdas that hold it, so the caller's document may go away as
    // soon as this returns.
    auto shared = std::make_shared<const LaidOutDocument>(document);
    auto* dialog = new QPrintPreviewDialog(parent);
    dialog->setWindowTitle(document.title);
    dialog->printer()->setFullPage(true);
    dialog->printer()->setPageLayout(document.page.deviceLayout());
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [shared](QPrinter* printer) { printDocument(*shared, *printer); });

    // The toolbar and the preview widget are the dialog's own children; when findChild misses
    // either, the save action or the zoom setting is simply left out.
    if (auto* toolBar = dialog->findChild<QToolBar*>()) {
        if (!askPdfPath)
            askPdfPath = &askWithFileDialog;
        QAction* save = toolBar->addAction(QStringLiteral("Salvar como PDF"));
        save->setObjectName(QStringLiteral("savePdfAction"));
        QObject::connect(save, &QAction::triggered, dialog, [dialog, shared, askPdfPath] {
            QString path = askPdfPath(dialog, shared->title + QStringLiteral(".pdf"));
            if (path.isEmpty())
                return;
            // For example "Lucro" becomes "Lucro.pdf", while "Lucro.PDF" is kept as typed.
            if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                path += QStringLiteral(".pdf");
            writePdf(*shared, path);
        });
    }
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    return dialog;
}

void preview(const LaidOutDocument& document, QWidget* parent)
{
    std::unique_ptr<QPrintPreviewDialog> dialog(createPreview(document, parent));
    dialog->exec();
}

} // namespace reports
