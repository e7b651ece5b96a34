/*
 * Builds an entry under a random temporary name next to its destination and moves it there with a
 * rename that never overwrites. The constructor takes a lock file, clears entries left by
 * interrupted builders and picks an unused name. commit() renames the entry into place, and the
 * destructor removes whatever was not committed.
 */
#include "staged_path.h"

#include "db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace data {

namespace {

QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

} // namespace

bool renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only errors saying the flag is unsupported fall back; any other failure, EEXIST included,
    // returns false with errno as the call set it.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on an
    // existing name as well.
    if (QFileInfo(from).isDir()) {
        if (QFileInfo::exists(to)) {
            errno = EEXIST;
            return false;
        }
        return ::rename(source.constData(), target.constData()) == 0;
    }
    // link fails with EEXIST on an existing target; once it succeeds, the temporary name is
    // dropped and only the destination remains.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

void removeEntry(const QString& path)
{
    const QFileInfo info(path);
    // A symbolic link to a folder is removed as a link, without following it into its target.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

StagedPath::StagedPath(const QString& destination)
    : m_destination(QFileInfo(destination).absoluteFilePath()), m_lock(m_destination + QStringLiteral(".part-lock"))
{
    m_lock.setStaleLockTime(0);
    if (!m_lock.tryLock())
        throw DbError(
            m_lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("%1 já está sendo criado por outro processo.").arg(m_destination)
                : QStringLiteral("Não foi possível gravar em %1.").arg(QFileInfo(m_destination).absolutePath()));

    const QFileInfo info(m_destination);
    QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + QStringLiteral(".part-");
    for (const QString& leftover :
         folder.entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        // Only entries with this destination's prefix are removed, and only while this builder
        // holds the lock; the lock file itself stays.
        if (leftover != prefix + QStringLiteral("lock"))
            removeEntry(folder.filePath(leftover));
    }
    // Draws again until the random name is unused.
    do
        m_path = folder.filePath(prefix + randomSuffix());
    while (QFileInfo::exists(m_path));
}

StagedPath::~StagedPath()
{
    if (!m_committed && QFileInfo::exists(m_path))
        removeEntry(m_path);
}

void StagedPath::commit()
{
    if (!renameNoReplace(m_path, m_destination))
        throw DbError(errno == EEXIST || errno == ENOTEMPTY
                          ? QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(m_destination)
                          : QStringLiteral("Não foi possível mover %1 para %2.").arg(m_path, m_destination));
    m_committed = true;
}

} // namespace data
