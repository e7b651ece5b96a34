#pragma once

#include "database.h"
#include "schema_migrator.h"

namespace data {

// Creates a new, fully migrated database at params.database. Refuses to
// overwrite an existing local file; on any failure the database it created
// is dropped again (locally or on the server), so no half-built database is
// left behind.
void createMigratedDatabase(const ConnectionParams& params, SchemaKind kind);

// True when the connection string names a file on this machine (an absolute
// path or a drive-letter path) rather than "server:path".
bool isLocalPath(const QString& connectionString);

} // namespace data
