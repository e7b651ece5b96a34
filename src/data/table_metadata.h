#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace data {

class Transaction;

// What a table column holds, as screens need to know it (kind of editor,
// maximum length, what the registration stamp writes).
struct ColumnType {
    enum class Kind { Text, Integer, Decimal, Date, Time, Timestamp, Blob, Other };
    Kind kind = Kind::Other;
    int length = 0; // characters, for Text
    int scale = 0;  // decimals, for Decimal
};

// A table's columns (in order), their types and its key column, as the
// database has them.
struct TableMetadata {
    QString table;
    QString keyColumn;
    QStringList columns;
    QHash<QString, ColumnType> types; // by upper-case column name

    bool hasColumn(const QString& column) const { return columns.contains(column, Qt::CaseInsensitive); }
    // Kind Other for a column the table does not have.
    ColumnType typeOf(const QString& column) const { return types.value(column.toUpper()); }
    static TableMetadata read(Transaction& tr, const QString& table);
};

} // namespace data
