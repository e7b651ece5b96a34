#include "database_setup.h"

#include "db_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace data {

bool isLocalPath(const QString& connectionString)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return connectionString.startsWith(QLatin1Char('/')) || driveLetter.match(connectionString).hasMatch();
}

void createMigratedDatabase(const ConnectionParams& params, SchemaKind kind)
{
    const bool local = isLocalPath(params.database);
    if (local && QFileInfo::exists(params.database))
        throw DbError(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(params.database));

    Database db;
    db.create(params);
    try {
        SchemaMigrator::migrate(db, kind);
        db.detach();
    } catch (...) {
        try {
            db.drop();
        } catch (const DbError&) {
            if (local)
                QFile::remove(params.database);
        }
        throw;
    }
}

} // namespace data
