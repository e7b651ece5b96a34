#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Room the program needs free where it writes at start: the install root
// (databases, settings, tmp) and the embedded engine's lock folder, whose
// memory-mapped files crash the engine when their disk is full.
inline constexpr qint64 MinimumFreeDiskBytes = 8 * 1024 * 1024;

// The embedded engine's lock folder: FIREBIRD_LOCK, else its default.
QString firebirdLockFolder();

// The first of `folders` (or its nearest existing parent) whose disk has
// fewer than `minimumBytes` free; nothing when all have room or cannot be
// measured.
std::optional<QString> folderShortOfSpace(const QStringList& folders, qint64 minimumBytes);

} // namespace platform
