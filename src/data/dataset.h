#pragma once

#include "table_catalog.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace data {

class Connection;
class Statement;

// A dataset of one table on one connection, owned by the screen or operation
// that opened it and disposed with it: a query whose rows are fetched as they
// are needed, a current row, and the insert / edit / post / cancel / delete
// cycle. Writes are keyed by the table's key column (the old key value in the
// where of update and delete); every post reads its row back so values set
// by the database show at once.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    static constexpr int FetchBlock = 100;

    Dataset(Connection& connection, TableDefinition definition, QObject* parent = nullptr);
    ~Dataset() override;

    Connection& connection() { return m_connection; }
    const QString& table() const { return m_definition.table; }
    const TableDefinition& definition() const { return m_definition; }
    QString keyColumn() const;
    State state() const { return m_state; }

    // The select text and its bound values; a new dataset starts on the
    // table's designed query. setQuery closes, replaces and opens.
    void setQuery(const QString& sql, const QVariantList& params = {});
    const QString& query() const { return m_sql; }
    void open();
    void close();
    // Reopens with the same query and returns to the same row when it is still there.
    void reopen();
    bool isOpen() const { return m_state != State::Inactive; }

    int fetchedCount() const { return static_cast<int>(m_rows.size()); }
    bool canFetchMore() const;
    int fetchMore(int count = FetchBlock);
    int recordCount(); // reads every remaining row
    bool isEmpty();

    int currentRow() const { return m_current; }
    bool setCurrentRow(int row); // fetches up to row when needed
    bool first();
    bool last();
    bool next();
    bool prior();
    bool locate(const QString& column, const QVariant& value);

    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& column) const;
    // The current row's value; while inserting or editing, the pending one.
    QVariant value(const QString& column) const;
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString& column) const;
    void setValue(const QString& column, const QVariant& value);

    void insert();
    void edit();
    void post();
    void cancel();
    void remove();
    bool isModified() const { return !m_dirty.isEmpty(); }

    // Values a new row gets as soon as it is started.
    void setNewRowDefaults(std::function<void(Dataset&)> defaults) { m_newRowDefaults = std::move(defaults); }
    // Runs after setValue (for values derived from others).
    void setValueChangedHook(std::function<void(Dataset&, const QString&)> hook) { m_valueChanged = std::move(hook); }
    // A column computed from the row's position, not stored.
    void setCalculatedColumn(const QString& column, std::function<QVariant(const Dataset&, int row)> fn);

Q_SIGNALS:
    void stateChanged(data::Dataset::State state);
    void currentRowChanged(int row);
    void rowsReset();
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    void requireEditing(const char* operation) const;
    void setState(State state);
    void startCursor();
    QVariantList rowFromBuffer(const QHash<QString, QVariant>& stored) const;
    void undoOnRollback();

    Connection& m_connection;
    TableDefinition m_definition;
    QString m_sql;
    QVariantList m_params;
    State m_state = State::Inactive;
    std::unique_ptr<Statement> m_cursor;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    int m_current = -1;

    // Keys of rows posted while the cursor is still reading: a read-committed
    // cursor may meet them again.
    QSet<QString> m_postedWhileReading;
    QHash<QString, QVariant> m_buffer; // pending values by upper-case column
    QSet<QString> m_dirty;
    QVariant m_oldKey;

    std::function<void(Dataset&)> m_newRowDefaults;
    std::function<void(Dataset&, const QString&)> m_valueChanged;
    QHash<QString, std::function<QVariant(const Dataset&, int)>> m_calculated;
};

} // namespace data
