#pragma once

#include "row_source.h"

namespace data {
class Dataset;
}

namespace reports {

// The rows of a dataset its caller opened, on the caller's query and order. A
// report needs them all, so the remaining rows are read when the report asks
// for the row count.
class DatasetRows : public RowSource {
public:
    explicit DatasetRows(data::Dataset& dataset);
    int rowCount() const override;
    QVariant value(int row, const QString& column) const override;

private:
    data::Dataset& m_dataset;
};

} // namespace reports
