#include "unit_of_work.h"

#include "connection.h"
#include "db_error.h"

namespace data {

UnitOfWork::UnitOfWork(Connection& connection) : m_connection(connection)
{
    if (m_connection.m_work)
        throw DbError(QStringLiteral("Já existe uma operação em andamento nesta conexão."));
    m_tr = std::make_unique<Transaction>(m_connection.database());
    m_connection.m_work = this;
}

UnitOfWork::~UnitOfWork()
{
    if (!m_done) {
        try {
            rollback();
        } catch (const std::exception& error) {
            // A destructor cannot throw: the engine drops the transaction with the attachment.
            qWarning("Desfazer a operação falhou: %s", error.what());
        }
    }
    if (m_connection.m_work == this)
        m_connection.m_work = nullptr;
}

Transaction& UnitOfWork::transaction()
{
    if (m_done)
        throw DbError(QStringLiteral("A operação já foi encerrada."));
    return *m_tr;
}

void UnitOfWork::onRollback(QObject* owner, std::function<void()> undo)
{
    for (const Undo& u : m_undo) {
        if (u.owner == owner)
            return;
    }
    m_undo.push_back({owner, std::move(undo)});
}

void UnitOfWork::commit()
{
    m_tr->commit();
    m_done = true;
    m_connection.m_work = nullptr;
}

void UnitOfWork::rollback()
{
    m_done = true;
    m_connection.m_work = nullptr;
    try {
        m_tr->rollback();
    } catch (const DbError&) {
        // The transaction is gone either way; its work was not committed.
    }
    // Every owner gets its turn even when one fails (a lost connection is the
    // usual reason for a rollback).
    const std::vector<Undo> undo = std::move(m_undo);
    m_undo.clear();
    for (const Undo& u : undo) {
        if (!u.owner)
            continue;
        try {
            u.run();
        } catch (const DbError&) {
        }
    }
}

} // namespace data
