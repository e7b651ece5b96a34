/*
 * Registers the backup, restore, local maintenance and local browser screens in the screen
 * catalog. Each entry is a lambda holding its own copy of the services; when the catalog asks for
 * the screen, the lambda builds it on the stack, wires callbacks into it and runs it modally. The
 * backup and restore callbacks read the database login from the install root's configuration,
 * build a stamp naming the server user, and open a CopyProgressDialog whose job runs the server
 * operation. After a restore or a local maintenance run, a closed database connection is the
 * signal to call endProgram.
 */
#include "maintenance/ui/maintenance_screens.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "maintenance/backup_names.h"
#include "maintenance/reported_copies.h"
#include "maintenance/ui/backup_chooser.h"
#include "maintenance/ui/copy_progress_dialog.h"
#include "maintenance/ui/tfbackup.h"
#include "maintenance/ui/tfbaselocal.h"
#include "maintenance/ui/tfmanutbaselocal.h"
#include "maintenance/ui/tfrestore.h"
#include "platform/db_credentials.h"
#include "platform/session.h"

#include <QDir>

namespace maintenance {

namespace {

// Pairs the data module's database name with the user and password read from the install root's
// configuration. The credentials are read again on every call, so a changed configuration applies
// to the next operation.
data::ConnectionParams serviceLogin(const MaintenanceServices& s, data::DataModule& module)
{
    const platform::DbCredentials credentials = platform::DbCredentials::read(s.root);
    return {module.connection().database().databaseName(), credentials.user(), credentials.password()};
}

// The stamp line comes from userLine, built from the server connection and the session's login.
ReportStamp serverUserStamp(const MaintenanceServices& s)
{
    return {userLine(s.server.connection(), s.session.login())};
}

} // namespace

void addMaintenanceScreens(forms::ScreenCatalog& catalog, MaintenanceServices services)
{
    catalog.add(QStringLiteral("TFBackup"), [s = services](const forms::ScreenRequest& r) {
        // The backups folder is created before the screen opens, so the folder tree can find it
        // and select it as the starting folder.
        QDir().mkpath(s.root.backupsDir());
        // Starts null and is set once the screen exists. The callback holds it by reference and
        // runs only from the screen's button, so by then it points at the open screen, which
        // becomes the progress dialog's parent.
        TFBackup* screen = nullptr;
        const auto startBackup = [&s, &screen](const QString& destination, const QString& name) {
            const data::ConnectionParams server = serviceLogin(s, s.server);
            const ReportStamp stamp = serverUserStamp(s);
            const QString reportPath = backupReportPath(s.root, name);
            CopyProgressDialog progress(s.messages,
                                        {QStringLiteral("Iniciar Cópia de Segurança"),
                                         QStringLiteral("Gerando Cópia de Segurança..."),
                                         QStringLiteral("Backup concluído!!!"),
                                         [=, &s](const ReportSink& sink) {
                                             runServerBackup(s.rights, server, destination, reportPath, stamp, sink);
                                         }},
                                        screen);
            // Blocks until the progress dialog closes, so the backup screen stays behind it for
            // the whole run.
            progress.exec();
        };
        // Opens on the backups folder, with a default file name made from today's date.
        TFBackup backup(s.messages, s.root.backupsDir(), QDate::currentDate(), startBackup, r.parent);
        screen = &backup;
        backup.exec();
    });

    catalog.add(QStringLiteral("TFRestore"), [s = services](const forms::ScreenRequest& r) {
        QDir().mkpath(s.root.backupsDir());
        TFRestore* screen = nullptr;
        const auto choose = [&s, &screen] {
            // A file clicked is chosen, whichever way the chooser closes.
            BackupChooser chooser(s.root.backupsDir(), screen);
            chooser.exec();
            return chooser.chosen();
        };
        // Unlike the backup report, which is named after the backup, the restore report is named
        // by today's date.
        const auto startRestore = [&s, &screen](const QString& backupFile) {
            const data::ConnectionParams server = serviceLogin(s, s.server);
            const ReportStamp stamp = serverUserStamp(s);
            const QString reportPath = restoreReportPath(s.root, QDate::currentDate());
            CopyProgressDialog progress(
                s.messages,
                {QStringLiteral("Restauração de Cópia de Segurança"),
                 QStringLiteral("Restaurando Cópia de Segurança..."),
                 QStringLiteral("Restauração concluída com sucesso!!!\rO Sistema terá que ser reiniciado."),
                 [=, &s](const ReportSink& sink) {
                     // The restore receives the open server connection as well as the login, so it
                     // can act on the live connection.
                     runServerRestore(s.rights, s.server.connection(), server, backupFile, reportPath, stamp, sink);
                 }},
                screen);
            progress.exec();
            // The server connection stays closed from the restore on: the program ends.
            if (!s.server.connection().isOpen()) {
                // The restore screen is closed first, then endProgram runs.
                screen->accept();
                s.endProgram();
            }
        };
        TFRestore restore(s.messages, choose, startRestore, r.parent);
        screen = &restore;
        restore.exec();
    });

    catalog.add(QStringLiteral("TFManutBaseLocal"), [s = services](const forms::ScreenRequest& r) {
        const data::ConnectionParams local = serviceLogin(s, s.local);
        // Built from the session itself rather than the server, for example "Usuário:  " + login +
        // " (" + group + ")".
        const ReportStamp stamp{QStringLiteral("Usuário:  ") + s.session.login() + QStringLiteral(" (") +
                                s.session.userGroup() + QStringLiteral(")")};
        // The maintenance backup file is fixed by the install root and handed to
        // runLocalMaintenance with the local login.
        const QString backupFile = s.root.maintenanceBackup();
        TFManutBaseLocal screen(
            s.messages,
            [&s, local, stamp, backupFile](const ReportSink& sink) {
                runLocalMaintenance(s.local.connection(), local, backupFile, stamp, sink);
            },
            r.parent);
        screen.exec();
        // Checked after the screen closes. A local connection left closed means the rebuild ran,
        // so the program ends, as it does after a restore.
        if (!s.local.connection().isOpen())
            s.endProgram();
    });

    catalog.add(QStringLiteral("TFBaseLocal"), [s = services](const forms::ScreenRequest& r) {
        // The browser works on the local data module directly and needs no login or report.
        TFBaseLocal screen(s.messages, s.local, r.parent);
        screen.exec();
    });
}

} // namespace maintenance
