// The server monitor program as the program starts and stops it: it holds
// none of the program's files, follows a listener on 127.0.0.1 coming and
// going, and runs once per install root.
#include "platform/install_root.h"
#include "platform/ini_file.h"
#include "platform/monitor_config.h"
#include "platform/monitor_control.h"
#include "platform/qt_settings_store.h"
#include "platform/server_status.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Milliseconds to wait for the other process; a bound, not an expectation.
constexpr int Patience = 30000;

} // namespace

class TstServerMonitor : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created in initTestCase and shared by the slots, which run in declaration order: the first
    // slot leaves the monitor running, the next ones rely on it, and stopsByItsPid stops it.
    std::unique_ptr<platform::InstallRoot> m_root;
    std::unique_ptr<platform::MonitorProcess> m_monitor;

    // Reads the status the monitor publishes in the shared settings store.
    QString status() const { return platform::QtSettingsStore().value(platform::settings::ServerStatus).toString(); }
    bool online() const
    {
        platform::QtSettingsStore store;
        return platform::serverOnline(store);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The monitor and this test share settings that no one else sees.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
        // HOME is moved as well, so settings paths derived from it also stay inside the temporary
        // folder.
        qputenv("HOME", m_dir.path().toLocal8Bit());
        m_root = std::make_unique<platform::InstallRoot>(m_dir.filePath(QStringLiteral("root")));
        m_monitor = std::make_unique<platform::MonitorProcess>(*m_root, QStringLiteral(BALCORA_MONITOR_PROGRAM));
    }

    void cleanupTestCase()
    {
        // stop runs only if initTestCase got far enough to create the controller.
        if (m_monitor)
            m_monitor->stop();
    }

    void followsTheServerGoingAndComing()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const quint16 port = listener.serverPort();
        // The monitor is pointed at this test's own listener as host:port.
        QVERIFY(platform::writeMonitorConfig(*m_root, QStringLiteral("127.0.0.1:%1").arg(port)));
        platform::IniFile ping(m_root->pingIni());
        // The check interval is lowered from the default 5 to 1 second so the status follows the
        // listener quickly.
        ping.writeInt(QStringLiteral("settings"), QStringLiteral("time"), 1);
        QVERIFY(ping.save());
        QVERIFY(!online()); // nothing written yet

        // A file the program holds open, as the engine holds a database: the
        // monitor must not keep it after the program is gone.
        const QString held = m_dir.filePath(QStringLiteral("BALCORA.FDB"));
        // A raw open without O_CLOEXEC leaves the descriptor inheritable, so a monitor started
        // while it is open would keep a copy unless the start closes it.
        const int heldFd = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(heldFd >= 0);
        m_monitor->start();
        ::close(heldFd);
        QTRY_VERIFY_WITH_TIMEOUT(m_monitor->runningPid() != 0, Patience);
        const QString fds = QStringLiteral("/proc/%1/fd").arg(m_monitor->runningPid());
        // Each entry under /proc/<pid>/fd is a link to an open file; none may point at the held
        // file.
        const QStringList open = QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY(!open.isEmpty());
        for (const QString& fd : open)
            QVERIFY2(QFile::symLinkTarget(fds + QLatin1Char('/') + fd) != held, qPrintable(fd));
        QTRY_COMPARE_WITH_TIMEOUT(status(), platform::ServerStatusOnline, Patience);
        QVERIFY(online());

        listener.close();
        // Closing the listener must turn the status offline, and listening again on the same port
        // must turn it back online.
        QTRY_COMPARE_WITH_TIMEOUT(status(), platform::ServerStatusOffline, Patience);
        QVERIFY(!online());

        // Reusing the same port keeps the configured target valid.
        QVERIFY(listener.listen(QHostAddress::LocalHost, port));
        QTRY_COMPARE_WITH_TIMEOUT(status(), platform::ServerStatusOnline, Patience);
    }

    void runsOncePerInstallRoot()
    {
        const qint64 running = m_monitor->runningPid();
        QVERIFY(running != 0);
        // A second start through the same controller must keep the running process rather than
        // spawn another.
        m_monitor->start();
        QCOMPARE(m_monitor->runningPid(), running);

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A separate process pointed at the same root through the environment must exit with code
        // 1 and leave the first monitor running.
        environment.insert(QStringLiteral("BALCORA_HOME"), m_root->path());
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(BALCORA_MONITOR_PROGRAM));
        QVERIFY(second.waitForFinished(Patience));
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(m_monitor->runningPid(), running);
    }

    void refusesAnUnusableRoot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("regular file") << "arquivo"
                                      << "não é uma pasta";
        QTest::newRow("colon in the path") << "loja:1"
                                           << "\"servidor:caminho\"";
    }
    void refusesAnUnusableRoot()
    {
        QFETCH(QString, name);
        QFETCH(QString, reasonPart);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("arquivo")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QProcess monitor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BALCORA_HOME"), dir.filePath(name));
        monitor.setProcessEnvironment(environment);
        monitor.start(QStringLiteral(BALCORA_MONITOR_PROGRAM));
        QVERIFY(monitor.waitForFinished(Patience));
        QVERIFY(monitor.exitCode() != 0);
        const QString errors = QString::fromUtf8(monitor.readAllStandardError());
        QVERIFY2(errors.contains(reasonPart), qPrintable(errors));
        // The refusal must come from the root check, not from the single-instance check.
        QVERIFY(!errors.contains(QStringLiteral("já está em execução")));
        // Nothing may be created in the folder: only the test's own file remains, so no lock file
        // was left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("arquivo")});
    }

    void stopsByItsPid()
    {
        const qint64 running = m_monitor->runningPid();
        QVERIFY(running != 0);
        m_monitor->stop();
        // /proc/<pid> vanishing shows the process really ended, not merely that the controller
        // forgot it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(running)), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(m_monitor->runningPid(), qint64(0), Patience);
        QVERIFY(!QFile::exists(platform::monitorLockFile(*m_root))); // released on the way out
        m_monitor->stop();                                           // nothing left to stop
    }

    // A lock file whose PID is no monitor (left by a crash, the PID reused) is never signalled.
    void foreignPidIsLeftAlone()
    {
        QFile lock(platform::monitorLockFile(*m_root));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lock names this test's own PID together with the monitor's name and this host, so
        // every field but the running program looks like a live monitor.
        lock.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nbalcora-monitor\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        // runningPid must report none, since the PID belongs to the test process rather than a
        // monitor.
        QCOMPARE(m_monitor->runningPid(), qint64(0));
        m_monitor->stop(); // this test process would end here if it were signalled
        // The lock is removed so later runs do not find it.
        QFile::remove(platform::monitorLockFile(*m_root));
    }
};

QTEST_GUILESS_MAIN(TstServerMonitor)
#include "tst_server_monitor.moc"
