/*
 * Runs the database update script found in the install root, but only after checking that the
 * opened file is regular, owned by the effective user and not writable by group or others.
 * readScript opens, checks and decodes it; consumeUpdateScript then deletes it and runs its lines
 * on the server connection.
 */
#include "startup/update_script.h"

#include "data/db_error.h"
#include "data/script_runner.h"
#include "platform/install_root.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace startup {

namespace {

bool trusted(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The script's lines (UTF-8, or Latin-1 when the bytes are not UTF-8), or
// why they were not read. The opened file itself is checked, so it cannot be
// swapped after the check.
std::optional<UpdateScriptOutcome> readScript(const QString& path, QStringList& lines)
{
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, which is reported as Untrusted. O_NONBLOCK
    // keeps a FIFO from blocking the open until the regular-file check rejects it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? UpdateScriptOutcome::Untrusted : UpdateScriptOutcome::Failed;
    if (!trusted(fd)) {
        ::close(fd);
        return UpdateScriptOutcome::Untrusted;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return UpdateScriptOutcome::Failed;
    }
    const QByteArray bytes = file.readAll();
    // A stateless decoder flags any invalid byte, and then the whole text is read as Latin-1
    // instead.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A final newline leaves an empty last line.
    lines = text.split(QLatin1Char('\n'));
    return std::nullopt;
}

} // namespace

bool updateScriptExists(const platform::InstallRoot& root) { return QFile::exists(root.updateScript()); }

UpdateScriptOutcome consumeUpdateScript(const platform::InstallRoot& root, data::Connection& server)
{
    const QString path = root.updateScript();
    QStringList lines;
    if (const std::optional<UpdateScriptOutcome> refused = readScript(path, lines))
        return *refused;
    // If the file cannot be deleted, the script is not run.
    if (!QFile::remove(path))
        return UpdateScriptOutcome::Failed;
    try {
        data::executeScript(server, lines);
    } catch (const data::DbError&) {
        return UpdateScriptOutcome::Failed;
    }
    return UpdateScriptOutcome::Applied;
}

} // namespace startup
