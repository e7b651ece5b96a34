#include "platform/monitor_control.h"

#include "platform/install_root.h"
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

QString defaultProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + MonitorProgramName;
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(MonitorProgramName);
}

// The kernel's name of a running process; empty when there is none.
QString processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// Every descriptor of this program past the standard three closes when a
// process it starts runs its program. The engine opens the databases and its
// lock files without that mark: the monitor would otherwise inherit them and
// keep them after the program dies, and the next start would find them held.
// (Marking them here changes nothing for this program itself.)
void closeAtExec()
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    const long last = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < last; ++fd)
        if (const int flags = ::fcntl(fd, F_GETFD); flags >= 0)
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

} // namespace

QString monitorLockFile(const InstallRoot& root) { return root.entry(QStringLiteral("balcora-monitor.lock")); }

MonitorProcess::MonitorProcess(const InstallRoot& root, QString program)
    : m_rootPath(root.path()), m_lockFile(monitorLockFile(root)),
      m_program(program.isEmpty() ? defaultProgram() : std::move(program))
{
}

qint64 MonitorProcess::runningPid() const
{
    QLockFile lock(m_lockFile);
    qint64 pid = 0;
    QString hostName;
    QString application;
    if (!lock.getLockInfo(&pid, &hostName, &application) || pid <= 0)
        return 0;
    if (application != MonitorProgramName || hostName != QSysInfo::machineHostName())
        return 0;
    if (processName(pid) != MonitorProgramName)
        return 0;
    // A stale lock's PID may since belong to another install root's monitor;
    // ours runs in this root.
    const QString workingDir = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath();
    return workingDir == QFileInfo(m_rootPath).canonicalFilePath() ? pid : 0;
}

void MonitorProcess::start()
{
    // Nothing would stop a monitor started while the program ends on a signal.
    if (m_program.isEmpty() || terminationRequested() || runningPid() != 0)
        return;
    QProcess process;
    process.setProgram(m_program);
    process.setWorkingDirectory(m_rootPath);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BALCORA_HOME"), m_rootPath);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    closeAtExec();
    process.startDetached();
}

void MonitorProcess::stop()
{
    if (const qint64 pid = runningPid())
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}

} // namespace platform
