/*
 * Writes a laid-out document to a PDF file at 1200 dpi in the document's page layout. If the
 * writer rejects the layout, it returns false without painting.
 */
#include "report_output.h"

#include <QPdfWriter>

namespace reports {

bool writePdf(const LaidOutDocument& document, const QString& path, const PaintProgress& progress)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Balcora"));
    writer.setTitle(document.title);
    writer.setResolution(1200);
    if (!writer.setPageLayout(document.page.deviceLayout()))
        return false;
    return paintDocument(document, writer, progress);
}

} // namespace reports
