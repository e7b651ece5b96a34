#pragma once

#include "database.h"
#include "schema_migrator.h"

#include <functional>

namespace data {

// Creates a new, fully migrated database at params.database, then lets fill
// add its first rows (committing its own transactions). A local file is
// built under a temporary name beside it and renamed into place once
// complete and detached, so an interruption at any moment never leaves a
// half-built file under the final name; a failure removes the temporary
// file. Refuses to overwrite an existing local file. On a server, a failure
// drops the database again.
void createMigratedDatabase(const ConnectionParams& params, SchemaKind kind,
                            const std::function<void(Database&)>& fill = {});

// Creates and migrates the database and lets fill add its first rows, then
// detaches; leaves whatever it made when it fails. For callers that place
// the result themselves (see StagedPath).
void buildMigratedDatabase(const ConnectionParams& params, SchemaKind kind,
                           const std::function<void(Database&)>& fill = {});

// Whether the local file at params.database is what an interrupted creation
// of an older build leaves: an empty file, a file shorter than the engine
// expects, or a database whose base schema never finished (its description,
// where the schema level is recorded, is still empty). False for anything
// else, usable or not.
bool isInterruptedCreation(const ConnectionParams& params);

// Renames such a file out of the way ("NAME.incompleto-yyyyMMdd-hhmmss"),
// keeping it. Returns the new name. Throws DbError.
QString moveAside(const QString& path);

// True when the connection string names a file on this machine (an absolute
// path or a drive-letter path) rather than "server:path".
bool isLocalPath(const QString& connectionString);

} // namespace data
