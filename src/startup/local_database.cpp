/*
 * Readies the terminal's local database. A leftover of an interrupted creation is moved aside
 * first. Then a missing file is created already migrated, while an existing one is attached,
 * migrated only when its schema level trails the latest, and detached.
 */
#include "startup/local_database.h"

#include "data/database.h"
#include "data/database_setup.h"
#include "data/schema_migrator.h"
#include "platform/db_credentials.h"

#include <QFileInfo>
#include <QtDebug>

namespace startup {

void prepareLocalDatabase(const QString& path, const platform::DbCredentials& credentials)
{
    const data::ConnectionParams params{path, credentials.user(), credentials.password()};
    // Runs before the existence check, so a moved-aside file counts as missing and is created anew
    // just below.
    if (data::isInterruptedCreation(params))
        qWarning().noquote() << "Base local incompleta, deixada por uma criação interrompida, movida para"
                             << data::moveAside(path) << "; uma nova será criada.";
    if (!QFileInfo::exists(path)) {
        data::createMigratedDatabase(params, data::SchemaKind::Local);
        return;
    }
    data::Database db;
    db.attach(params);
    // An equal or higher level leaves the file untouched.
    if (data::SchemaMigrator::currentLevel(db, data::SchemaKind::Local) <
        data::SchemaMigrator::latestLevel(data::SchemaKind::Local))
        data::SchemaMigrator::migrate(db, data::SchemaKind::Local);
    db.detach();
}

} // namespace startup
