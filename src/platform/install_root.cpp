/*
 * Resolves the installation folder and the paths of its fixed files. The constructor stores an
 * absolute, cleaned path, and fromEnvironment takes it from BALCORA_HOME or from a folder under
 * the home directory. entry walks a "/"-separated relative path one part at a time and swaps each
 * part for an existing entry whose name differs only in case. Each named accessor goes through
 * entry, so it returns the file already on disk or the path to create. unusableReason checks only
 * the root itself.
 */
#include "platform/install_root.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

// The existing entry of dir whose name equals name ignoring case, else name.
QString matchingName(const QDir& dir, const QString& name)
{
    // The exact spelling is tried first, so the folder is listed only when that name is absent.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    // Hidden and system entries are listed too, so dot-named files still match; when several
    // spellings exist, the first in listing order wins.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& candidate : entries) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    // No match, so the name as given becomes a path to create.
    return name;
}

} // namespace

// A relative path is made absolute against the current directory; cleanPath drops "." and ".."
// parts and doubled separators.
InstallRoot::InstallRoot(const QString& path) : m_path(QDir::cleanPath(QDir(path).absolutePath())) {}

InstallRoot InstallRoot::fromEnvironment()
{
    const QString configured = qEnvironmentVariable("BALCORA_HOME");
    // An empty variable counts as unset.
    if (!configured.isEmpty())
        return InstallRoot(configured);
    return InstallRoot(QDir::homePath() + QStringLiteral("/.local/share/balcora"));
}

QString InstallRoot::unusableReason() const
{
    // Checked on the absolute path, so a ":" in any part of it refuses the root.
    if (m_path.contains(QLatin1Char(':')))
        return QStringLiteral("O caminho da pasta de instalação %1 contém \":\", que não é permitido: "
                              "no DB.ini ele seria lido como \"servidor:caminho\". Use uma pasta sem \":\" no caminho.")
            .arg(m_path);
    const QFileInfo info(m_path);
    // A missing root is accepted; only an existing entry that is not a folder is refused.
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 não é uma pasta; a pasta de instalação precisa ser uma pasta.").arg(m_path);
    return {};
}

QString InstallRoot::entry(const QString& relativePath) const
{
    QDir dir(m_path);
    // Empty parts are skipped, so "tmp//Manut.FBK" resolves like "tmp/Manut.FBK", and an empty
    // relativePath returns the root itself.
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = m_path;
    for (const QString& part : parts) {
        // Each part is matched inside the folder resolved so far: with "TMP/manut.fbk" on disk,
        // "tmp/Manut.FBK" gives root/TMP/manut.fbk. Once a part is missing, later parts keep their
        // given spelling.
        resolved = dir.filePath(matchingName(dir, part));
        dir.setPath(resolved);
    }
    return resolved;
}

QString InstallRoot::dbIni() const { return entry(QStringLiteral("DB.ini")); }
QString InstallRoot::configZozIni() const { return entry(QStringLiteral("ConfigZoz.ini")); }
QString InstallRoot::pingIni() const { return entry(QStringLiteral("PING.INI")); }
QString InstallRoot::nrVendaIni() const { return entry(QStringLiteral("nrVenda.ini")); }
QString InstallRoot::tempIni() const { return entry(QStringLiteral("TEMP.ini")); }
QString InstallRoot::vnvIni() const { return entry(QStringLiteral("vnv.ini")); }
QString InstallRoot::updateScript() const { return entry(QStringLiteral("updbd.sql")); }
QString InstallRoot::serverDatabase() const { return entry(QStringLiteral("BALCORA.FDB")); }
QString InstallRoot::localDatabase() const { return entry(QStringLiteral("STANDALONE.FDB")); }
QString InstallRoot::backupsDir() const { return entry(QStringLiteral("Backups")); }
QString InstallRoot::tmpDir() const { return entry(QStringLiteral("tmp")); }
QString InstallRoot::maintenanceBackup() const { return entry(QStringLiteral("tmp/Manut.FBK")); }
QString InstallRoot::helpDir() const { return entry(QStringLiteral("Ajuda")); }
QString InstallRoot::configFile() const { return entry(QStringLiteral("balcora.conf")); }

} // namespace platform
