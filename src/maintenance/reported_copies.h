#pragma once

#include "data/database.h"
#include "maintenance/maintenance_report.h"

namespace data {
class Connection;
}
namespace platform {
class Rights;
}

namespace maintenance {

// The runs the maintenance screens start, each writing its report line by
// line into sink as it goes. A failure throws with the service's message; the
// lines written so far stay with the sink and no report file is saved.

// Backs up the server database into destination and saves the backup report
// at reportPath. Needs the access right of the backup screen.
void runServerBackup(platform::Rights& rights, const data::ConnectionParams& server, const QString& destination,
                     const QString& reportPath, const ReportStamp& stamp, const ReportSink& sink);

// Restores backupFile over the server database and saves the restore report
// at reportPath. Needs the access right of the restore screen; then closes
// `open`, the program's connection to that database, which stays closed (no
// other terminal may hold it either).
void runServerRestore(platform::Rights& rights, data::Connection& open, const data::ConnectionParams& server,
                      const QString& backupFile, const QString& reportPath, const ReportStamp& stamp,
                      const ReportSink& sink);

// The work this terminal did without the server and has not handed back yet
// would be lost by rebuilding the local database.
QString pendingWorkText();

// Rebuilds this terminal's local database: backs it up into maintenanceBackup
// and restores it in place. Refused (platform::OperationError, nothing done)
// while the local database holds work not yet handed back to the server.
// Closes `local` before the restore; it stays closed.
void runLocalMaintenance(data::Connection& local, const data::ConnectionParams& localParams,
                         const QString& maintenanceBackup, const ReportStamp& stamp, const ReportSink& sink);

} // namespace maintenance
