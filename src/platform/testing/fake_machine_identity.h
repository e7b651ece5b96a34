/*
 * Gives tests a MachineIdentity whose host name and address list are fixed at construction, so
 * code that asks the machine about itself sees exactly the values the test chose.
 */
#pragma once

#include "platform/machine_identity.h"

namespace platform::testing {

class FakeMachineIdentity final : public MachineIdentity {
public:
    FakeMachineIdentity(QString hostName, QList<QHostAddress> addresses)
        : m_hostName(std::move(hostName)), m_addresses(std::move(addresses))
    {
    }

    QString hostName() const override { return m_hostName; }
    QList<QHostAddress> addresses() const override { return m_addresses; }

private:
    QString m_hostName;
    QList<QHostAddress> m_addresses;
};

} // namespace platform::testing
