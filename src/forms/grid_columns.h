#pragma once

#include "data/dataset_model.h"
#include "data/table_metadata.h"

class QTableView;

namespace forms {

// Sets each grid column as wide as its caption or the values its column
// type holds, whichever is wider; returns the columns' total width.
int fitGridColumns(QTableView* grid, const QList<data::GridColumn>& columns, const data::TableMetadata& table);

// A read-only grid of whole rows, one chosen at a time: no row numbers, one
// line of text a row, alternating colours, the last column to the edge.
void setUpRowGrid(QTableView* grid);

} // namespace forms
