#pragma once

#include <QList>
#include <QString>

namespace data {

// Appends to a list of {column, caption} columns (grid or search columns) the
// rows of a table written in the code: the column name in Latin-1, the
// caption in UTF-8.
template <typename Column, typename Rows>
void appendColumns(QList<Column>& columns, const Rows& rows)
{
    for (const auto& row : rows)
        columns.append({QString::fromLatin1(row[0]), QString::fromUtf8(row[1])});
}

} // namespace data
