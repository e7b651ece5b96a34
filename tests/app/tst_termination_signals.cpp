// SIGTERM, SIGINT and SIGHUP end the program cleanly: the real program at its
// login screen, and a modal dialog over a running event loop (the main
// window's case: a login can only be typed in from inside the program).
#include "app/termination.h"
#include "data/database.h"
#include "data/transaction.h"
#include "platform/install_root.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/syscall.h>

namespace {

void addSignalRows()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

QStringList openFiles(qint64 pid)
{
    QStringList files;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        files << fd.symLinkTarget();
    return files;
}

// The process's main thread sleeps in poll(), i.e. in an event loop waiting
// for input, not in start-up work.
bool waitsInEventLoop(qint64 pid)
{
    QFile syscall(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid));
    if (!syscall.open(QIODevice::ReadOnly))
        return false;
    bool isNumber = false;
    const long number = syscall.readAll().split(' ').value(0).toLong(&isNumber);
    if (!isNumber)
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

} // namespace

class TstTerminationSignals : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    platform::InstallRoot m_root{m_dir.filePath(QStringLiteral("demo"))};
    data::Database m_db;

private Q_SLOTS:
    void initTestCase()
    {
        QProcess admin;
        admin.start(QStringLiteral(BALCORA_ADMIN_PROGRAM), {QStringLiteral("create-demo"), m_root.path()});
        QVERIFY(admin.waitForFinished(120000));
        QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
    }

    void programAtLoginScreen_data() { addSignalRows(); }
    void programAtLoginScreen()
    {
        QFETCH(int, signal);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BALCORA_HOME"), m_root.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(BALCORA_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        const qint64 pid = program.processId();

        // The terminal's own database attached (it always is, by the embedded
        // engine; the server database may be reached through a local server)
        // and a dialog waiting: the login screen.
        const auto atLogin = [&] {
            return openFiles(pid).contains(QFileInfo(m_root.localDatabase()).canonicalFilePath()) &&
                   waitsInEventLoop(pid);
        };
        QTRY_VERIFY_WITH_TIMEOUT(atLogin(), 60000);

        // kill() with 0 would signal this test's whole process group.
        QVERIFY(pid > 0 && program.state() == QProcess::Running);
        QCOMPARE(::kill(static_cast<pid_t>(pid), signal), 0);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void handlersOutlastTheFirstAttachment()
    {
        app::endProgramOnTerminationSignals();
        QList<void (*)(int)> installed;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction action = {};
            ::sigaction(signal, nullptr, &action);
            installed << action.sa_handler;
        }
        // The client library installs its own handlers at this process's
        // first attachment.
        m_db.create({m_dir.filePath(QStringLiteral("attached.fdb")), QStringLiteral("sysdba"), {}});
        QList<void (*)(int)> afterAttach;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction action = {};
            ::sigaction(signal, nullptr, &action);
            afterAttach << action.sa_handler;
        }
        QVERIFY(afterAttach == installed);
    }

    void dialogOverRunningLoop_data() { addSignalRows(); }
    void dialogOverRunningLoop()
    {
        QFETCH(int, signal);
        QVERIFY(m_db.isAttached());
        bool dialogEnded = false;
        bool laterDialogReturned = false;
        QTimer::singleShot(0, [&] {
            QMessageBox question(QMessageBox::Question, QStringLiteral("Fechamento do Caixa"),
                                 QStringLiteral("Deseja executar o fechamento do caixa agora?"),
                                 QMessageBox::Yes | QMessageBox::No);
            QTimer::singleShot(0, [signal] { ::kill(::getpid(), signal); });
            question.exec();
            dialogEnded = true;
            QMessageBox later(QMessageBox::Information, QStringLiteral("Atenção"), QStringLiteral("Caixa Fechado"));
            later.exec();
            laterDialogReturned = true;
        });
        // Ends the loops when the signal does not.
        QTimer failSafe;
        failSafe.setSingleShot(true);
        connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        failSafe.start(10000);

        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(dialogEnded);
        QVERIFY(laterDialogReturned);

        // The signal left the attachment alone: the program closes it itself.
        data::Transaction tr(m_db, {.readOnly = true});
        QCOMPARE(tr.queryValue(QStringLiteral("select 1 from RDB$DATABASE")).toInt(), 1);
        tr.commit();
    }

    void cleanupTestCase() { m_db.drop(); }
};

QTEST_MAIN(TstTerminationSignals)
#include "tst_termination_signals.moc"
