/*
 * Reads the maintenance account from the configuration file and checks a typed login and password
 * against it.
 */
#include "users/login_maintenance_account.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "platform/password_hash.h"

namespace users {

std::optional<MaintenanceAccount> MaintenanceAccount::read(const platform::InstallRoot& root)
{
    return read(platform::IniFile(root.configFile()));
}

std::optional<MaintenanceAccount> MaintenanceAccount::read(const platform::IniFile& config)
{
    const QString section = QStringLiteral("Maintenance");
    QString login = config.readString(section, QStringLiteral("Login"));
    QString hash = config.readString(section, QStringLiteral("PasswordHash"));
    // Both keys must be non-empty; otherwise the installation has no maintenance account.
    if (login.isEmpty() || hash.isEmpty())
        return std::nullopt;
    return MaintenanceAccount(std::move(login), std::move(hash));
}

MaintenanceAccount::MaintenanceAccount(QString login, QString passwordHash)
    : m_login(std::move(login)), m_passwordHash(std::move(passwordHash))
{
}

bool MaintenanceAccount::matches(const QString& login, const QString& password) const
{
    // The password hash is verified only once the login matches exactly.
    return login == m_login && platform::verifyPassword(m_passwordHash, password);
}

} // namespace users
