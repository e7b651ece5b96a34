#pragma once

#include "platform/install_root.h"

#include <QString>

namespace platform {

// The values of ConfigZoz.ini that say which cash register and which machine
// number this terminal works as. Each change is saved at once.
class TerminalConfig {
public:
    explicit TerminalConfig(InstallRoot root);

    QString cashRegisterName() const;  // [TEXTO3] CAPTION
    bool setCashRegisterName(const QString& name);
    QString machineNumber() const;     // [MAQUINA] NRMAQUINA
    QString machineName() const;       // [MAQUINA] NMMAQUINA: the computer bound to the number
    // Both values of a machine binding, saved together.
    bool setMachine(const QString& number, const QString& computerName);

private:
    InstallRoot m_root;
};

} // namespace platform
