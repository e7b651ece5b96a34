#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace platform {

// This computer's network name and addresses, used to refuse a database
// configuration that names this very machine as the server.
class MachineIdentity {
public:
    virtual ~MachineIdentity() = default;

    // Empty when the name cannot be read.
    virtual QString hostName() const = 0;
    // Every IPv4 and IPv6 address of every interface, loopback included.
    virtual QList<QHostAddress> addresses() const = 0;

    // True when server (an address, or a name compared without regard to
    // case) designates this machine.
    bool isThisMachine(const QString& server) const;
};

class SystemMachineIdentity final : public MachineIdentity {
public:
    QString hostName() const override;
    QList<QHostAddress> addresses() const override;
};

} // namespace platform
