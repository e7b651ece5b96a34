#pragma once

#include "transaction.h"

#include <functional>
#include <memory>
#include <vector>

namespace data {

class Connection;

// A business operation that writes several rows: every write through the
// connection (dataset posts included) joins this one transaction, committed
// once by commit(). Destroyed without commit, it rolls back and nothing of
// the operation remains; datasets it touched reload their rows.
class UnitOfWork {
public:
    explicit UnitOfWork(Connection& connection);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    Transaction& transaction() { return *m_tr; }
    void commit();
    void rollback();

    // Called after a rollback (e.g. a dataset reloading what it cached).
    void onRollback(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

private:
    Connection& m_connection;
    std::unique_ptr<Transaction> m_tr;
    std::vector<std::function<void()>> m_undo;
    bool m_done = false;
};

} // namespace data
