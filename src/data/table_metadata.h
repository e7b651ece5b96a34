#pragma once

#include <QString>
#include <QStringList>

namespace data {

class Transaction;

// A table's columns (in order) and its key column, as the database has them.
struct TableMetadata {
    QString table;
    QString keyColumn;
    QStringList columns;

    bool hasColumn(const QString& column) const { return columns.contains(column, Qt::CaseInsensitive); }
    static TableMetadata read(Transaction& tr, const QString& table);
};

} // namespace data
