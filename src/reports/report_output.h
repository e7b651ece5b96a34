#pragma once

#include "laid_out_document.h"
#include "page_painter.h"

#include <QString>

namespace reports {

// How a document left the program.
enum class Delivery { Printed, SavedAsPdf, Cancelled, Failed };

bool writePdf(const LaidOutDocument& document, const QString& path, const PaintProgress& progress = {});

} // namespace reports
