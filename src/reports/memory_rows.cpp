/*
 * Reads one cell of the held rows. A row outside the range gives a null QVariant, just as a column
 * that a row lacks does.
 */
#include "memory_rows.h"

namespace reports {

QVariant MemoryRows::value(int row, const QString& column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(column);
}

} // namespace reports
