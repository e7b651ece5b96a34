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
static void registerSchemaScripts()
{
    Q_INIT_RESOURCE(schema);
}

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

QString marker(SchemaKind kind, int level)
{
    return QStringLiteral("Balcora %1 schema %2").arg(kindName(kind)).arg(level);
}

} // namespace

int SchemaMigrator::latestLevel(SchemaKind kind)
{
    const auto all = scripts(kind);
    return all.empty() ? 0 : all.rbegin()->first;
}

int SchemaMigrator::currentLevel(Database& db, SchemaKind kind)
{
    Transaction tr(db, {.readOnly = true});
    const QString description = tr.queryValue(QStringLiteral("select RDB$DESCRIPTION from RDB$DATABASE")).toString();
    tr.commit();
    static const QRegularExpression rx(QStringLiteral("^Balcora (server|local) schema (\\d+)$"));
    const auto m = rx.match(description.trimmed());
    if (!m.hasMatch())
        return 0;
    if (m.captured(1) != kindName(kind))
        throw DbError(QStringLiteral("A base de dados %1 não é uma base %2.").arg(db.databaseName(), kindName(kind)));
    return m.captured(2).toInt();
}

int SchemaMigrator::migrate(Database& db, SchemaKind kind)
{
    const int current = currentLevel(db, kind);
    int applied = 0;
    for (const auto& [level, path] : scripts(kind)) {
        if (level <= current)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Script de atualização ausente: %1").arg(path));
        const QStringList statements = splitSqlScript(QString::fromUtf8(file.readAll()));

        // DDL must be committed before later statements can use its objects.
        Transaction tr(db);
        for (const QString& statement : statements) {
            if (isCommitStatement(statement)) {
                tr.commit();
                continue;
            }
            tr.execute(statement);
            tr.commit();
        }
        tr.execute(QStringLiteral("COMMENT ON DATABASE IS '%1'").arg(marker(kind, level)));
        tr.commit();
        ++applied;
    }
    return applied;
}

} // namespace data
