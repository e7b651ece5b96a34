/*
 * Reads and writes this terminal's cash register and machine entries in the install root's
 * ConfigZoz.ini. Every call builds a fresh IniFile from the file's path, and every setter saves
 * before returning. changeConfigZoz applies any edit the same way, but it throws OperationError on
 * a failed save instead of returning false.
 */
#include "platform/terminal_config.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"

namespace platform {

namespace {

const QString CashRegisterSection = QStringLiteral("TEXTO3");
const QString CashRegisterKey = QStringLiteral("CAPTION");
const QString MachineSection = QStringLiteral("MAQUINA");
const QString MachineKey = QStringLiteral("NRMAQUINA");
const QString MachineNameKey = QStringLiteral("NMMAQUINA");

} // namespace

void changeConfigZoz(const InstallRoot& root, const std::function<void(IniFile&)>& change)
{
    IniFile ini(root.configZozIni());
    change(ini);
    QString why;
    // why receives the save error text, which the message places on a new line after the path.
    if (!ini.save(&why))
        throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(root.configZozIni(), why));
}

TerminalConfig::TerminalConfig(InstallRoot root) : m_root(std::move(root)) {}

QString TerminalConfig::cashRegisterName() const
{
    return IniFile(m_root.configZozIni()).readString(CashRegisterSection, CashRegisterKey);
}

bool TerminalConfig::setCashRegisterName(const QString& name)
{
    IniFile config(m_root.configZozIni());
    config.writeString(CashRegisterSection, CashRegisterKey, name);
    // A failed save is reported only through this false result, unlike changeConfigZoz.
    return config.save();
}

QString TerminalConfig::machineNumber() const
{
    return IniFile(m_root.configZozIni()).readString(MachineSection, MachineKey);
}

bool TerminalConfig::setMachine(const QString& number, const QString& computerName)
{
    IniFile config(m_root.configZozIni());
    config.writeString(MachineSection, MachineKey, number);
    // Both keys go into one IniFile and one save, so the number and the computer name are stored
    // together.
    config.writeString(MachineSection, MachineNameKey, computerName);
    return config.save();
}

} // namespace platform
