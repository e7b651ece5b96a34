#include "schema_migrator.h"

#include "database.h"
#include "db_error.h"
#include "sql_script.h"
#include "transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

// Resources of a static library must be registered explicitly.
static void registerSchemaScripts() { Q_INIT_RESOURCE(schema); }

namespace data {

namespace {

QString kindName(SchemaKind kind)
{
    return kind == SchemaKind::Server ? QStringLiteral("server") : QStringLiteral("local");
}

// Level -> resource path of its script.
std::map<int, QString> scripts(SchemaKind kind)
{
    registerSchemaScripts();
    std::map<int, QString> result;
    const QString dir = QStringLiteral(":/schema/") + kindName(kind);
    static const QRegularExpression nameRx(QStringLiteral("^(\\d+)_.*\\.sql$"));
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        const auto m = nameRx.match(f);
        if (m.hasMatch())
            result[m.captured(1).toInt()] = dir + QLatin1Char('/') + f;
    }
    return result;
}

// What the database's description records: the last complete level and,
// while an upgrade is under way, how many statements of the next level ran.
struct Progress {
    int level = 0;
    int statementsDone = 0;
};

QString describe(SchemaKind kind, Progress p)
{
    QString text = QStringLiteral("Balcora %1 schema %2").arg(kindName(kind)).arg(p.level);
    if (p.statementsDone > 0)
        text += QStringLiteral(" +%1").arg(p.statementsDone);
    return text;
}

Progress readProgress(Database& db, SchemaKind kind)
{
    Transaction tr(db, {.readOnly = true});
    const QString description = tr.queryValue(QStringLiteral("select RDB$DESCRIPTION from RDB$DATABASE")).toString();
    tr.commit();
    static const QRegularExpression rx(QStringLiteral("^Balcora (server|local) schema (\\d+)(?: \\+(\\d+))?$"));
    const auto m = rx.match(description.trimmed());
    if (!m.hasMatch())
        return {};
    if (m.captured(1) != kindName(kind))
        throw DbError(QStringLiteral("A base de dados %1 não é uma base %2.").arg(db.databaseName(), kindName(kind)));
    return {m.captured(2).toInt(), m.captured(3).toInt()};
}

// Within the caller's transaction, so a statement and the record of it
// commit together.
void record(Transaction& tr, SchemaKind kind, Progress p)
{
    // DDL cannot take parameters; the text is built from numbers only.
    tr.execute(QStringLiteral("COMMENT ON DATABASE IS '%1'").arg(describe(kind, p)));
}

} // namespace

int SchemaMigrator::latestLevel(SchemaKind kind)
{
    const auto all = scripts(kind);
    return all.empty() ? 0 : all.rbegin()->first;
}

int SchemaMigrator::currentLevel(Database& db, SchemaKind kind) { return readProgress(db, kind).level; }

int SchemaMigrator::migrate(Database& db, SchemaKind kind, int targetLevel)
{
    const Progress start = readProgress(db, kind);
    int applied = 0;
    for (const auto& [level, path] : scripts(kind)) {
        if (level <= start.level || (targetLevel >= 0 && level > targetLevel))
            continue;
        // The base script only runs on a new database, which its creator
        // drops when it fails; every later script records each statement, so
        // a failed upgrade resumes where it stopped instead of tripping over
        // objects it already created.
        const bool recordEachStatement = level > 1;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Script de atualização ausente: %1").arg(path));
        const QStringList statements = splitSqlScript(QString::fromUtf8(file.readAll()));
        const int skip = level == start.level + 1 ? start.statementsDone : 0;

        // DDL must be committed before later statements can use its objects.
        Transaction tr(db);
        for (int i = skip; i < statements.size(); ++i) {
            tr.start();
            if (!isCommitStatement(statements[i]))
                tr.execute(statements[i]);
            if (recordEachStatement)
                record(tr, kind, {level - 1, i + 1});
            tr.commit();
        }
        tr.start();
        record(tr, kind, {level, 0});
        tr.commit();
        ++applied;
    }
    return applied;
}

} // namespace data
