#include "statement_cache.h"

#include "database.h"
#include "prepared_statement.h"

#include <algorithm>

namespace data {

namespace {

constexpr size_t MaxKept = 48;

} // namespace

// In the order they came back: the first is the one used longest ago.
struct StatementCache::Kept {
    QString sql;
    std::unique_ptr<PreparedStatement> statement;
};

StatementCache::StatementCache() = default;
StatementCache::~StatementCache() = default;

std::unique_ptr<PreparedStatement> StatementCache::take(const QString& sql)
{
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.sql == sql; });
    if (it == m_kept.end())
        return nullptr;
    std::unique_ptr<PreparedStatement> statement = std::move(it->statement);
    m_kept.erase(it);
    return statement;
}

void StatementCache::give(const QString& sql, std::unique_ptr<PreparedStatement> statement)
{
    if (!keeping())
        return;
    // The same text run twice at once: the copy that comes back second goes.
    if (std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.sql == sql; }))
        return;
    if (m_kept.size() >= MaxKept)
        m_kept.erase(m_kept.begin());
    m_kept.push_back({sql, std::move(statement)});
}

void StatementCache::clear() { m_kept.clear(); }

KeptStatements::KeptStatements(Database& database) : m_database(database) { ++m_database.statements().m_holders; }

KeptStatements::~KeptStatements()
{
    StatementCache& cache = m_database.statements();
    if (--cache.m_holders == 0)
        cache.clear();
}

} // namespace data
