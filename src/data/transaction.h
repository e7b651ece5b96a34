#pragma once

#include <QString>
#include <QVariant>

#include <ibase.h>

namespace data {

class Database;

struct TransactionOptions {
    enum class Isolation { ReadCommitted, Snapshot };
    Isolation isolation = Isolation::ReadCommitted;
    bool recordVersion = true; // read committed: see the latest committed version
    bool wait = false;         // fail at once on a lock conflict
    bool readOnly = false;
};

// A transaction on one database. Started on construction (or by start());
// commitRetaining keeps it open, commit and rollback end it.
class Transaction {
public:
    explicit Transaction(Database& db, TransactionOptions options = {});
    ~Transaction(); // rolls back an active transaction
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    bool isActive() const { return m_handle != 0; }

    Database& database() { return m_db; }
    isc_tr_handle* handle();

    // Runs a statement that returns no rows; returns the rows it changed.
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or an invalid QVariant when no row.
    QVariant queryValue(const QString& sql, const QVariantList& params = {});

private:
    Database& m_db;
    TransactionOptions m_options;
    isc_tr_handle m_handle = 0;
};

} // namespace data
