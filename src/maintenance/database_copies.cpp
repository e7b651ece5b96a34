/*
 * Runs backups and restores through the Firebird service manager of the machine that holds the
 * database. A restore is written to a staging file beside the database. That file is then attached
 * and checked, and only when the check passes is it renamed onto the database path. On any failure
 * the staging file is deleted and the error is rethrown.
 */
#include "maintenance/database_copies.h"

#include "data/transaction.h"
#include "data/firebird_service.h"
#include "platform/operation_error.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace maintenance {

namespace {

// Opens the restored file and checks the engine finished it: a restore brings
// the database online only at its very end (an incomplete backup leaves it
// shut down), and a finished one has its catalogue.
void verifyRestored(const data::ConnectionParams& restored)
{
    // This is a separate attachment to the staging file, detached before returning so that the
    // rename does not meet an open file.
    data::Database check;
    check.attach(restored);
    QVariant shutdownMode;
    qint64 relations = 0;
    {
        data::Transaction reading(check, {.readOnly = true});
        shutdownMode = reading.queryValue(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE"));
        relations = reading.queryValue(QStringLiteral("select count(*) from RDB$RELATIONS")).toLongLong();
        reading.commit();
    }
    check.detach();
    // A non-zero shutdown mode means the restore left the database offline, and zero relations
    // means an empty catalogue; either one rejects the copy.
    if (shutdownMode.toInt() != 0 || relations == 0)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("A cópia de segurança está incompleta ou danificada: a "
                                                      "restauração não terminou e a base atual foi mantida."));
}

} // namespace

QString restoreStagingPath(const QString& databasePath) { return databasePath + QStringLiteral(".restauracao"); }

void backUpDatabase(const data::ConnectionParams& database, const QString& backupFile, const ReportSink& sink)
{
    const data::ServiceTarget target = data::serviceTargetOf(database.database);
    data::FirebirdService service(target.serviceManager, database.user, database.password);
    service.backup(target.databasePath, backupFile, sink);
}

void restoreDatabase(const data::ConnectionParams& database, const QString& backupFile, const ReportSink& sink)
{
    const data::ServiceTarget target = data::serviceTargetOf(database.database);
    const QString staging = restoreStagingPath(target.databasePath);
    try {
        {
            data::FirebirdService service(target.serviceManager, database.user, database.password);
            service.restore(backupFile, staging, sink);
        }
        verifyRestored({target.databaseName(staging), database.user, database.password});
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    // The staging file is moved onto the database path. If that fails, it is removed and errno's
    // text goes into the message.
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target.databasePath).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(staging);
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Não foi possível substituir a base de dados pela restaurada "
                                                      "(%1); a base atual foi mantida.")
                                           .arg(reason));
    }
}

} // namespace maintenance
