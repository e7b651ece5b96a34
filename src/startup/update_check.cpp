/*
 * Fetches the update descriptor, stores it as vnv.ini and picks the update to offer from that
 * file.
 */
#include "startup/update_check.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "startup/http_text.h"
#include "startup/update_settings.h"

#include <QSaveFile>

namespace startup {

UpdateLookup lookUpUpdate(const platform::InstallRoot& root, const UpdateSettings& settings,
                          const QString& runningVersion, int limitMs)
{
    UpdateLookup lookup;
    // Without a configured server nothing is fetched, so an empty vnv.ini is written and no entry
    // is offered.
    const std::optional<QByteArray> descriptor =
        settings.configured() ? fetchText(settings.descriptorUrl(), limitMs) : std::nullopt;
    lookup.reached = descriptor.has_value();
    QSaveFile file(root.vnvIni());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(descriptor.value_or(QByteArray()));
        file.commit();
    }
    // The entries come from the file on disk, so if it could not be rewritten, its previous
    // contents are read.
    lookup.offer = selectUpdate(readUpdateEntries(platform::IniFile(root.vnvIni())), runningVersion);
    return lookup;
}

} // namespace startup
