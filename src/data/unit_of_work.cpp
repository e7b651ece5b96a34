#include "unit_of_work.h"

#include "connection.h"
#include "db_error.h"

namespace data {

UnitOfWork::UnitOfWork(Connection& connection)
    : m_connection(connection)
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
        } catch (...) {
        }
    }
    if (m_connection.m_work == this)
        m_connection.m_work = nullptr;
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
    for (auto& undo : m_undo)
        undo();
    m_undo.clear();
}

} // namespace data
