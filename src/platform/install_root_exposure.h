#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class InstallRoot;

// The install root and those of its configuration files (DB.ini,
// ConfigZoz.ini, PING.INI, nrVenda.ini, TEMP.ini, vnv.ini, balcora.conf)
// that users other than their owner may write: whoever can write them can
// point the program at another database or change its settings.
QStringList writableByOthers(const InstallRoot& root);

// The warning shown at start for those paths (empty when there are none).
QString writableByOthersWarning(const QStringList& paths);

} // namespace platform
