/*
 * Reads and writes the database user and password in the install root's configuration, falling
 * back to built-in defaults. It can also replace the password with a random one for a new
 * installation, and it writes only through IniFile's owner-only save.
 */
#include "platform/db_credentials.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace platform {

namespace {

const QString Section = QStringLiteral("Database");
const QString DefaultUser = QStringLiteral("sysdba");
const QString DefaultPassword = QStringLiteral("kovtelbus");

// An empty value falls back exactly as a missing one does.
QString valueOr(const IniFile& config, const QString& key, const QString& fallback)
{
    const QString value = config.readString(Section, key);
    return value.isEmpty() ? fallback : value;
}

} // namespace

DbCredentials::DbCredentials(QString user, QString password) : m_user(std::move(user)), m_password(std::move(password))
{
}

DbCredentials DbCredentials::withRandomPassword() const
{
    // The alphabet leaves out I, O, l, 0 and 1.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 24; ++i)
        password += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return {m_user, password};
}

// A configuration that sets no password also counts here, because read fills in the default.
bool DbCredentials::usesBuiltInPassword() const { return m_password == DefaultPassword; }

bool DbCredentials::write(const InstallRoot& root, QString* errorMessage) const
{
    IniFile config(root.configFile());
    config.writeString(Section, QStringLiteral("User"), m_user);
    config.writeString(Section, QStringLiteral("Password"), m_password);
    // OwnerOnly writes the file with mode 0600 from the moment it is created.
    return config.save(errorMessage, IniFile::Access::OwnerOnly);
}

bool DbCredentials::readableByOthers(const InstallRoot& root)
{
    const QFileInfo file(root.configFile());
    // True only when the file exists and its group or others have read permission.
    return file.exists() && (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

DbCredentials DbCredentials::read(const InstallRoot& root) { return read(IniFile(root.configFile())); }

DbCredentials DbCredentials::read(const IniFile& config)
{
    return DbCredentials(valueOr(config, QStringLiteral("User"), DefaultUser),
                         valueOr(config, QStringLiteral("Password"), DefaultPassword));
}

} // namespace platform
