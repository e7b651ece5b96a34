#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <ibase.h>

#include <memory>
#include <vector>

namespace data {

class Database;
struct PreparedStatement;
class Transaction;

// What the database says about a result column.
struct ColumnInfo {
    QString name;   // alias as selected
    short type = 0; // SQL_* without the nullable bit
    short subType = 0;
    short scale = 0;
    short length = 0; // bytes
    bool nullable = false;
};

// A prepared statement with bound parameters. Values travel as QVariant:
// NUMERIC(18,2) columns read as core::Money, NUMERIC(18,3) as core::Quantity
// (exact scaled integers, never double), DATE/TIME/TIMESTAMP as
// QDate/QTime/QDateTime, VARCHAR and text blobs as QString, binary blobs as
// QByteArray, NULL as an invalid QVariant.
class Statement {
public:
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int parameterCount() const;
    // Index is 0-based. Each bind converts by the type of the value given,
    // whatever was bound there before. Every parameter must be bound (NULL
    // included) before execute().
    void bind(int index, const QVariant& value);
    void bindAll(const QVariantList& values);

    // Runs the statement; a select opens its cursor (read rows with next()).
    void execute();
    bool next();
    void close();

    int columnCount() const;
    const ColumnInfo& column(int index) const;
    int columnIndex(const QString& name) const; // -1 when absent; case-insensitive
    QStringList columnNames() const;
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(int index) const;

    // Rows inserted, updated or deleted by the last execute().
    qint64 rowsAffected() const;
    const QString& sql() const { return m_sql; }

private:
    void prepare();
    void describeOutput();
    void readBlob(const ISC_QUAD& id, bool text, QVariant& out) const;
    ISC_QUAD writeBlob(const QByteArray& bytes);
    QVariant readColumn(int index) const;

    Transaction& m_tr;
    Database& m_db;
    QString m_sql;
    std::unique_ptr<PreparedStatement> m_p;
    bool m_clean = true; // no run or fetch failed: the preparation can be kept
    bool m_cursorOpen = false;
    bool m_singletonPending = false; // execute2 already filled the one row
    bool m_hasRow = false;
};

} // namespace data
