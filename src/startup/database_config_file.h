#pragma once

#include <QString>

namespace platform {
class InstallRoot;
}

namespace startup {

// DB.ini, section DATABASE: DATABASE (the connection string), TPINST ("0"
// server, "1" client) and, on a client, SERVER (the server as typed).

bool databaseConfigExists(const platform::InstallRoot& root);
// The file with DATABASE and TPINST empty.
bool createEmptyDatabaseConfig(const platform::InstallRoot& root);
QString configuredDatabase(const platform::InstallRoot& root);

// The connection string of a client whose server is `server`.
QString clientConnectionString(const platform::InstallRoot& root, const QString& server);

// This machine is the server: DATABASE = the install root's BALCORA.FDB (or
// serverDatabase, for a root built under another name than its final one),
// TPINST = "0", SERVER removed.
bool writeServerDatabaseConfig(const platform::InstallRoot& root, const QString& serverDatabase = {});
// DATABASE = clientConnectionString(server), TPINST = "1", SERVER = server.
bool writeClientDatabaseConfig(const platform::InstallRoot& root, const QString& server);

} // namespace startup
