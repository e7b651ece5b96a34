#pragma once

#include "data/dataset_model.h"

#include <QList>
#include <QString>

#include <functional>

namespace data {
class Dataset;
}

namespace reports {

// Told how far an export got: rows written of the total.
using ExportProgress = std::function<void(int written, int total)>;

// Writes every row of the dataset (read to its end) to an .xlsx workbook at
// path: a bold header row of the captions, then one row per dataset row with
// typed cells — numbers, money "#,##0.00", quantities "#,##0.000", dates,
// times and moments as spreadsheet dates, everything else as text — and each
// column as wide as its caption or its values. Returns the text of what went
// wrong (leaving no file), or an empty text when the file was written.
QString exportToXlsx(data::Dataset& dataset, const QList<data::GridColumn>& columns, const QString& path,
                     const ExportProgress& progress = {});

} // namespace reports
