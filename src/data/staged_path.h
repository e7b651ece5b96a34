#pragma once

#include <QLockFile>
#include <QString>

namespace data {

// A file or folder built under a temporary name beside its destination
// (same folder, "NAME.part-XXXXXX") and moved into place only when complete,
// so the destination either does not exist or is whole, whenever the builder
// is interrupted.
//
// While it lives it holds "NAME.part-lock": builders of the same destination
// take turns, and the temporary entries an interrupted builder left behind
// are removed. What was not committed is removed when it is destroyed.
class StagedPath {
public:
    // Throws DbError when the folder cannot be written or another process is
    // building the same destination.
    explicit StagedPath(const QString& destination);
    ~StagedPath();
    StagedPath(const StagedPath&) = delete;
    StagedPath& operator=(const StagedPath&) = delete;

    // The temporary name; nothing exists there until the builder creates it.
    const QString& path() const { return m_path; }

    // Moves the entry into place. Throws DbError, leaving the temporary entry
    // for the destructor, when the destination exists meanwhile.
    void commit();

private:
    QString m_destination;
    QString m_path;
    QLockFile m_lock;
    bool m_committed = false;
};

// Renames without ever replacing an existing entry. False, with errno set,
// when the destination exists or the rename fails.
bool renameNoReplace(const QString& from, const QString& to);

// Removes a file, or a folder with its contents.
void removeEntry(const QString& path);

} // namespace data
