#pragma once

#include "data/dataset_model.h"
#include "data/table_metadata.h"

#include <limits>

class QFontMetrics;
class QTableView;

namespace forms {

constexpr int NoGridWidthLimit = std::numeric_limits<int>::max();

// The widths of a grid's columns: each as wide as its caption or the values
// its column type holds, whichever is wider. When they add up to more than
// maxWidth, the widest column (the description or name) is `stretched`: it
// takes what the others leave, down to a readable width, while the other
// texts give way to their caption (or nine letters); beyond that the grid
// scrolls sideways. `total` is the width the grid needs.
struct GridColumnWidths {
    QList<int> widths;
    int stretched = -1; // none
    int total = 0;
};
GridColumnWidths gridColumnWidths(const QFontMetrics& metrics, const QList<data::GridColumn>& columns,
                                  const data::TableMetadata& table, int maxWidth = NoGridWidthLimit);

// Sets a grid's columns to gridColumnWidths (in the grid's font); returns
// the width the grid needs.
int fitGridColumns(QTableView* grid, const QList<data::GridColumn>& columns, const data::TableMetadata& table,
                   int maxWidth = NoGridWidthLimit);

// A read-only grid of whole rows, one chosen at a time: no row numbers, one
// line of text a row, alternating colours, the last column to the edge.
void setUpRowGrid(QTableView* grid);

} // namespace forms
