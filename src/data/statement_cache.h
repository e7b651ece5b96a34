#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace data {

class Database;
struct PreparedStatement;

// The statements one attachment prepared, kept for the next run of the same
// text while some KeptStatements holds the database: preparing is most of
// the engine's work for a short statement, and a screen that runs the same
// few on every key (the checkout's scan) should pay it once. The least
// recently used is dropped beyond a few dozen; all are dropped when the last
// holder goes and before the attachment ends.
class StatementCache {
public:
    StatementCache();
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    bool keeping() const { return m_holders > 0; }
    // The statement kept for `sql`, lent out (nullptr when none).
    std::unique_ptr<PreparedStatement> take(const QString& sql);
    // Keeps a statement that ran cleanly, when keeping; drops it otherwise.
    void give(const QString& sql, std::unique_ptr<PreparedStatement> statement);
    // Frees every kept statement (the attachment still open).
    void clear();

private:
    friend class KeptStatements;
    struct Kept;
    std::vector<Kept> m_kept;
    int m_holders = 0;
};

// While one lives, statements run on `database` keep their preparation.
class KeptStatements {
public:
    explicit KeptStatements(Database& database);
    ~KeptStatements();
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

private:
    Database& m_database;
};

} // namespace data
