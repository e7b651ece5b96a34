// Start-up against the Firebird server on 127.0.0.1 that the test run
// starts: a client terminal compares versions and opens both connections; the
// server machine goes through its local server when that server can open the
// file. Skipped when no such server was started.
#include "loopback_relay.h"
#include "startup_fixture.h"

#include "startup/startup_sequence.h"
#include "data/database.h"
#include "data/dataset.h"

#include <QUuid>

using startup::StartupSequence;
using startup_testing::StartupFixture;

namespace {

// The version this terminal claims. The server's VSERV rows are compared with it, and the mismatch
// message quotes it.
const QString ProgramVersion = QStringLiteral("4.9.1.10");

// The protocol of a connection's own attachment: empty when embedded.
QString protocolOf(data::DataModule& module)
{
    // Reads the current connection's row in MON$ATTACHMENTS. Over the loopback server the trimmed
    // protocol is "TCPv4"; an embedded attachment gives an empty string.
    return module.connection()
        .queryValue(QStringLiteral("select trim(MON$REMOTE_PROTOCOL) from MON$ATTACHMENTS "
                                   "where MON$ATTACHMENT_ID = current_connection"))
        .toString();
}

} // namespace

class TstServerStartup : public QObject {
    Q_OBJECT

    QString m_serverDir;
    // Read from the environment in initTestCase, together with m_serverDir. It is the SYSDBA
    // password of the server started for the test run.
    QString m_password;

    QString newServerFile() const
    {
        // A UUID gives each call its own file name, so test functions never share a server
        // database. The file is placed in the folder the server can write.
        return m_serverDir + QStringLiteral("/startup-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    }

    data::ConnectionParams throughServer(const QString& file) const
    {
        return {QStringLiteral("127.0.0.1:") + file, QStringLiteral("SYSDBA"), m_password};
    }

    // A migrated server database the server created (and so can open).
    QString createServerDatabase(const QStringList& version)
    {
        const QString file = newServerFile();
        // Created through the server, so the file belongs to the server's account and the server
        // can open it later.
        data::createMigratedDatabase(throughServer(file), data::SchemaKind::Server);
        data::Database db;
        db.attach(throughServer(file));
        data::Transaction tr(db);
        for (const QString& v : version)
            tr.execute(QStringLiteral("insert into VSERV (CODCAD, VERSAO) values (next value for VSERV, ?)"), {v});
        tr.commit();
        // Detached so that this connection no longer holds the file when the terminal starts.
        db.detach();
        return file;
    }

    // What start-up needs, with the program's own connector and the
    // credentials (and local server setting) of the install root's balcora.conf.
    struct Terminal {
        // root is built from dir.path(), which works only because dir is declared before root.
        // Swapping the two members would hand root a temporary folder that does not exist yet.
        explicit Terminal(const QString& password, bool localServer = false) : root(dir.path())
        {
            // A CRLF-terminated balcora.conf with user SYSDBA, the given password, and LocalServer
            // set to "1" or "0".
            startup_testing::writeFile(root.configFile(), "[Database]\r\nUser=SYSDBA\r\nPassword=" + password.toUtf8() +
                                                              "\r\nLocalServer=" + (localServer ? "1" : "0") + "\r\n");
        }

        StartupSequence::Result start(const QString& database)
        {
            // DB.ini is rewritten on each call to name the database, and the connector then reads
            // the credentials from balcora.conf again.
            startup_testing::writeFile(root.dbIni(), "[DATABASE]\r\nDATABASE=" + database.toUtf8() + "\r\n");
            startup::FirebirdConnector connector(root, platform::DbCredentials::read(root),
                                                 &startup::FirebirdConnector::localServerListens);
            // Counts how often the login screen is asked for, and always accepts.
            const auto login = [this] {
                ++logins;
                return true;
            };
            startup::StartupContext context{root,      ProgramVersion, messages, machine, probe, monitor, session,
                                            connector, localSync,      server,   local,   login, {}};
            // Counts calls, so the tests can check whether start-up got as far as the server.
            context.serverReached = [this] { ++serverReached; };
            startup_testing::RecordingSplash splash;
            startup_testing::RecordingScreens screens;
            return StartupSequence(context, splash, screens).run();
        }

        QTemporaryDir dir;
        platform::InstallRoot root;
        platform::testing::RecordingMessageService messages;
        // The terminal's machine name and its single network address.
        platform::testing::FakeMachineIdentity machine{QStringLiteral("estacao2"),
                                                       {QHostAddress(QStringLiteral("192.168.0.30"))}};
        platform::testing::FakeReachabilityProbe probe;
        platform::testing::FakeMonitorControl monitor;
        platform::Session session;
        startup_testing::CountingLocalSync localSync;
        data::DataModule server{data::Role::Server};
        data::DataModule local{data::Role::Local};
        int logins = 0;
        int serverReached = 0;
    };

private Q_SLOTS:
    void initTestCase()
    {
        m_serverDir = qEnvironmentVariable("BALCORA_TEST_SERVER_DIR");
        m_password = qEnvironmentVariable("BALCORA_TEST_DB_PASSWORD");
        // QSKIP in initTestCase skips every test function of the class.
        if (m_serverDir.isEmpty() || m_password.isEmpty())
            QSKIP("no Firebird server for tests (BALCORA_TEST_SERVER_DIR, BALCORA_TEST_DB_PASSWORD)");
    }

    void clientComparesVersionsAndOpensBothConnections_data()
    {
        QTest::addColumn<QString>("serverVersion");
        QTest::addColumn<StartupSequence::Result>("result");
        QTest::newRow("same version") << ProgramVersion << StartupSequence::Result::Run;
        // A lower build number on the server: start-up must stop with Result::End and show one
        // message.
        QTest::newRow("4.9.1.9 against 4.9.1.10") << QStringLiteral("4.9.1.9") << StartupSequence::Result::End;
    }
    void clientComparesVersionsAndOpensBothConnections()
    {
        QFETCH(QString, serverVersion);
        QFETCH(StartupSequence::Result, result);
        const QString file = createServerDatabase({serverVersion});
        Terminal terminal(m_password);
        terminal.probe.setReachable(QStringLiteral("127.0.0.1"));
        QCOMPARE(terminal.start(QStringLiteral("127.0.0.1:") + file), result);

        QCOMPARE(terminal.probe.probed(), QStringList{QStringLiteral("127.0.0.1")});
        // The probed site is written to ping.ini as its only "site1" entry, with CRLF line ends.
        QCOMPARE(startup_testing::fileBytes(terminal.root.pingIni()), QByteArray("[sites]\r\nsite1=127.0.0.1\r\n"));
        // Both rows open the server connection, because the server's version is read through it
        // before the comparison.
        QVERIFY(terminal.server.connection().isOpen());
        QCOMPARE(protocolOf(terminal.server), QStringLiteral("TCPv4"));
        if (result == StartupSequence::Result::Run) {
            QVERIFY(terminal.messages.shown().isEmpty());
            QCOMPARE(terminal.session.installationMode(), platform::InstallationMode::Client);
            QVERIFY(terminal.local.connection().isOpen());
            // This terminal's own database is opened in-process, as the empty protocol shows.
            QVERIFY(protocolOf(terminal.local).isEmpty()); // this terminal's own file, embedded
            QCOMPARE(terminal.localSync.runs, 1);
            QCOMPARE(terminal.logins, 1);
            QCOMPARE(terminal.serverReached, 1);
        } else {
            QCOMPARE(terminal.messages.shown().size(), 1);
            // The message must end with the program's version followed by the server's, each on
            // its own line.
            QVERIFY(terminal.messages.shown().at(0).text.endsWith(
                QStringLiteral("prosseguir.\r\n\r\nSua Versão: 4.9.1.10\r\nVersão do Servidor: 4.9.1.9")));
            QVERIFY(!terminal.local.connection().isOpen());
            QCOMPARE(terminal.logins, 0);
            QCOMPARE(terminal.serverReached, 0);
        }
        // Disconnected before the file is removed, so the server no longer holds it open.
        terminal.server.disconnect();
        QFile::remove(file);
    }

    // A server on a port of its own ("address/port:path") is tested and
    // watched on that port, not on the usual one.
    void clientReachesTheServerOnTheNamedPort()
    {
        const QString file = createServerDatabase({ProgramVersion});
        LoopbackRelay relay(3050);
        // The target uses the relay's own port, not 3050. The probe and ping.ini must both show
        // that port in "address:port" form.
        const QString target = QStringLiteral("127.0.0.1:%1").arg(relay.port());
        Terminal terminal(m_password);
        terminal.probe.setReachable(target);
        // The database string names the port in the "address/port:path" form.
        QCOMPARE(terminal.start(QStringLiteral("127.0.0.1/%1:").arg(relay.port()) + file),
                 StartupSequence::Result::Run);
        QCOMPARE(terminal.probe.probed(), QStringList{target});
        QCOMPARE(startup_testing::fileBytes(terminal.root.pingIni()), "[sites]\r\nsite1=" + target.toLatin1() + "\r\n");
        QVERIFY(terminal.messages.shown().isEmpty());
        QVERIFY(terminal.server.connection().isOpen());
        terminal.server.disconnect();
        QFile::remove(file);
    }

    // On a server machine configured for it the file is shared through the
    // local server when that server can open it, and opened in-process
    // otherwise.
    void serverMachineUsesTheLocalServerWhenItCan()
    {
        // No version row is inserted; start-up on the server machine must still reach Result::Run.
        const QString shared = createServerDatabase({});
        // LocalServer=1 in balcora.conf.
        Terminal throughServer(m_password, true);
        QCOMPARE(throughServer.start(shared), StartupSequence::Result::Run);
        QCOMPARE(throughServer.session.installationMode(), platform::InstallationMode::Server);
        // A non-empty protocol shows that the shared file was opened through the local server.
        QVERIFY(!protocolOf(throughServer.server).isEmpty());
        throughServer.server.disconnect();
        QFile::remove(shared);

        Terminal embedded(m_password, true);
        const QString privateFile = embedded.dir.filePath(QStringLiteral("BALCORA.FDB")); // the server cannot read it
        // The server template is copied into the terminal's own temporary folder, which the server
        // cannot read.
        StartupFixture::copyTemplate(startup_testing::DatabaseTemplates::instance().server(), privateFile);
        QCOMPARE(embedded.start(privateFile), StartupSequence::Result::Run);
        QVERIFY(embedded.messages.shown().isEmpty());
        // An empty protocol means that start-up fell back to opening the file in-process, without
        // showing any message.
        QVERIFY(protocolOf(embedded.server).isEmpty());
    }
};

QTEST_MAIN(TstServerStartup)
#include "tst_server_startup.moc"
