#pragma once

#include <QDate>
#include <QString>

namespace platform {
class InstallRoot;
}

namespace maintenance {

// Today as the default backup name: yyyymmdd.
QString defaultBackupName(const QDate& today);

// folder + "/" + name + ".fbk" (no second "/" after the root folder).
QString backupDestination(const QString& folder, const QString& name);

// Backups/RelBkp_ + name (reduced to a plain file name) + .txt, and Backups/RelRes_ + dd.mm.yyyy + .txt.
QString backupReportPath(const platform::InstallRoot& root, const QString& name);
QString restoreReportPath(const platform::InstallRoot& root, const QDate& day);

} // namespace maintenance
