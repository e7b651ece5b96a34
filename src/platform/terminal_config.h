#pragma once

#include "platform/install_root.h"

#include <QString>

#include <functional>

namespace platform {

class IniFile;

// Applies `change` to ConfigZoz.ini and saves it; throws OperationError with
// the operator's message when it cannot be saved.
void changeConfigZoz(const InstallRoot& root, const std::function<void(IniFile&)>& change);

// The values of ConfigZoz.ini that say which cash register and which machine
// number this terminal works as. Each change is saved at once.
class TerminalConfig {
public:
    explicit TerminalConfig(InstallRoot root);

    QString cashRegisterName() const; // [TEXTO3] CAPTION
    bool setCashRegisterName(const QString& name);
    QString machineNumber() const; // [MAQUINA] NRMAQUINA
    // [MAQUINA] NRMAQUINA and NMMAQUINA, the computer bound to the number, saved together.
    bool setMachine(const QString& number, const QString& computerName);

private:
    InstallRoot m_root;
};

} // namespace platform
