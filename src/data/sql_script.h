#pragma once

#include <QString>
#include <QStringList>

namespace data {

// Splits an SQL script into statements: separated by the current terminator
// (";" until a "SET TERM" changes it), ignoring terminators inside quotes and
// comments. "SET TERM" lines themselves are consumed; empty statements dropped.
QStringList splitSqlScript(const QString& script);

// True for "COMMIT", "COMMIT WORK" (any case, any spacing).
bool isCommitStatement(const QString& statement);

} // namespace data
