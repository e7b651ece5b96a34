#pragma once

#include "reports/laid_out_document.h"

#include <QString>

#include <functional>

class QPrintPreviewDialog;
class QWidget;

namespace reports {

// Asks where to save a PDF; an empty path cancels.
using PdfPathQuestion = std::function<QString(QWidget* parent, const QString& suggestedName)>;

// The preview of reports marked for preview: maximised, at 100 % zoom, with
// the dialog's print button and a "Salvar como PDF" action. Returned unshown;
// the caller owns it. Without a question the system file dialog asks.
QPrintPreviewDialog* createPreview(const LaidOutDocument& document, QWidget* parent, PdfPathQuestion askPdfPath = {});

// Shows the preview and waits until the user closes it.
void preview(const LaidOutDocument& document, QWidget* parent);

} // namespace reports
