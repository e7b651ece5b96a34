/*
 * Implements Dataset. A cursor on the connection's browse transaction feeds rows into m_rows, in
 * blocks, as navigation or a view asks for them; calculated columns follow the cursor's columns.
 * insert and edit collect pending values in m_buffer and m_dirty. post writes only the dirty
 * columns, reads the row back by key, and places it in m_rows. Each change emits the signal a
 * model follows. Keys posted while the cursor is still reading are remembered so the cursor skips
 * those rows when it meets them. Inside a unit of work, insert, edit and remove arrange a reopen
 * on rollback.
 */
#include "dataset.h"

#include "connection.h"
#include "db_error.h"
#include "statement.h"
#include "unit_of_work.h"
#include "values.h"

namespace data {

namespace {

bool isEmptyValue(const QVariant& v)
{
    // Blank text counts as empty, so locate treats "" and a null column as the same value.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Numbers compare by value whatever their type; everything else exactly.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two empty values are equal; an empty value never equals a non-empty one.
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) && isEmptyValue(b);
    const auto ua = numericUnits(a);
    const auto ub = numericUnits(b);
    // The comparison is numeric only when both sides yield numeric units; a number against text
    // falls through to the string comparison.
    if (ua && ub)
        return *ua == *ub;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    // Any other pair uses QVariant equality, including its type.
    return a == b;
}

} // namespace

// A new dataset queries the table's designed SQL. Its object name ("dts" plus the table) appears
// in locate's error text.
Dataset::Dataset(Connection& connection, TableDefinition definition, QObject* parent)
    : QObject(parent), m_connection(connection), m_definition(std::move(definition)), m_sql(m_definition.designedSql)
{
    setObjectName(QStringLiteral("dts") + m_definition.table);
}

Dataset::~Dataset() = default;

// Read from the connection's metadata on every call rather than kept.
QString Dataset::keyColumn() const { return m_connection.metadata(m_definition.table).keyColumn; }

void Dataset::setQuery(const QString& sql, const QVariantList& params)
{
    // close drops the rows, any pending edit and the cursor, so the new SQL and parameters take
    // effect on the following open.
    close();
    m_sql = sql;
    m_params = params;
    open();
}

void Dataset::startCursor()
{
    // Rows are read through the connection's browse transaction. Calculated columns not already
    // among the cursor's columns (compared case-insensitively) are appended after them. fetchMore
    // pads those extra positions with empty values, and valueAt computes them.
    m_cursor = std::make_unique<Statement>(m_connection.browseTransaction(), m_sql);
    m_cursor->bindAll(m_params);
    m_cursor->execute();
    m_columns = m_cursor->columnNames();
    for (auto it = m_calculated.cbegin(); it != m_calculated.cend(); ++it) {
        if (!m_columns.contains(it.key(), Qt::CaseInsensitive))
            m_columns << it.key();
    }
}

void Dataset::open()
{
    // Opening an open dataset does nothing, so insert can call open unconditionally.
    if (isOpen())
        return;
    m_rows.clear();
    m_current = -1;
    startCursor();
    setState(State::Browse);
    // Fetches the first FetchBlock rows. The current row becomes 0, or -1 when the query returned
    // nothing.
    fetchMore();
    m_current = m_rows.empty() ? -1 : 0;
    // rowsReset fires only after the first block is in, so a model that re-reads fetchedCount sees
    // those rows.
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
}

void Dataset::close()
{
    if (!isOpen())
        return;
    // Pending edits are thrown away without cancel's signals. Observers learn only of the reset
    // and the Inactive state.
    m_cursor.reset();
    m_postedWhileReading.clear();
    m_rows.clear();
    m_current = -1;
    m_buffer.clear();
    m_dirty.clear();
    setState(State::Inactive);
    Q_EMIT rowsReset();
}

void Dataset::reopen()
{
    // The key is remembered only when a current row exists. If locate cannot find it after
    // reopening, the current row stays where open left it: 0, or -1.
    const QString key = isOpen() && m_current >= 0 ? keyColumn() : QString();
    const QVariant keyValue = key.isEmpty() ? QVariant() : valueAt(m_current, key);
    close();
    open();
    if (!key.isEmpty())
        locate(key, keyValue);
}

// The cursor exists only until it runs out of rows or fails, so false means nothing more can be
// read.
bool Dataset::canFetchMore() const { return m_cursor != nullptr; }

int Dataset::fetchMore(int count)
{
    if (!m_cursor)
        return 0;
    const int first = fetchedCount();
    const int dataColumns = m_cursor->columnCount();
    // Looks up the key's position only when some keys were posted during this read; -1 turns the
    // skip check below off.
    const int keyIndex = m_postedWhileReading.isEmpty() ? -1 : m_cursor->columnIndex(keyColumn());
    int fetched = 0;
    while (fetched < count) {
        bool more = false;
        try {
            more = m_cursor->next();
        } catch (const DbError&) {
            // A cursor that failed (a lost connection) reads no further.
            m_cursor.reset();
            throw;
        }
        // At the end of the results, the skip set goes with the cursor, because no later row can
        // repeat a posted one.
        if (!more) {
            m_cursor.reset();
            m_postedWhileReading.clear();
            break;
        }
        // post already placed this row in m_rows. Skipping it keeps a duplicate out, and it does
        // not count toward count.
        if (keyIndex >= 0 && m_postedWhileReading.contains(m_cursor->value(keyIndex).toString()))
            continue;
        QVariantList row;
        row.reserve(m_columns.size());
        for (int c = 0; c < dataColumns; ++c)
            row << m_cursor->value(c);
        // Pads every row to m_columns.size() entries; calculated positions stay empty in storage.
        for (int c = dataColumns; c < m_columns.size(); ++c)
            row << QVariant();
        m_rows.push_back(std::move(row));
        ++fetched;
    }
    // Example: with 250 rows held and 100 more read, the signal is rowsFetched(250, 349).
    if (fetched > 0)
        Q_EMIT rowsFetched(first, first + fetched - 1);
    return fetched;
}

int Dataset::recordCount()
{
    // Reads blocks of 1000 until the cursor ends; a failed read throws out of here.
    while (canFetchMore())
        fetchMore(1000);
    return fetchedCount();
}

bool Dataset::isEmpty()
{
    // Reads at most one row to answer.
    if (m_rows.empty() && canFetchMore())
        fetchMore(1);
    return m_rows.empty();
}

bool Dataset::setCurrentRow(int row)
{
    // Moving is refused during an edit, even to the row already current.
    if (m_state == State::Insert || m_state == State::Edit)
        throw DbError(QStringLiteral("Salve ou cancele as alterações antes de mudar de registro."));
    // Reads block after block until the row is held or the cursor ends.
    while (row >= fetchedCount() && canFetchMore())
        fetchMore();
    // An out-of-range row returns false and leaves the current row where it was.
    if (row < 0 || row >= fetchedCount())
        return false;
    if (row != m_current) {
        m_current = row;
        Q_EMIT currentRowChanged(row);
    }
    return true;
}

bool Dataset::first() { return setCurrentRow(0); }
bool Dataset::next() { return setCurrentRow(m_current + 1); }
// At row 0 or with no current row, this returns false without trying; next from -1 goes to row 0.
bool Dataset::prior() { return m_current > 0 && setCurrentRow(m_current - 1); }

bool Dataset::last()
{
    // Reads every row first. On an empty dataset setCurrentRow(-1) then returns false.
    recordCount();
    return setCurrentRow(fetchedCount() - 1);
}

bool Dataset::locate(const QString& column, const QVariant& value)
{
    // The name is resolved among m_columns, so calculated columns are found. The scan below
    // compares stored row values, not valueAt.
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("Campo %1 não encontrado em %2.").arg(column, objectName()));
    for (int row = 0;; ++row) {
        // Fetches another block whenever the scan reaches the end of the rows held. The scan stops
        // when the cursor has ended or a fetch brings no rows.
        if (row >= fetchedCount() && (!canFetchMore() || fetchMore() == 0))
            return false;
        // The first matching row wins.
        if (sameValue(m_rows[row][c], value))
            return setCurrentRow(row);
    }
}

int Dataset::columnIndex(const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Dataset::valueAt(int row, int column) const
{
    if (row < 0 || row >= fetchedCount() || column < 0 || column >= m_columns.size())
        return QVariant();
    // Calculated functions are keyed by upper-case name. A cursor column of the same name is
    // shadowed by the function.
    const auto calc = m_calculated.constFind(m_columns[column].toUpper());
    if (calc != m_calculated.constEnd())
        return (*calc)(*this, row);
    return m_rows[row][column];
}

QVariant Dataset::valueAt(int row, const QString& column) const { return valueAt(row, columnIndex(column)); }

QVariant Dataset::value(const QString& column) const
{
    const QString name = column.toUpper();
    // During an edit the pending value wins. A new row has nothing but its pending values, so an
    // untouched column reads empty rather than the current row's value.
    if (m_state == State::Insert || m_state == State::Edit) {
        const auto it = m_buffer.constFind(name);
        if (it != m_buffer.constEnd())
            return *it;
        if (m_state == State::Insert)
            return QVariant();
    }
    return valueAt(m_current, name);
}

void Dataset::setValue(const QString& column, const QVariant& value)
{
    requireEditing("alterar um campo");
    const QString name = column.toUpper();
    // Only columns of the table itself can be set; calculated or joined columns are refused. The
    // name is passed upper-case.
    if (!m_connection.metadata(m_definition.table).hasColumn(name))
        throw DbError(QStringLiteral("Campo %1 não existe na tabela %2.").arg(column, m_definition.table));
    m_buffer[name] = value;
    m_dirty.insert(name);
    // The hook runs after the buffer is updated, so it can read value(name) and set other columns.
    if (m_valueChanged)
        m_valueChanged(*this, name);
}

void Dataset::setCalculatedColumn(const QString& column, std::function<QVariant(const Dataset&, int)> fn)
{
    // Setting the same name again replaces the function. A new name joins m_columns only at the
    // next startCursor.
    m_calculated[column.toUpper()] = std::move(fn);
}

void Dataset::requireEditing(const char* operation) const
{
    if (m_state != State::Insert && m_state != State::Edit)
        throw DbError(
            QStringLiteral("O registro precisa estar em edição para %1.").arg(QString::fromLatin1(operation)));
}

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void Dataset::insert()
{
    open();
    // A dataset already in Insert or Edit cannot start another row.
    if (m_state != State::Browse)
        throw DbError(QStringLiteral("Salve ou cancele as alterações antes de incluir."));
    m_buffer.clear();
    m_dirty.clear();
    m_oldKey = QVariant();
    setState(State::Insert);
    // Registered before the key is drawn, so a rollback after nextKey still reloads the rows.
    undoOnRollback();
    const QString key = keyColumn();
    // Drawing through setValue marks the key dirty and runs the hook. The defaults run afterwards
    // and can read the key.
    if (m_definition.keyDraw == KeyDraw::AtStart)
        setValue(key, m_connection.nextKey(m_definition.table));
    if (m_newRowDefaults)
        m_newRowDefaults(*this);
}

void Dataset::edit()
{
    if (m_state != State::Browse || m_current < 0)
        throw DbError(QStringLiteral("Não há registro para alterar."));
    m_buffer.clear();
    m_dirty.clear();
    // The key as stored. The update's where uses it even when the edit changes the key column.
    m_oldKey = valueAt(m_current, keyColumn());
    setState(State::Edit);
    undoOnRollback();
}

void Dataset::cancel()
{
    if (m_state != State::Insert && m_state != State::Edit)
        return;
    m_buffer.clear();
    m_dirty.clear();
    setState(State::Browse);
    // Re-announces the same row so views repaint its stored values.
    Q_EMIT currentRowChanged(m_current);
}

QVariantList Dataset::rowFromBuffer(const QHash<QString, QVariant>& stored) const
{
    QVariantList row;
    // For each column: the reread value first, then (in Edit) the cached row, then (in Insert) the
    // pending value or empty. It depends on m_state, so post calls it before leaving Insert or
    // Edit.
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString name = m_columns[c].toUpper();
        const auto s = stored.constFind(name);
        if (s != stored.constEnd())
            row << *s;
        else if (m_state == State::Edit && m_current >= 0)
            row << m_rows[m_current][c];
        else
            row << m_buffer.value(name);
    }
    return row;
}

void Dataset::post()
{
    requireEditing("salvar");
    const TableMetadata meta = m_connection.metadata(m_definition.table);
    const QString key = meta.keyColumn;
    // Draws a key only when none is pending, so a key set by a user or by the defaults is kept.
    if (m_state == State::Insert && m_definition.keyDraw == KeyDraw::AtPost && isEmptyValue(m_buffer.value(key)))
        setValue(key, m_connection.nextKey(m_definition.table));

    QStringList columns;
    QVariantList values;
    // Only dirty columns are written, in the metadata's column order. On insert every other column
    // is left out of the statement.
    for (const QString& column : meta.columns) {
        if (m_dirty.contains(column)) {
            columns << column;
            values << m_buffer.value(column);
        }
    }

    QHash<QString, QVariant> stored;
    const bool inserting = m_state == State::Insert;
    const QVariant newKey = m_dirty.contains(key) ? m_buffer.value(key) : m_oldKey;
    // An edit that changed nothing is cancelled without touching the database.
    if (!inserting && columns.isEmpty()) {
        cancel();
        return;
    }

    // The write, its row-count check and the reread all run on the same transaction tr.
    m_connection.write([&](Transaction& tr) {
        if (inserting) {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            tr.execute(
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(m_definition.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        } else {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ?");
            // The old key goes last, matching the where's mark. Example: NOME and PRECO dirty with
            // key ID gives "update T set NOME = ?, PRECO = ? where ID = ?" with [nome, preco,
            // oldKey].
            values << m_oldKey;
            const qint64 changed = tr.execute(QStringLiteral("update %1 set %2 where %3 = ?")
                                                  .arg(m_definition.table, sets.join(QStringLiteral(", ")), key),
                                              values);
            // Zero rows updated means no row still has the old key.
            if (changed == 0)
                throw DbError(QStringLiteral("O registro foi excluído por outro usuário."));
        }
        // The row is read back under its new key, so values set by the database show. Names are
        // upper-cased to match the buffer's keys. When no row comes back, stored stays empty and
        // the cached or pending values are used.
        Statement reread(tr, QStringLiteral("select * from %1 where %2 = ?").arg(m_definition.table, key));
        reread.bind(0, newKey);
        reread.execute();
        if (reread.next()) {
            for (int c = 0; c < reread.columnCount(); ++c)
                stored[reread.column(c).name.toUpper()] = reread.value(c);
        }
    });

    const QVariantList row = rowFromBuffer(stored);
    m_buffer.clear();
    m_dirty.clear();
    if (inserting) {
        // Remembered only while the cursor can still deliver this row.
        if (m_cursor)
            m_postedWhileReading.insert(newKey.toString());
        // The new row takes the current position (0 when none) and pushes the rest down. Example:
        // current 5 puts it at 5, and the old row 5 becomes 6.
        const int at = m_current < 0 ? 0 : m_current;
        m_rows.insert(m_rows.begin() + at, row);
        m_current = at;
        setState(State::Browse);
        Q_EMIT rowInserted(at);
    } else {
        m_rows[m_current] = row;
        setState(State::Browse);
        Q_EMIT rowChanged(m_current);
    }
    Q_EMIT currentRowChanged(m_current);
}

void Dataset::remove()
{
    if (m_state != State::Browse || m_current < 0)
        throw DbError(QStringLiteral("Não há registro para excluir."));
    const QString key = keyColumn();
    const QVariant keyValue = valueAt(m_current, key);
    // Registered before the delete, so a failure in this same unit of work still reloads.
    undoOnRollback();
    m_connection.write([&](Transaction& tr) {
        tr.execute(QStringLiteral("delete from %1 where %2 = ?").arg(m_definition.table, key), {keyValue});
    });
    const int removed = m_current;
    m_rows.erase(m_rows.begin() + removed);
    // Removing the last row moves the current row to the new last one. Example: 3 rows with
    // current 2 leaves current 1; removing the only row leaves -1.
    if (m_current >= fetchedCount())
        m_current = fetchedCount() - 1;
    Q_EMIT rowRemoved(removed);
    Q_EMIT currentRowChanged(m_current);
}

void Dataset::undoOnRollback()
{
    // Inside a unit of work, a rollback (after this or a later failure)
    // reloads the rows, so nothing of the lost work stays cached or pending.
    if (UnitOfWork* work = m_connection.activeWork())
        work->onRollback(this, [this] { reopen(); });
}

} // namespace data
