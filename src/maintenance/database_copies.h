#pragma once

#include "data/database.h"
#include "maintenance/maintenance_report.h"

#include <QString>

namespace maintenance {

// Backs up the database of `database` (its name as a connection opens it,
// with the service login) into backupFile through the service manager of the
// machine that holds it, sending each line of the service's output to sink.
// Throws data::DbError with the service's message.
void backUpDatabase(const data::ConnectionParams& database, const QString& backupFile, const ReportSink& sink);

// Restores backupFile over the database of `database`. The restore is built
// in a new file beside the database, which is opened and read to verify it
// and only then moved over the old one: whatever interrupts it, the old
// database stays whole and usable until the new one replaces it at once. No
// connection may hold the database meanwhile. Throws data::DbError with the
// service's message, or platform::OperationError when the file cannot be moved.
void restoreDatabase(const data::ConnectionParams& database, const QString& backupFile, const ReportSink& sink);

// The new file a restore of `databasePath` is built in.
QString restoreStagingPath(const QString& databasePath);

} // namespace maintenance
