/*
 * Routes a connection's reads and writes to the right transaction. Reads go to the active unit of
 * work's transaction or to a read-only one created on first use. Writes either join that unit or
 * run in their own transaction, committed when fn returns. Table metadata is cached by upper-cased
 * name until close clears the cache.
 */
#include "connection.h"

#include "db_error.h"
#include "state_conflict.h"
#include "statement.h"
#include "unit_of_work.h"

namespace data {

namespace {

TransactionOptions readOptions()
{
    TransactionOptions o;
    o.readOnly = true;
    return o;
}

} // namespace

Connection::Connection(Role role) : m_role(role), m_db(role) {}

Connection::~Connection() { m_read.reset(); }

void Connection::open(const ConnectionParams& params)
{
    // Reopening closes first, so the old read transaction and metadata cache are dropped before
    // the new attach.
    close();
    m_db.attach(params);
}

void Connection::close()
{
    // The read transaction belongs to the current attachment, so it is ended before the detach.
    m_read.reset();
    m_metadata.clear();
    if (m_db.isAttached()) {
        try {
            m_db.detach();
        } catch (const DbError&) {
            // A lost server cannot be detached cleanly; the handle is gone anyway.
        }
    }
}

Transaction& Connection::readTransaction() { return m_work ? m_work->transaction() : browseTransaction(); }

Transaction& Connection::browseTransaction()
{
    if (!m_read)
        m_read = std::make_unique<Transaction>(m_db, readOptions());
    return *m_read;
}

void Connection::write(const std::function<void(Transaction&)>& fn)
{
    // Inside a unit of work there is no commit here; fn's changes wait for the unit's own commit.
    if (m_work) {
        fn(m_work->transaction());
        return;
    }
    Transaction tr(m_db);
    fn(tr); // rolled back by the destructor when fn throws
    tr.commit();
}

QVariant Connection::queryValue(const QString& sql, const QVariantList& params)
{
    return readTransaction().queryValue(sql, params);
}

qint64 Connection::execute(const QString& sql, const QVariantList& params)
{
    qint64 rows = 0;
    write([&](Transaction& tr) { rows = tr.execute(sql, params); });
    return rows;
}

TableMetadata Connection::metadata(const QString& table)
{
    // Names are stored upper-cased, so "items" and "ITEMS" share one cache entry.
    const QString name = table.toUpper();
    auto it = m_metadata.find(name);
    if (it == m_metadata.end())
        it = m_metadata.insert(name, TableMetadata::read(readTransaction(), name));
    return *it;
}

qint64 Connection::nextKey(const QString& generator)
{
    // A generator is outside transaction control: the value is never reused.
    return queryValue(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator)).toLongLong();
}

qint64 Connection::addTo(const QString& table, const QString& column, const QVariant& delta, const QString& keyColumn,
                         const QVariant& key)
{
    // coalesce lets a NULL total start from 0 instead of staying NULL after the addition. The
    // table, column and key names go into the SQL text, while delta and key are bound parameters.
    return execute(QStringLiteral("update %1 set %2 = coalesce(%2, 0) + ? where %3 = ?").arg(table, column, keyColumn),
                   {delta, key});
}

void Connection::changeStateOnce(const QString& sql, const QVariantList& params)
{
    // Checked before the commit, so a wrong count leaves nothing changed.
    write([&](Transaction& tr) {
        // Zero rows (already changed or deleted) and more than one row both count as a conflict.
        // The throw leaves write, so its own transaction is rolled back by the destructor.
        if (tr.execute(sql, params) != 1)
            throw StateConflict(QStringLiteral("O registro já foi alterado por outro usuário ou não existe mais."));
    });
}

} // namespace data
