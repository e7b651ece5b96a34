/*
 * Creates migrated databases and recognises ones whose creation was cut short. A local database is
 * built under a staged path, and that path is committed only after creation, migration and filling
 * succeed. A server database is built in place and dropped when a step fails.
 * isInterruptedCreation inspects an existing file's size, header and description, and moveAside
 * renames such a file out of the way.
 */
#include "database_setup.h"

#include "db_error.h"
#include "staged_path.h"
#include "transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace data {

bool isLocalPath(const QString& connectionString)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // Only an absolute Unix path or a Windows drive path counts as local. Strings like "host:path"
    // and relative paths take the server branch.
    return connectionString.startsWith(QLatin1Char('/')) || driveLetter.match(connectionString).hasMatch();
}

namespace {

void build(Database& db, const ConnectionParams& params, SchemaKind kind, const std::function<void(Database&)>& fill)
{
    db.create(params);
    SchemaMigrator::migrate(db, kind);
    if (fill)
        fill(db);
    // Detaches at the end, so the database is no longer attached when the caller goes on to commit
    // or return.
    db.detach();
}

// The engine's header page: page type 1, then (at byte 18) the on-disk
// structure version with its high bit set.
bool startsWithDatabaseHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    return head.size() == 20 && head[0] == 1 && (static_cast<unsigned char>(head[19]) & 0x80) != 0;
}

} // namespace

void buildMigratedDatabase(const ConnectionParams& params, SchemaKind kind, const std::function<void(Database&)>& fill)
{
    Database db;
    build(db, params, kind, fill);
}

void createMigratedDatabase(const ConnectionParams& params, SchemaKind kind, const std::function<void(Database&)>& fill)
{
    if (!isLocalPath(params.database)) {
        Database db;
        try {
            build(db, params, kind, fill);
        } catch (...) {
            // Only a database that is still attached is dropped. A failed drop is swallowed so
            // that the original error is the one rethrown.
            if (db.isAttached()) {
                try {
                    db.drop();
                } catch (const DbError&) {
                }
            }
            throw;
        }
        return;
    }

    const auto refuseExisting = [&params] {
        if (QFileInfo::exists(params.database))
            throw DbError(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(params.database));
    };
    // Checked before and after staging, so a file that appears in between is still refused.
    refuseExisting();
    StagedPath staged(params.database);
    refuseExisting();
    ConnectionParams temporary = params;
    temporary.database = staged.path();
    buildMigratedDatabase(temporary, kind, fill);
    // Reached only after building succeeded; any throw before this line skips the commit.
    staged.commit();
}

bool isInterruptedCreation(const ConnectionParams& params)
{
    const QFileInfo file(params.database);
    if (!file.isFile())
        return false;
    // An empty file counts as interrupted, since creation stopped before anything was written.
    if (file.size() == 0)
        return true;
    if (!startsWithDatabaseHeader(params.database))
        return false;
    Database db;
    try {
        db.attach(params);
    } catch (const DbError& error) {
        // The engine writes a new file's header first and the rest of it
        // afterwards; this is its own (untranslated) text for the header
        // promising more pages than the file holds.
        return error.hasEngineCode(isc_io_error) &&
               error.text().contains(QLatin1String("File size is less than expected"));
    }
    // A file that attaches cleanly counts as interrupted only when its database description is
    // blank.
    Transaction tr(db, {.readOnly = true});
    const QString description = tr.queryValue(QStringLiteral("select RDB$DESCRIPTION from RDB$DATABASE")).toString();
    tr.commit();
    db.detach();
    return description.trimmed().isEmpty();
}

QString moveAside(const QString& path)
{
    // The name carries a timestamp down to the second, and renameNoReplace refuses to overwrite an
    // existing file. A move within the same second fails with DbError instead of replacing it.
    const QString target = path + QStringLiteral(".incompleto-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (!renameNoReplace(path, target))
        throw DbError(QStringLiteral("Não foi possível mover %1 para %2.").arg(path, target));
    return target;
}

} // namespace data
