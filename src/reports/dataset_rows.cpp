/*
 * Adapts a data::Dataset to RowSource by passing row counts and cell lookups to it; the dataset
 * must outlive this object.
 */
#include "dataset_rows.h"

#include "data/dataset.h"

namespace reports {

DatasetRows::DatasetRows(data::Dataset& dataset) : m_dataset(dataset) {}

int DatasetRows::rowCount() const { return m_dataset.recordCount(); }

QVariant DatasetRows::value(int row, const QString& column) const { return m_dataset.valueAt(row, column); }

} // namespace reports
