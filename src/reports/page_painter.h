#pragma once

#include "laid_out_document.h"

#include <QPagedPaintDevice>

#include <functional>

namespace reports {

// Called after each item is painted: (items painted, items in the document).
using PaintProgress = std::function<void(int, int)>;

// Paints the pages on a device whose page layout is already the document's and
// whose origin is the paper's corner. False when painting could not start.
bool paintDocument(const LaidOutDocument& document, QPagedPaintDevice& device, const PaintProgress& progress = {});

} // namespace reports
