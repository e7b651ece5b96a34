#pragma once

#include "transaction.h"

#include <QObject>
#include <QPointer>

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

    // The unit's transaction; using it after commit or rollback is an error.
    Transaction& transaction();
    void commit();
    void rollback();

    // Runs undo after a rollback, once per owner, unless the owner is gone by
    // then (e.g. a dataset reloading what it cached).
    void onRollback(QObject* owner, std::function<void()> undo);

private:
    struct Undo {
        QPointer<QObject> owner;
        std::function<void()> run;
    };

    Connection& m_connection;
    std::unique_ptr<Transaction> m_tr;
    std::vector<Undo> m_undo;
    bool m_done = false;
};

} // namespace data
