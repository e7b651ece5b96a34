/*
 * Builds the file names of backups and of their text reports from a date, a folder and the install
 * root's Backups directory.
 */
#include "maintenance/backup_names.h"

#include "platform/install_root.h"
#include "platform/safe_file_name.h"

namespace maintenance {

QString defaultBackupName(const QDate& today) { return today.toString(QStringLiteral("yyyyMMdd")); }

QString backupDestination(const QString& folder, const QString& name)
{
    // A folder already ending in "/" gets no second one: ("/", "n") gives "/n.fbk", and ("/dados",
    // "n") gives "/dados/n.fbk".
    const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return folder + separator + name + QStringLiteral(".fbk");
}

QString backupReportPath(const platform::InstallRoot& root, const QString& name)
{
    return root.backupsDir() + QStringLiteral("/RelBkp_") + platform::safeFileName(name) + QStringLiteral(".txt");
}

QString restoreReportPath(const platform::InstallRoot& root, const QDate& day)
{
    return root.backupsDir() + QStringLiteral("/RelRes_") + day.toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral(".txt");
}

} // namespace maintenance
