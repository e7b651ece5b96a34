#pragma once

#include "row_source.h"

#include <QList>
#include <QVariantHash>

namespace reports {

// Rows held in memory; a column a row does not name is null.
class MemoryRows final : public RowSource {
public:
    MemoryRows() = default;
    MemoryRows(std::initializer_list<QVariantHash> rows) : m_rows(rows) {}

    void append(const QVariantHash& row) { m_rows.append(row); }

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, const QString& column) const override;

private:
    QList<QVariantHash> m_rows;
};

} // namespace reports
