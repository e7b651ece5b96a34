#pragma once

#include "data/dataset_model.h"
#include "data/table_metadata.h"

class QTableView;

namespace forms {

// Sets each grid column as wide as its caption or the values its column
// type holds, whichever is wider; returns the columns' total width.
int fitGridColumns(QTableView* grid, const QList<data::GridColumn>& columns, const data::TableMetadata& table);

// As fitGridColumns, for a grid that should not be wider than maxWidth: the
// widest column (the description or name) stretches over what the others
// leave, and gives way to them down to a readable width; beyond that the
// grid scrolls sideways. Returns the width the grid needs.
int fitGridColumnsWithin(QTableView* grid, const QList<data::GridColumn>& columns, const data::TableMetadata& table,
                         int maxWidth);

// A read-only grid of whole rows, one chosen at a time: no row numbers, one
// line of text a row, alternating colours, the last column to the edge.
void setUpRowGrid(QTableView* grid);

} // namespace forms
