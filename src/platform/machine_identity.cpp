/*
 * Decides whether a server string names this computer: an address is compared with every interface
 * address, a name with the host name. SystemMachineIdentity supplies both from Qt.
 */
#include "platform/machine_identity.h"

#include <QHostInfo>
#include <QNetworkInterface>

#include <algorithm>

namespace platform {

bool MachineIdentity::isThisMachine(const QString& server) const
{
    const QString trimmed = server.trimmed();
    if (trimmed.isEmpty())
        return false;
    QHostAddress address(trimmed);
    // A string that parses as an address is compared only as an address, never as a name.
    if (!address.isNull()) {
        // An IPv4 address also matches its IPv6-mapped form; interface scopes are ignored.
        address.setScopeId(QString());
        const QList<QHostAddress> own = addresses();
        return std::any_of(own.cbegin(), own.cend(), [&](QHostAddress candidate) {
            candidate.setScopeId(QString());
            return candidate.isEqual(address, QHostAddress::TolerantConversion);
        });
    }
    const QString name = hostName();
    // An empty host name matches nothing.
    return !name.isEmpty() && name.compare(trimmed, Qt::CaseInsensitive) == 0;
}

QString SystemMachineIdentity::hostName() const { return QHostInfo::localHostName(); }

QList<QHostAddress> SystemMachineIdentity::addresses() const { return QNetworkInterface::allAddresses(); }

} // namespace platform
