#pragma once

#include <QString>

namespace platform {

class InstallRoot;

// The server monitor of an installation: a separate program that probes the
// server named in PING.INI and keeps settings::ServerStatus up to date.
class MonitorControl {
public:
    virtual ~MonitorControl() = default;

    // Starts it detached, unless it already runs.
    virtual void start() = 0;
    // Asks the running monitor to end; nothing when none runs.
    virtual void stop() = 0;
};

inline const QString MonitorProgramName = QStringLiteral("balcora-monitor");

// The running monitor holds this lock file; it names the monitor's PID.
QString monitorLockFile(const InstallRoot& root);

// The monitor as a process of this machine. It is stopped by SIGTERM to the
// PID of its lock file, after checking that the PID still belongs to a running
// monitor of this machine.
class MonitorProcess final : public MonitorControl {
public:
    // program: the monitor's executable; empty means the one beside this
    // program, else the one on PATH.
    explicit MonitorProcess(const InstallRoot& root, QString program = {});

    void start() override;
    void stop() override;

    // The PID of the running monitor of this installation; 0 when none.
    qint64 runningPid() const;

private:
    QString m_rootPath;
    QString m_lockFile;
    QString m_program;
};

} // namespace platform
