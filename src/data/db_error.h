#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

namespace data {

// A failure reported by the database (or the client library). Carries what the
// program needs to react: the SQLCODE, the engine's error codes, the database's
// own text and, for constraint violations, the constraint and table names.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        UniqueViolation,     // PRIMARY or UNIQUE KEY constraint
        ForeignKeyViolation, // FOREIGN KEY constraint
        RowReferenced,       // a delete refused by a delete guard
        LockConflict,
        ConnectionLost,
    };

    DbError(long sqlCode, std::vector<long> engineCodes, const QString& text);
    // An error of the program's own data layer (no engine codes).
    explicit DbError(const QString& text);

    long sqlCode() const { return m_sqlCode; }
    const std::vector<long>& engineCodes() const { return m_engineCodes; }
    bool hasEngineCode(long code) const;
    const QString& text() const { return m_text; }
    Kind kind() const { return m_kind; }
    const QString& constraintName() const { return m_constraint; }
    const QString& tableName() const { return m_table; }

private:
    long m_sqlCode = 0;
    std::vector<long> m_engineCodes;
    QString m_text;
    Kind m_kind = Kind::Other;
    QString m_constraint;
    QString m_table;
};

// The text shown to the user: the failures a shop meets (the server lost or
// not answering, a value longer or larger than its column, a full or
// unwritable disk, a record in use elsewhere) in Portuguese, with the
// engine's own text after "Detalhe:"; any other failure as the engine words it.
QString userText(const DbError& error);

} // namespace data
