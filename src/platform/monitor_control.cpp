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

#include <csignal>
#include <sys/types.h>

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

} // namespace

QString monitorLockFile(const InstallRoot& root)
{
    return root.entry(QStringLiteral("balcora-monitor.lock"));
}

MonitorProcess::MonitorProcess(const InstallRoot& root, QString program)
    : m_rootPath(root.path())
    , m_lockFile(monitorLockFile(root))
    , m_program(program.isEmpty() ? defaultProgram() : std::move(program))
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
    process.startDetached();
}

void MonitorProcess::stop()
{
    if (const qint64 pid = runningPid())
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}

} // namespace platform
