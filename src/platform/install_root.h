#pragma once

#include <QString>

namespace platform {

// The installation folder: every configuration file, both database files,
// backups and help texts live here under fixed names.
//
// Its location is the environment variable BALCORA_HOME; when that is unset
// or empty, ~/.local/share/balcora. A relative BALCORA_HOME is taken from the
// current directory.
//
// Names are matched without regard to case: files copied in by other tools
// may be spelled "PING.ini" or "ping.ini". When an entry already exists under
// another spelling, its path is returned; otherwise the path with the name as
// given below, ready to be created.
class InstallRoot {
public:
    explicit InstallRoot(const QString& path);
    static InstallRoot fromEnvironment();

    QString path() const { return m_path; }

    // Why the program cannot keep its files here, in Portuguese; empty when
    // it can. A path holding ":" is refused: DB.ini would read it as
    // "server:path".
    QString unusableReason() const;

    QString dbIni() const;             // DB.ini: where the database is
    QString configZozIni() const;      // ConfigZoz.ini: per-terminal settings
    QString pingIni() const;           // PING.INI: read by the server monitor
    QString nrVendaIni() const;        // nrVenda.ini: the sale in progress
    QString tempIni() const;           // TEMP.ini: scratch dates of the stock chart
    QString vnvIni() const;            // vnv.ini: the downloaded update descriptor
    QString updateScript() const;      // updbd.sql: database update script, run once
    QString serverDatabase() const;    // BALCORA.FDB
    QString localDatabase() const;     // STANDALONE.FDB
    QString backupsDir() const;        // Backups/
    QString tmpDir() const;            // tmp/
    QString maintenanceBackup() const; // tmp/Manut.FBK
    QString helpDir() const;           // Ajuda/
    QString configFile() const;        // balcora.conf: the installation's own settings

    // Any entry below the root, "/"-separated, resolved as described above.
    QString entry(const QString& relativePath) const;

private:
    QString m_path;
};

} // namespace platform
