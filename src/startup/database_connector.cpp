/*
 * Opens the server and local Firebird connections with the installation's credentials, and logs
 * the login risks at most once per connector. connectServer chooses between this machine's
 * loopback server and the connection string as given. connectLocal prepares this terminal's local
 * database file before connecting to it. The loopback check is injected as a callable, and
 * localServerListens fits that slot.
 */
#include "startup/database_connector.h"

#include "startup/local_database.h"
#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/db_error.h"
#include "platform/ini_file.h"
#include "platform/reachability_probe.h"

#include <QtDebug>

#include <ibase.h>

namespace startup {

namespace {

// A loopback server that has not answered within 500 ms counts as absent.
constexpr std::chrono::milliseconds LocalServerTimeout{500};

// A missing file or key reads as false, so the embedded engine stays the default.
bool localServerConfigured(const platform::InstallRoot& root)
{
    return platform::IniFile(root.configFile())
        .readBool(QStringLiteral("Database"), QStringLiteral("LocalServer"), false);
}

} // namespace

QStringList exposedLoginWarnings(const platform::InstallRoot& root, const platform::DbCredentials& credentials,
                                 const QString& connectionString)
{
    QStringList warnings;
    if (platform::DbCredentials::readableByOthers(root))
        warnings << QStringLiteral("O arquivo %1 guarda a senha da base de dados e pode ser lido por outros usuários "
                                   "desta máquina; deixe-o legível só pelo dono (chmod 600).")
                        .arg(root.configFile());
    // The built-in password is only reported for a server on the network. An empty string or a
    // local path gives no such warning.
    if (!connectionString.isEmpty() && !data::isLocalPath(connectionString) && credentials.usesBuiltInPassword())
        warnings << QStringLiteral("O servidor de banco de dados da rede é acessado com a senha padrão; troque-a no "
                                   "servidor e grave a nova com balcora-admin set-db-password.");
    return warnings;
}

FirebirdConnector::FirebirdConnector(platform::InstallRoot root, platform::DbCredentials credentials,
                                     std::function<bool()> localServerAnswers)
    : m_root(std::move(root)), m_credentials(std::move(credentials)),
      m_localServerAnswers(std::move(localServerAnswers)), m_useLocalServer(localServerConfigured(m_root))
{
}

bool FirebirdConnector::localServerListens()
{
    return platform::tcpPortAnswers(QStringLiteral("127.0.0.1"), platform::SystemReachabilityProbe::DatabasePort,
                                    LocalServerTimeout);
}

void FirebirdConnector::warnAboutExposedLogin(const QString& connectionString)
{
    // The flag is set before the warnings are built. A connector whose first call found nothing to
    // warn about stays silent on later calls too, whatever string they pass.
    if (m_warned)
        return;
    m_warned = true;
    for (const QString& warning : exposedLoginWarnings(m_root, m_credentials, connectionString))
        qWarning().noquote() << warning;
}

void FirebirdConnector::connectServer(data::DataModule& server, const QString& connectionString)
{
    warnAboutExposedLogin(connectionString);
    const auto paramsFor = [this](const QString& database) {
        return data::ConnectionParams{database, m_credentials.user(), m_credentials.password()};
    };
    // The injected probe is called last, so no loopback probe runs unless the path is local and
    // LocalServer is set.
    if (data::isLocalPath(connectionString) && m_useLocalServer && m_localServerAnswers()) {
        try {
            // Prefixing "localhost:" sends the connection through the Firebird server on this
            // machine instead of the in-process engine; "/srv/BALCORA.FDB" becomes
            // "localhost:/srv/BALCORA.FDB".
            server.connect(paramsFor(QStringLiteral("localhost:") + connectionString));
            return;
        } catch (const data::DbError& error) {
            // The server may not reach the file (permissions, another folder):
            // open it here. A refused login is the shop's real answer, though.
            if (error.hasEngineCode(isc_login))
                throw;
        }
    }
    // Reached for remote strings, for local paths when the loopback route is off or silent, and
    // after a loopback failure other than a refused login.
    server.connect(paramsFor(connectionString));
}

void FirebirdConnector::connectLocal(data::DataModule& local)
{
    const QString path = m_root.localDatabase();
    // Runs before connect, so the file is created or migrated, with the same credentials, by the
    // time it is opened.
    prepareLocalDatabase(path, m_credentials);
    local.connect({path, m_credentials.user(), m_credentials.password()});
}

} // namespace startup
