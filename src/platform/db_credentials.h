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
// text form of itself. The file is written readable by its owner only.
class DbCredentials {
public:
    static DbCredentials read(const InstallRoot& root);
    static DbCredentials read(const IniFile& config);

    DbCredentials(QString user, QString password);

    // The same user with a new random password (24 letters and digits from
    // the system's random source), for a new shop.
    DbCredentials withRandomPassword() const;

    const QString& user() const { return m_user; }
    const QString& password() const { return m_password; }
    // The password every installation has until someone changes it.
    bool usesBuiltInPassword() const;

    // Stores these values in the root's balcora.conf, keeping its other
    // settings; the file is replaced atomically with mode 0600.
    bool write(const InstallRoot& root, QString* errorMessage = nullptr) const;

    // Whether the root's balcora.conf can be read by its group or others.
    static bool readableByOthers(const InstallRoot& root);

private:
    QString m_user;
    QString m_password;
};

} // namespace platform
