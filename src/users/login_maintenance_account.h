#pragma once

#include <QString>

#include <optional>

namespace platform {
class IniFile;
class InstallRoot;
} // namespace platform

namespace users {

// The maintenance account: a login that needs no USUARIOS row and belongs to
// the group "Programador". It exists only on installations whose balcora.conf
// holds its login and the Argon2id hash of its password:
//
//   [Maintenance]
//   Login=...
//   PasswordHash=$argon2id$...
class MaintenanceAccount {
public:
    static std::optional<MaintenanceAccount> read(const platform::InstallRoot& root);
    static std::optional<MaintenanceAccount> read(const platform::IniFile& config);

    MaintenanceAccount(QString login, QString passwordHash);

    const QString& login() const { return m_login; }
    // The login exactly as typed and the password matching the hash.
    bool matches(const QString& login, const QString& password) const;

private:
    QString m_login;
    QString m_passwordHash;
};

} // namespace users
