/*
 * Locates the embedded engine's lock folder from the environment, and checks a list of folders for
 * free space, measuring each one at its nearest existing ancestor.
 */
#include "platform/disk_space.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

QString firebirdLockFolder() { return qEnvironmentVariable("FIREBIRD_LOCK", QStringLiteral("/tmp/firebird")); }

std::optional<QString> folderShortOfSpace(const QStringList& folders, qint64 minimumBytes)
{
    for (const QString& folder : folders) {
        // A folder not made yet goes where its nearest parent is.
        QFileInfo existing(QDir::cleanPath(folder));
        // Climbs to the parent until it finds an existing path, reaches the root, or the path
        // stops changing.
        while (!existing.exists() && !existing.isRoot() && existing.absolutePath() != existing.absoluteFilePath())
            existing = QFileInfo(existing.absolutePath());
        const QStorageInfo disk(existing.absoluteFilePath());
        // A disk that cannot be measured, or that reports a negative figure, is skipped rather
        // than counted as short. For example, with an 8 MiB minimum and 5 MiB free, the folder as
        // given is returned, not its parent.
        if (disk.isValid() && disk.isReady() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < minimumBytes)
            return folder;
    }
    return std::nullopt;
}

} // namespace platform
