#include "script_runner.h"

#include "connection.h"
#include "sql_script.h"
#include "transaction.h"

namespace data {

void executeScript(Connection& connection, const QStringList& lines)
{
    const QStringList statements = splitSqlScript(lines.join(QLatin1Char('\n')));
    // Statements between commits run as one write; after a failure the
    // earlier, committed groups stay.
    QStringList group;
    auto runGroup = [&] {
        if (group.isEmpty())
            return;
        connection.write([&](Transaction& tr) {
            for (const QString& s : group)
                tr.execute(s);
        });
        group.clear();
    };
    for (const QString& statement : statements) {
        if (isCommitStatement(statement))
            runGroup();
        else
            group << statement;
    }
    runGroup();
}

} // namespace data
