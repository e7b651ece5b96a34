/*
 * Reads the [Update] section of the installation's config into UpdateSettings and derives the
 * descriptor's address from the server.
 */
#include "startup/update_settings.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"

#include <sodium.h>

namespace startup {

UpdateSettings UpdateSettings::read(const platform::InstallRoot& root)
{
    return read(platform::IniFile(root.configFile()));
}

UpdateSettings UpdateSettings::read(const platform::IniFile& config)
{
    const QString section = QStringLiteral("Update");
    UpdateSettings settings;
    const QString server = config.readString(section, QStringLiteral("Server"));
    // An empty Server leaves an empty QUrl, so configured() is false.
    if (!server.isEmpty())
        settings.server = QUrl(server);
    const QByteArray key = QByteArray::fromBase64(config.readString(section, QStringLiteral("PublicKey")).toLatin1());
    if (key.size() == crypto_sign_PUBLICKEYBYTES)
        settings.publicKey = key;
    settings.site = config.readString(section, QStringLiteral("Site"));
    return settings;
}

QUrl UpdateSettings::descriptorUrl() const
{
    return server.resolved(QUrl(QStringLiteral("/download/novaversao2.txt")));
}

} // namespace startup
