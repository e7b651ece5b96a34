#pragma once

#include <QString>

namespace platform {

class InstallRoot;
class IniFile;

// The user and password both databases are opened with, read from the
// installation's balcora.conf:
//
//   [Database]
//   User=...
//   Password=...
//
// A missing or empty value falls back to the built-in default. These values
// must never reach a log, a message or a command line; the class offers no
// text form of itself.
class DbCredentials {
public:
    static DbCredentials read(const InstallRoot& root);
    static DbCredentials read(const IniFile& config);

    DbCredentials(QString user, QString password);

    const QString& user() const { return m_user; }
    const QString& password() const { return m_password; }

private:

    QString m_user;
    QString m_password;
};

} // namespace platform
