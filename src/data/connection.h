#pragma once

#include "database.h"
#include "role.h"
#include "table_metadata.h"
#include "transaction.h"

#include <QString>
#include <QVariant>

#include <QHash>

#include <functional>
#include <memory>

namespace data {

class UnitOfWork;

// One of the program's two connections. Reads run in a long-lived read-only,
// read-committed transaction (it holds no locks and keeps no old versions
// alive); every write runs in a short read-committed, no-wait transaction that
// is committed at once — or, while a unit of work is active, in the unit's
// transaction, committed once at its end.
class Connection {
public:
    explicit Connection(Role role);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Role role() const { return m_role; }
    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const { return m_db.isAttached(); }
    Database& database() { return m_db; }

    // The transaction reads use now: the active unit's, else the read one.
    Transaction& readTransaction();
    // The read-only transaction browsing cursors live in (never a unit's, so
    // a cursor outlives the units of work that run while it is open).
    Transaction& browseTransaction();
    UnitOfWork* activeWork() const { return m_work; }

    // Runs fn in the active unit of work, or in its own transaction that is
    // committed when fn returns and rolled back when it throws.
    void write(const std::function<void(Transaction&)>& fn);

    QVariant queryValue(const QString& sql, const QVariantList& params = {});
    qint64 execute(const QString& sql, const QVariantList& params = {});

    // Columns and key of a table of this database (read once, then cached).
    // A copy (its lists are shared, so it is cheap): it stays valid whatever
    // is read or cleared later.
    TableMetadata metadata(const QString& table);

    // Draws the next value of a generator (named as its table).
    qint64 nextKey(const QString& generator);

    // "update TABLE set COLUMN = COLUMN + ? where KEY = ?": shared totals never
    // write back a value read earlier. Returns the rows changed.
    qint64 addTo(const QString& table, const QString& column, const QVariant& delta, const QString& keyColumn,
                 const QVariant& key);

    // Runs an update meant to change exactly one row once (settle, cancel,
    // close); throws StateConflict when the row was already changed.
    void changeStateOnce(const QString& sql, const QVariantList& params);

private:
    friend class UnitOfWork;

    Role m_role;
    Database m_db;
    std::unique_ptr<Transaction> m_read;
    UnitOfWork* m_work = nullptr;
    QHash<QString, TableMetadata> m_metadata;
};

} // namespace data
