#pragma once

#include "platform/db_credentials.h"
#include "platform/install_root.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class DataModule;
}

namespace startup {

// Opens the program's two connections. Throws data::DbError when a
// connection cannot be made.
class DatabaseConnector {
public:
    virtual ~DatabaseConnector() = default;

    // connectionString is DATABASE of DB.ini: a local path or "server:path".
    virtual void connectServer(data::DataModule& server, const QString& connectionString) = 0;
    // This terminal's STANDALONE.FDB, created or migrated first when needed.
    virtual void connectLocal(data::DataModule& local) = 0;
};

// What the installation's database login risks: balcora.conf readable by
// others than its owner, or the built-in password sent to a server on the
// network (connectionString as DB.ini's DATABASE). Never holds the secret.
QStringList exposedLoginWarnings(const platform::InstallRoot& root, const platform::DbCredentials& credentials,
                                 const QString& connectionString);

// Firebird with the installation's credentials. A local path is opened by
// the embedded engine, unless balcora.conf sets [Database] LocalServer=1:
// then through the Firebird server of this machine when one answers on
// 127.0.0.1:3050 (so the other terminals share the file), falling back to the
// embedded engine when that server cannot open it. Any local user can listen
// on that port, so it is only trusted when configured. Warns once in the log
// when balcora.conf can be read by others than its owner, or when a server
// on the network is reached with the built-in password.
class FirebirdConnector final : public DatabaseConnector {
public:
    FirebirdConnector(platform::InstallRoot root, platform::DbCredentials credentials,
                      std::function<bool()> localServerAnswers);

    void connectServer(data::DataModule& server, const QString& connectionString) override;
    void connectLocal(data::DataModule& local) override;

    // Whether a Firebird server listens on this machine's loopback port 3050.
    static bool localServerListens();

private:
    void warnAboutExposedLogin(const QString& connectionString);

    platform::InstallRoot m_root;
    platform::DbCredentials m_credentials;
    std::function<bool()> m_localServerAnswers;
    bool m_useLocalServer;
    bool m_warned = false;
};

} // namespace startup
