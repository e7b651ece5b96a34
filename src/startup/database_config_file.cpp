/*
 * Reads and writes the DATABASE section of the install root's DB.ini through an IniFile. Each
 * writer opens the file, sets its keys and returns whether the save succeeded. The server and
 * client writers both set DATABASE and TPINST, and differ in whether SERVER is removed or written.
 */
#include "startup/database_config_file.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"

#include <QFileInfo>

namespace startup {

namespace {

// The section and the connection-string key share the name DATABASE, so both constants hold the
// same text.
const QString Section = QStringLiteral("DATABASE");
const QString Database = QStringLiteral("DATABASE");
const QString InstallType = QStringLiteral("TPINST");
const QString Server = QStringLiteral("SERVER");

} // namespace

bool databaseConfigExists(const platform::InstallRoot& root) { return QFileInfo::exists(root.dbIni()); }

bool createEmptyDatabaseConfig(const platform::InstallRoot& root)
{
    platform::IniFile ini(root.dbIni());
    ini.writeString(Section, Database, QString());
    ini.writeString(Section, InstallType, QString());
    return ini.save();
}

QString configuredDatabase(const platform::InstallRoot& root)
{
    return platform::IniFile(root.dbIni()).readString(Section, Database);
}

QString clientConnectionString(const platform::InstallRoot& root, const QString& server)
{
    // For server "SRV/3051" and a serverDatabase() of "/opt/b/BALCORA.FDB" this gives
    // "SRV/3051:/opt/b/BALCORA.FDB": the server text is used exactly as typed, port part included.
    return server + QLatin1Char(':') + root.serverDatabase();
}

bool writeServerDatabaseConfig(const platform::InstallRoot& root, const QString& serverDatabase)
{
    platform::IniFile ini(root.dbIni());
    // An empty argument falls back to the root's own server database path, so the default call
    // points DATABASE at this root's file.
    ini.writeString(Section, Database, serverDatabase.isEmpty() ? root.serverDatabase() : serverDatabase);
    ini.writeString(Section, InstallType, QStringLiteral("0"));
    // Removing SERVER means a machine switched from client to server keeps no server name from
    // before.
    ini.deleteKey(Section, Server);
    return ini.save();
}

bool writeClientDatabaseConfig(const platform::InstallRoot& root, const QString& server)
{
    platform::IniFile ini(root.dbIni());
    ini.writeString(Section, Database, clientConnectionString(root, server));
    ini.writeString(Section, InstallType, QStringLiteral("1"));
    ini.writeString(Section, Server, server);
    return ini.save();
}

} // namespace startup
