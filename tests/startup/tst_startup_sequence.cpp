// The start-up sequence against real databases, with the network, the
// machine's identity, the splash and the other windows faked.
#include "startup_fixture.h"

#include "startup/startup_messages.h"
#include "startup/startup_sequence.h"
#include "data/dataset.h"
#include "data/schema_migrator.h"

#include <QDir>

using platform::MessageIcon;
using startup::StartupSequence;
using startup_testing::StartupFixture;

namespace {

// A local Windows path with a drive letter; when it is the configured database, the sequence
// treats this machine as the server, so most tests use it to get a full server-machine start
// without probing the network.
const QString ServerOnDriveC = QStringLiteral("C:\\Balcora\\BALCORA.FDB");

// Splash texts every full start shows first, in this order; the exact comparisons further down
// concatenate them with path-specific and check statuses, so adding, rewording or reordering a
// status breaks those tests.
const QStringList LeadingStatuses = {QStringLiteral("Aguarde..."), QStringLiteral("Iniciando o Sistema..."),
                                     QStringLiteral("Verificando atualizações..."),
                                     QStringLiteral("Localizando banco de dados")};
// Splash texts the end-of-start checks show after the database is loaded; they close both the
// server-machine and the client status lists.
const QStringList CheckStatuses = {
    QStringLiteral("Verificando tarefas..."), QStringLiteral("Verificando contas a pagar..."),
    QStringLiteral("Verificando Cheques Recebidos..."), QStringLiteral("Verificando Contas a Receber..."),
    QStringLiteral("Verificando estoque...")};

// Keeps the sequence's result together with the recording fakes it was given, so a test can
// inspect what was recorded after run() has returned.
struct Run {
    StartupSequence::Result result;
    startup_testing::RecordingSplash splash;
    startup_testing::RecordingScreens screens;
};

// Sets the screen fake's behaviour before the sequence is built, then runs it once. The Run is
// returned by unique_ptr, so the caller gets the same splash and screens objects the sequence
// used, not copies. Calling it twice on one fixture gives two fresh Runs but shares the fixture's
// files and fakes.
std::unique_ptr<Run> runStartup(StartupFixture& f, bool configurationLogsIn = true)
{
    auto run = std::make_unique<Run>();
    run->screens.configurationLogsIn = configurationLogsIn;
    run->result = StartupSequence(f.context, run->splash, run->screens).run();
    return run;
}

QString versionText(const QString& reason, const QString& serverVersion)
{
    return QStringLiteral("LEIA COM ATENÇÃO AS INFORMAÇÕES ABAIXO!\r\n\r\n") + reason +
           QStringLiteral("\r\n\r\nSua Versão: ") + StartupFixture::ProgramVersion +
           QStringLiteral("\r\nVersão do Servidor: ") + serverVersion;
}

// Reads the key column of every row as a 64-bit integer and sorts the keys, so the comparison does
// not depend on the dataset's row order. An empty dataset yields an empty list.
QList<qint64> keysOf(data::Dataset& dataset, const QString& keyColumn)
{
    QList<qint64> keys;
    for (int row = 0; row < dataset.recordCount(); ++row)
        keys << dataset.valueAt(row, keyColumn).toLongLong();
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

class TstStartupSequence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Calls the template singleton once so it is built here, before the first test, instead of
    // inside whichever test happens to touch it first.
    void initTestCase() { startup_testing::DatabaseTemplates::instance(); }

    // Without a database configuration file, the start writes a template with empty DATABASE and
    // TPINST keys. It warns once and ends without connecting, showing the splash or opening the
    // configuration screen.
    void missingDatabaseConfigIsCreatedEmptyAndEnds()
    {
        StartupFixture f;
        const auto run = runStartup(f);
        QCOMPARE(run->result, StartupSequence::Result::End);
        // The template is compared byte for byte, including the section heading and the CRLF line
        // ends.
        QCOMPARE(startup_testing::fileBytes(f.root.dbIni()), QByteArray("[DATABASE]\r\nDATABASE=\r\nTPINST=\r\n"));
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Warning);
        QCOMPARE(f.messages.shown().at(0).caption, QStringLiteral("Atenção"));
        QCOMPARE(f.messages.shown().at(0).text,
                 QStringLiteral("O arquivo de configuração do Banco de Dados não foi localizado.\r\n\r\n"
                                "Uma cópia do arquivo foi criada, mas será necessário reiniciar o Balcora!"));
        QCOMPARE(run->screens.configurationScreens, 0);
        QVERIFY(f.connector.requested.isEmpty());
        QVERIFY(!run->splash.shown);

        // The next start finds DATABASE empty and opens the configuration screen.
        const auto next = runStartup(f);
        // The second run counts one configuration screen, which shows that an empty DATABASE key
        // is read differently from a missing file.
        QCOMPARE(next->screens.configurationScreens, 1);
    }

    // A disk without room ends the start with a Portuguese text before the
    // engine touches it (it would crash on its memory-mapped lock files).
    void fullDiskEndsBeforeTheDatabase()
    {
        StartupFixture f;
        // Setting the required free space to the largest qint64 makes any real disk count as full,
        // whatever the test machine has free.
        f.context.minimumFreeDiskBytes = std::numeric_limits<qint64>::max();
        const auto run = runStartup(f);
        QCOMPARE(run->result, StartupSequence::Result::End);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Error);
        QCOMPARE(f.messages.shown().at(0).text,
                 QStringLiteral("Não há espaço livre suficiente no disco para iniciar o sistema.\r\n\r\n"
                                "Libere espaço no disco de %1 e inicie o sistema novamente.")
                     .arg(QDir::toNativeSeparators(f.root.path())));
        QVERIFY(f.connector.requested.isEmpty());
        // No configuration file exists afterwards, so the disk check comes before the
        // configuration file is created.
        QVERIFY(!QFile::exists(f.root.dbIni()));
    }

    // Two rows: if the configuration screen ends in a login the start runs, and if it is cancelled
    // the start ends.
    void emptyDatabaseOpensTheConfigurationScreenWithoutNetworkTest_data()
    {
        QTest::addColumn<bool>("configurationLogsIn");
        QTest::addColumn<StartupSequence::Result>("result");
        QTest::newRow("confirmed and logged in") << true << StartupSequence::Result::Run;
        QTest::newRow("cancelled") << false << StartupSequence::Result::End;
    }
    void emptyDatabaseOpensTheConfigurationScreenWithoutNetworkTest()
    {
        QFETCH(bool, configurationLogsIn);
        StartupFixture f;
        // An empty database string is the same state the missing-file test leaves behind for its
        // next start.
        f.writeDatabaseConfig(QString());
        const auto run = runStartup(f, configurationLogsIn);
        QTEST(run->result, "result");
        QCOMPARE(run->screens.configurationScreens, 1);
        // Neither the probe nor the connector was used, so an empty configuration never reaches
        // the network or the database engine.
        QVERIFY(f.probe.probed().isEmpty());
        QVERIFY(f.connector.requested.isEmpty());
        QVERIFY(f.messages.shown().isEmpty());
        // The fixture's own login counter stays at zero in both rows.
        QCOMPARE(f.logins, 0); // the configuration screen shows the login itself
        QVERIFY(!run->splash.shown);
    }

    // When the update check asks to end, the start stops without connecting and without a message,
    // so the update check runs after the configuration is read but before any connection.
    void updateCheckAskingToEndStopsAfterTheConfigurationFile()
    {
        StartupFixture f;
        f.writeDatabaseConfig(ServerOnDriveC);
        // Builds its own splash and screens instead of using runStartup, because runStartup only
        // sets configurationLogsIn and this test needs updateEndsProgram.
        startup_testing::RecordingSplash splash;
        startup_testing::RecordingScreens screens;
        screens.updateEndsProgram = true;
        QCOMPARE(StartupSequence(f.context, splash, screens).run(), StartupSequence::Result::End);
        QVERIFY(f.connector.requested.isEmpty());
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Drive-letter paths in either case and absolute slash paths all count as local, so each row
    // expects a server-machine start.
    void localPathStartsTheServerMachine_data()
    {
        QTest::addColumn<QString>("database");
        QTest::newRow("drive letter") << ServerOnDriveC;
        QTest::newRow("lower-case drive letter") << QStringLiteral("c:\\balcora\\balcora.fdb");
        QTest::newRow("absolute path") << QStringLiteral("/srv/balcora/BALCORA.FDB");
        QTest::newRow("absolute path, lower case") << QStringLiteral("/srv/balcora/balcora.fdb");
    }
    void localPathStartsTheServerMachine()
    {
        QFETCH(QString, database);
        StartupFixture f;
        // The session starts in Client mode, so the check below proves the sequence switches it to
        // Server rather than keeping a default.
        f.session.setInstallationMode(platform::InstallationMode::Client);
        f.writeDatabaseConfig(database);
        const auto run = runStartup(f);

        QCOMPARE(run->result, StartupSequence::Result::Run);
        QCOMPARE(f.session.installationMode(), platform::InstallationMode::Server);
        // The connector is asked exactly once, with the configured string unchanged.
        QCOMPARE(f.connector.requested, QStringList{database});
        // There is no probe, no local sync and no ping file; those steps belong only to the client
        // path, as the client test below shows.
        QVERIFY(f.probe.probed().isEmpty());
        QCOMPARE(f.localSync.runs, 0);
        QVERIFY(!QFile::exists(f.root.pingIni()));
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.logins, 1);
        QVERIFY(f.server.connection().isOpen());
        QVERIFY(f.local.connection().isOpen());
        // A server-machine start records this program's version in VSERV on the server database.
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select VERSAO from VSERV")).toString(),
                 StartupFixture::ProgramVersion);
        // On the server machine, only "Carregando banco de dados..." comes between the leading and
        // the check statuses; there are none of the client's sync texts.
        QCOMPARE(run->splash.statuses,
                 LeadingStatuses + QStringList{QStringLiteral("Carregando banco de dados...")} + CheckStatuses);
        // The splash's maximum and final progress both equal ProgressSteps, so the steps that
        // report progress must add up to exactly that constant.
        QCOMPARE(run->splash.maximum, StartupSequence::ProgressSteps);
        QCOMPARE(run->splash.progress, StartupSequence::ProgressSteps);
        QCOMPARE(run->splash.version, StartupFixture::ProgramVersion);
        QCOMPARE(run->screens.mainWindows, 1);
        QVERIFY(!run->splash.shown);
    }

    // The VSERV states before the start: no row, an older version, or this program's version
    // already present.
    void serverMachineRecordsItsVersion_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::newRow("no row") << QStringList();
        QTest::newRow("older version") << QStringList{QStringLiteral("4.9.1.9")};
        QTest::newRow("same version") << QStringList{StartupFixture::ProgramVersion};
    }
    // Whatever VSERV held before, afterwards it has exactly one row holding ProgramVersion; a
    // matching row is not duplicated.
    void serverMachineRecordsItsVersion()
    {
        QFETCH(QStringList, before);
        StartupFixture f;
        if (!before.isEmpty())
            f.setServerVersion(before.first());
        f.writeDatabaseConfig(ServerOnDriveC);
        QCOMPARE(runStartup(f)->result, StartupSequence::Result::Run);
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select count(*) from VSERV")).toInt(), 1);
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select VERSAO from VSERV")).toString(),
                 StartupFixture::ProgramVersion);
    }

    // The advice is followed by the engine's own reason.
    void serverMachineThatCannotConnectShowsHowToStartTheServer_data()
    {
        // Each fault is paired with a piece of text that must appear in the detail the message
        // reports.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason"); // part of the engine's (or the refusal's) text
        QTest::newRow("server not answering") << "refused"
                                              << "Unable to complete network request";
        QTest::newRow("missing file") << "missing"
                                      << "No such file or directory";
        QTest::newRow("directory") << "directory"
                                   << "Is a directory";
        QTest::newRow("not a database") << "not a database"
                                        << "is not a valid database";
        QTest::newRow("long password") << "long password"
                                       << "mais de 255 bytes";
    }
    void serverMachineThatCannotConnectShowsHowToStartTheServer()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        StartupFixture f;
        // "refused" is set on the fake connector. "long password" writes a 300-byte password and
        // has the connector read the credentials again. The rest remove the server file and leave
        // it missing, or put a directory or 16 KiB of 'x' bytes in its place.
        if (fault == QLatin1String("refused")) {
            f.connector.refuseServer = true;
        } else if (fault == QLatin1String("long password")) {
            startup_testing::writeFile(f.root.configFile(), "[Database]\nPassword=" + QByteArray(300, 'p') + "\n");
            f.connector.readCredentialsAgain();
        } else {
            QVERIFY(QFile::remove(f.serverFile));
            if (fault == QLatin1String("directory"))
                QVERIFY(QDir().mkdir(f.serverFile));
            else if (fault == QLatin1String("not a database"))
                startup_testing::writeFile(f.serverFile, QByteArray(16384, 'x'));
        }
        f.writeDatabaseConfig(ServerOnDriveC);
        const auto run = runStartup(f);

        QCOMPARE(run->result, StartupSequence::Result::End);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).caption, QStringLiteral("Não foi possível fazer a conexão"));
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Error);
        const QString text = f.messages.shown().at(0).text;
        QVERIFY(text.startsWith(QStringLiteral("Verifique se o servidor Firebird está ativo")));
        const QString marker = QStringLiteral("\r\n\r\nDetalhe: ");
        // The detail is taken after the last marker in the text, and the check above requires the
        // marker to come after some advice text.
        const qsizetype detailAt = text.lastIndexOf(marker);
        QVERIFY(detailAt > 0);
        const QString detail = text.mid(detailAt + marker.size());
        QVERIFY2(detail.contains(reason), qPrintable(detail));
        // The whole message must equal what firebirdNotRunning builds from that detail, so only
        // the detail varies between rows.
        QCOMPARE(text, startup::startup_messages::firebirdNotRunning(detail).text);
        // The 300-byte password must not be echoed in the detail.
        QVERIFY(!detail.contains(QByteArray(300, 'p')));
        // No login is attempted after a failed connection.
        QCOMPARE(f.logins, 0);
    }

    // The rows use addresses, an address with a "/3050" port, and a machine name in two cases;
    // each is expected to be recognized as this machine's faked identity, with a different text
    // for addresses and for names.
    void thisMachineAsServerEnds_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("text");
        const QString sameAddress =
            QStringLiteral("O endereço de IP do Banco de Dados \r\né o mesmo da máquina local.");
        const QString sameName = QStringLiteral("O nome do servidor do Banco de Dados \r\né o mesmo da máquina local.");
        QTest::newRow("LAN address") << QStringLiteral("192.168.0.20:C:\\Balcora\\BALCORA.FDB") << sameAddress;
        QTest::newRow("second address, with port") << QStringLiteral("127.0.0.1/3050:/srv/BALCORA.FDB") << sameAddress;
        QTest::newRow("name") << QStringLiteral("CAIXA01:C:\\Balcora\\BALCORA.FDB") << sameName;
        QTest::newRow("name, other case") << QStringLiteral("Caixa01:/srv/BALCORA.FDB") << sameName;
    }
    // Configuring this machine as a remote server is rejected before any probe or connection, and
    // no configuration screen opens.
    void thisMachineAsServerEnds()
    {
        QFETCH(QString, database);
        QFETCH(QString, text);
        StartupFixture f;
        f.writeDatabaseConfig(database);
        const auto run = runStartup(f);
        QCOMPARE(run->result, StartupSequence::Result::End);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Error);
        QCOMPARE(f.messages.shown().at(0).caption, QStringLiteral("Configuração Inválida"));
        QCOMPARE(f.messages.shown().at(0).text, text);
        QVERIFY(f.probe.probed().isEmpty());
        QVERIFY(f.connector.requested.isEmpty());
        QCOMPARE(run->screens.configurationScreens, 0);
    }

    // Only the host part is probed. A "/3051" port turns into "host:3051" for the probe. Addresses
    // and names get different captions and texts, and the drive-D row shows that the database path
    // does not change the outcome.
    void unreachableServerOpensTheConfigurationScreen_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("probed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << QStringLiteral("192.168.0.10:C:\\Balcora\\BALCORA.FDB")
                                 << QStringLiteral("192.168.0.10") << QStringLiteral("Erro")
                                 << QStringLiteral("O Servidor não respondeu à solicitação!");
        QTest::newRow("address with port")
            << QStringLiteral("192.168.0.10/3051:/srv/BALCORA.FDB") << QStringLiteral("192.168.0.10:3051")
            << QStringLiteral("Erro") << QStringLiteral("O Servidor não respondeu à solicitação!");
        QTest::newRow("name") << QStringLiteral("SERVIDOR:C:\\Balcora\\BALCORA.FDB") << QStringLiteral("SERVIDOR")
                              << QStringLiteral("Não foi possível conectar-se ao banco")
                              << QStringLiteral(
                                     "O servidor não respondeu à solicitação.\r\nVerifique se o servidor está ligado!");
        QTest::newRow("name, database on drive D")
            << QStringLiteral("servidor:D:\\dados\\BALCORA.FDB") << QStringLiteral("servidor")
            << QStringLiteral("Não foi possível conectar-se ao banco")
            << QStringLiteral("O servidor não respondeu à solicitação.\r\n"
                              "Verifique se o servidor está ligado!");
    }
    void unreachableServerOpensTheConfigurationScreen()
    {
        QFETCH(QString, database);
        StartupFixture f;
        f.writeDatabaseConfig(database);
        const auto run = runStartup(f);
        // The single probe uses a 4000 ms timeout, and the server connection is never opened.
        QCOMPARE(run->result, StartupSequence::Result::Run); // the configuration screen led to a login
        QTEST(f.probe.probed().value(0), "probed");
        QCOMPARE(f.probe.probed().size(), 1);
        // The probe's timeout is compared as a chrono duration, so the check holds only for
        // exactly 4000 ms.
        QCOMPARE(f.probe.lastTimeout(), std::chrono::milliseconds(4000));
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Error);
        QTEST(f.messages.shown().at(0).caption, "caption");
        QTEST(f.messages.shown().at(0).text, "text");
        QCOMPARE(run->screens.configurationScreens, 1);
        QVERIFY(f.connector.requested.isEmpty());
        QVERIFY(!f.server.connection().isOpen());
    }

    // The comment at the serverVersion column gives its encoding. A version that differs ends with
    // "." when the server is given by address and with "!" when it is given by name. A newer
    // server is treated like an older one. A missing table gives the outdated text and a finishing
    // status, and an empty table gives the pending caption.
    void serverVersionMismatchEndsAClient_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("serverVersion"); // none: no VSERV table; empty list entry: empty table
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("finishing");
        const QString byAddress = QStringLiteral("192.168.0.10:C:\\Balcora\\BALCORA.FDB");
        const QString byName = QStringLiteral("SERVIDOR:C:\\Balcora\\BALCORA.FDB");
        const QString differ =
            QStringLiteral("Há divergências entre a versão do Balcora instalada neste computador e a versão "
                           "instalada no servidor.\r\nInstale as atualizações necessárias para prosseguir");
        const QString outdated =
            QStringLiteral("A versão do Balcora no servidor está desatualizada em relação à versão instalada "
                           "neste computador.\r\nVocê terá que atualizar a versão do servidor para "
                           "prosseguir.");
        const QString pending =
            QStringLiteral("Você precisa inicializar o Balcora no servidor para que as atualizações no "
                           "Banco de Dados sejam efetuadas!");
        QTest::newRow("versions differ, address")
            << byAddress << QStringList{QStringLiteral("4.9.1.9")} << QStringLiteral("Ocorreu um erro...")
            << versionText(differ + QLatin1Char('.'), QStringLiteral("4.9.1.9")) << false;
        QTest::newRow("versions differ, name")
            << byName << QStringList{QStringLiteral("4.9.1.9")} << QStringLiteral("Ocorreu um erro...")
            << versionText(differ + QLatin1Char('!'), QStringLiteral("4.9.1.9")) << false;
        QTest::newRow("server newer is no better")
            << byAddress << QStringList{QStringLiteral("4.9.1.11")} << QStringLiteral("Ocorreu um erro...")
            << versionText(differ + QLatin1Char('.'), QStringLiteral("4.9.1.11")) << false;
        QTest::newRow("no version table, address")
            << byAddress << QStringList() << QStringLiteral("Ocorreu um erro...")
            << versionText(outdated, QStringLiteral("4.4.x.x ou inferior.")) << true;
        QTest::newRow("no version table, name")
            << byName << QStringList() << QStringLiteral("Ocorreu um erro...")
            << versionText(outdated, QStringLiteral("4.4.x.x ou inferior.")) << true;
        QTest::newRow("version table empty")
            << byAddress << QStringList{QString()} << QStringLiteral("Atualização pendente...")
            << versionText(pending, QStringLiteral("Não foi possível identificar.")) << false;
    }
    void serverVersionMismatchEndsAClient()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, serverVersion);
        QFETCH(bool, finishing);
        StartupFixture f;
        // An empty list drops VSERV. A single empty entry leaves the table as the fixture has it,
        // which the "no row" case of the earlier test shows is empty. Any other entry is written
        // as the server version.
        if (serverVersion.isEmpty())
            f.onServerFile({QStringLiteral("drop table VSERV")});
        else if (!serverVersion.first().isEmpty())
            f.setServerVersion(serverVersion.first());
        f.probe.setReachable(database.section(QLatin1Char(':'), 0, 0));
        f.writeDatabaseConfig(database);
        const auto run = runStartup(f);

        QCOMPARE(run->result, StartupSequence::Result::End);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Error);
        QTEST(f.messages.shown().at(0).caption, "caption");
        QTEST(f.messages.shown().at(0).text, "text");
        QCOMPARE(run->splash.statuses.contains(QStringLiteral("Finalizando o aplicativo...")), finishing);
        // A client with a version mismatch connects only to the server. It opens no local
        // database, runs no sync and attempts no login.
        QCOMPARE(f.connector.requested, QStringList{database});
        QCOMPARE(f.connector.localConnections, 0);
        QCOMPARE(f.localSync.runs, 0);
        QCOMPARE(f.logins, 0);
        // Clients only compare: the server's row is as it was.
        if (!serverVersion.isEmpty())
            QCOMPARE(f.server.connection().queryValue(QStringLiteral("select count(*) from VSERV")).toInt(),
                     serverVersion.first().isEmpty() ? 0 : 1);
    }

    void clientStartsWhenTheVersionsMatch()
    {
        StartupFixture f;
        f.setServerVersion(StartupFixture::ProgramVersion);
        // The ping file starts with site1=ANTIGO. After the start, only that value is replaced by
        // the probed address, and every other byte, including the CRLF line ends, must stay the
        // same.
        startup_testing::writeFile(f.root.pingIni(),
                                   "[settings]\r\ntime=5\r\nactive=1\r\npopup=0\r\nwavefile=\r\n"
                                   "[fail]\r\ncommand=\r\nfailcount=0\r\n[sites]\r\nsite1=ANTIGO\r\n");
        const QString database = QStringLiteral("192.168.0.10:C:\\Balcora\\BALCORA.FDB");
        f.probe.setReachable(QStringLiteral("192.168.0.10"));
        f.writeDatabaseConfig(database);
        // The fake sync drives the mirror display through showMirrorCopy; the client statuses
        // listed below are what that produces as the start-up words them.
        f.localSync.progress = [](startup::MirrorDisplay& display) {
            startup_testing::showMirrorCopy(display, {1, 10}, 40);
        };
        const auto run = runStartup(f);

        QCOMPARE(run->result, StartupSequence::Result::Run);
        QCOMPARE(f.session.installationMode(), platform::InstallationMode::Client);
        QVERIFY(f.messages.shown().isEmpty());
        // Only the configured host is probed, and the connector gets the full configured string.
        QCOMPARE(f.probe.probed(), QStringList{QStringLiteral("192.168.0.10")});
        QCOMPARE(f.connector.requested, QStringList{database});
        QCOMPARE(startup_testing::fileBytes(f.root.pingIni()),
                 QByteArray("[settings]\r\ntime=5\r\nactive=1\r\npopup=0\r\nwavefile=\r\n"
                            "[fail]\r\ncommand=\r\nfailcount=0\r\n[sites]\r\nsite1=192.168.0.10\r\n"));
        QCOMPARE(f.localSync.runs, 1);
        QCOMPARE(f.logins, 1);
        QVERIFY(f.server.connection().isOpen());
        QVERIFY(f.local.connection().isOpen());
        // The mirror's texts on the splash, worded as the start-up words them.
        const QStringList clientStatuses = {QStringLiteral("Carregando banco de dados..."),
                                            QStringLiteral("Sinconizando base local..."),
                                            QStringLiteral("Tabela 1 de 10"),
                                            QStringLiteral("Excluindo Clientes"),
                                            QStringLiteral("Sincronizando Clientes"),
                                            QStringLiteral("Tabela 10 de 10"),
                                            QStringLiteral("Excluindo Mensagem Cupom"),
                                            QStringLiteral("Sincronizando Mensagem Cupom"),
                                            QStringLiteral("Sincronização concluída.")};
        QCOMPARE(run->splash.statuses, LeadingStatuses + clientStatuses + CheckStatuses);
    }

    void loginCancelledEndsTheProgram()
    {
        StartupFixture f;
        // With the login refused, the start ends after exactly one login attempt.
        f.loginAccepted = false;
        f.writeDatabaseConfig(ServerOnDriveC);
        QCOMPARE(runStartup(f)->result, StartupSequence::Result::End);
        QCOMPARE(f.logins, 1);
    }

    void updateScriptRunsOnceAndStartUpGoesOn_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("messagesAfter");
        QTest::addColumn<bool>("failed");
        const QString client = QStringLiteral("SERVIDOR:C:\\Balcora\\BALCORA.FDB");
        // The good script inserts two MSGCF rows. The failing one inserts one row and then writes
        // to a table that does not exist, and the rows expect zero rows afterwards, so nothing
        // from a failing script is kept.
        const QByteArray good = "insert into MSGCF (NRCAD, MSG, ATIVO) values (100, 'VOLTE SEMPRE', 1);\r\n"
                                "insert into MSGCF (NRCAD, MSG, ATIVO) values (101, 'PROMOÇÃO', 0);\r\n";
        const QByteArray failing = "insert into MSGCF (NRCAD, MSG, ATIVO) values (100, 'VOLTE SEMPRE', 1);\r\n"
                                   "insert into TABELA_QUE_NAO_EXISTE (X) values (1);\r\n";
        QTest::newRow("server machine") << ServerOnDriveC << good << 2 << false;
        QTest::newRow("server machine, failing") << ServerOnDriveC << failing << 0 << true;
        QTest::newRow("client") << client << good << 2 << false;
        QTest::newRow("client, failing") << client << failing << 0 << true;
    }
    void updateScriptRunsOnceAndStartUpGoesOn()
    {
        QFETCH(QString, database);
        QFETCH(QByteArray, script);
        QFETCH(bool, failed);
        StartupFixture f;
        f.setServerVersion(StartupFixture::ProgramVersion);
        // Makes SERVIDOR reachable so the client rows reach the script; the server-machine rows do
        // not probe.
        f.probe.setReachable(QStringLiteral("SERVIDOR"));
        startup_testing::writeUpdateScript(f.root, script);
        f.writeDatabaseConfig(database);
        const auto run = runStartup(f);

        QCOMPARE(run->result, StartupSequence::Result::Run);
        // The script file is deleted whether it succeeded or failed, so it runs only once.
        QVERIFY(!QFile::exists(f.root.updateScript()));
        QTEST(f.server.connection().queryValue(QStringLiteral("select count(*) from MSGCF")).toInt(), "messagesAfter");
        // The running status must come after the leading statuses. On failure, the status right
        // after it is the access-error text, and a message is shown as well.
        const qsizetype running =
            run->splash.statuses.indexOf(QStringLiteral("Atualizando Banco de Dados...isso pode demorar"));
        QVERIFY(running > 0);
        QCOMPARE(run->splash.statuses.value(running + 1) == QStringLiteral("Erro de acesso ao script de atualização"),
                 failed);
        // A failure is shown too, and the start goes on.
        QCOMPARE(f.messages.shown().size(), failed ? 1 : 0);
        if (failed)
            QCOMPARE(f.messages.shown().at(0).text, startup::startup_messages::updateScriptFailed().text);
        // One login follows in every row, so a failing script does not stop the start.
        QCOMPARE(f.logins, 1);
    }

    // Anyone who could write updbd.sql could run SQL as the shop: a script
    // writable by others, or a link to one, is left in place and reported.
    void updateScriptRunsOnlyWhenWritableByThisUserAlone_data()
    {
        // Rows where the owner alone can write are run, even if others can read. Write access for
        // the group or for others, or a link in place of the file, stops the script.
        QTest::addColumn<QFile::Permissions>("permissions");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("runs");
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        QTest::newRow("owner only") << ownerOnly << false << true;
        QTest::newRow("owner only, read by all") << (ownerOnly | QFile::ReadGroup | QFile::ReadOther) << false << true;
        QTest::newRow("group may write") << (ownerOnly | QFile::WriteGroup) << false << false;
        QTest::newRow("anyone may write") << (ownerOnly | QFile::WriteOther) << false << false;
        QTest::newRow("link to an owner-only file") << ownerOnly << true << false;
    }
    void updateScriptRunsOnlyWhenWritableByThisUserAlone()
    {
        QFETCH(QFile::Permissions, permissions);
        QFETCH(bool, link);
        QFETCH(bool, runs);
        StartupFixture f;
        // In the link case, the real owner-only file lives under tmp and the update-script path
        // becomes a link to it.
        const QString script =
            link ? f.root.entry(QStringLiteral("tmp")) + QStringLiteral("/script.sql") : f.root.updateScript();
        // Creates the parent folder first, because the tmp entry may not exist yet.
        QVERIFY(QDir().mkpath(QFileInfo(script).absolutePath()));
        startup_testing::writeFile(script,
                                   "insert into MSGCF (NRCAD, MSG, ATIVO) values (100, 'VOLTE SEMPRE', 1);\r\n");
        QVERIFY(QFile::setPermissions(script, permissions));
        if (link)
            QVERIFY(QFile::link(script, f.root.updateScript()));
        f.writeDatabaseConfig(ServerOnDriveC);

        QCOMPARE(runStartup(f)->result, StartupSequence::Result::Run);

        // A script that runs inserts one row and is deleted. A script that is refused leaves zero
        // rows and is left in place, whether it is a link or a writable file.
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select count(*) from MSGCF")).toInt(), runs ? 1 : 0);
        QCOMPARE(QFileInfo::exists(script), !runs);
        if (runs) {
            QVERIFY(f.messages.shown().isEmpty());
        } else {
            QCOMPARE(f.messages.shown().size(), 1);
            QCOMPARE(f.messages.shown().at(0).text, startup::startup_messages::updateScriptNotTrusted().text);
            // The refusal message names updbd.sql so the shop can find the file.
            QVERIFY(f.messages.shown().at(0).text.contains(QStringLiteral("updbd.sql")));
        }
        QCOMPARE(f.logins, 1);
    }

    // The server machine makes no test for a missing version table: the
    // update script is expected to create it.
    void serverMachineWithoutVersionTableGoesOnWithTheScript()
    {
        StartupFixture f;
        // Both the VSERV table and its sequence are dropped, and the script below recreates both.
        // The version being recorded afterwards shows the script runs before the version is
        // written.
        f.onServerFile({QStringLiteral("drop table VSERV"), QStringLiteral("drop sequence VSERV")});
        startup_testing::writeUpdateScript(f.root,
                                           "CREATE TABLE VSERV (CODCAD INTEGER NOT NULL, VERSAO VARCHAR(15) NOT NULL,\n"
                                           "  CONSTRAINT PK_VSERV PRIMARY KEY (CODCAD));\nCREATE SEQUENCE VSERV;\n");
        f.writeDatabaseConfig(ServerOnDriveC);
        QCOMPARE(runStartup(f)->result, StartupSequence::Result::Run);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select VERSAO from VSERV")).toString(),
                 StartupFixture::ProgramVersion);
    }

    void startupChecksCountWhatIsDueTodayAndNarrowNothing()
    {
        StartupFixture f;
        // These inserts set up due items: an open payable overdue, one due today and one due
        // tomorrow, plus a settled one; receivables due today, cancelled, overdue by 30 days and
        // due in 2 days; and products at 2, 5 and 6 against a minimum of 5, plus one with
        // low-stock display set to "Não".
        const QString cap =
            QStringLiteral("insert into CAP (CODCAP, VLCAP, VLCOBRADO, DESCRCAP, SITCAP, DTVENC, DTCAD, HRCAD, "
                           "USUARIO, NRAFCAIXA) values (?, 10, 10, 'X', ?, ?, '2024-01-01', '08:00', 'adm', 0)");
        const QString car =
            QStringLiteral("insert into CAR (CODCAR, VLCAR, VLCOBRADO, DESCRCAR, SITCAR, DTVENC, DTCAD, HRCAD, "
                           "USUARIO, NRAFCAIXA) values (?, 10, 10, 'X', ?, ?, '2024-01-01', '08:00', 'adm', 0)");
        const QString product = QStringLiteral(
            "insert into PRODUTO (CODPROD, NMPROD, UNIDMED, QTDESTATU, QTDESTMIN, MOSTRA_ESTQ_BAIXO, VLCOMPRA, VLTC, VLVENDA, "
            "PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, "
            "PCTDESC) values (?, ?, 'UN', ?, 5, ?, 1, 1, 2, 100, 1, '2024-01-01', 'adm', 0, 0, 0, 0, 0, 0, 0)");
        const QString open = QStringLiteral("ABERTA");
        const QString settled = QStringLiteral("FECHADA");
        // Dates are taken from the context's today, so the rows are relative to the fixture's
        // clock and not the test machine's.
        const QDate today = f.context.today();
        QStringList statements;
        QList<QVariantList> params;
        // Keeps each statement and its parameters at the same index, which is the pairing
        // onServerFile receives.
        const auto add = [&](const QString& sql, const QVariantList& values) {
            statements << sql;
            params << values;
        };
        add(cap, {1, open, today.addDays(-3)});
        add(cap, {2, open, today});
        add(cap, {3, open, today.addDays(1)});
        add(cap, {4, settled, today.addDays(-1)});
        add(car, {11, open, today});
        add(car, {12, QStringLiteral("CANCELADA"), today});
        add(car, {13, open, today.addDays(-30)});
        add(car, {14, open, today.addDays(2)});
        add(product, {21, QStringLiteral("ABAIXO"), 2, QStringLiteral("Sim")});
        add(product, {22, QStringLiteral("NO LIMITE"), 5, QStringLiteral("Sim")});
        add(product, {23, QStringLiteral("ACIMA"), 6, QStringLiteral("Sim")});
        add(product, {24, QStringLiteral("NAO MOSTRAR"), 1, QStringLiteral("Não")});
        f.onServerFile(statements, params);
        f.writeDatabaseConfig(ServerOnDriveC);
        QCOMPARE(runStartup(f)->result, StartupSequence::Result::Run);

        // Payables are 2, namely codes 1 and 2: open and due today or earlier. Receivables are 2,
        // codes 11 and 13. Low stock is 2, codes 21 at 2 and 22 at the minimum of 5. Code 23 is
        // above the minimum and 24 is not shown.
        QCOMPARE(f.context.dueItems.payables, 2);
        QCOMPARE(f.context.dueItems.receivables, 2);
        QCOMPARE(f.context.dueItems.lowStockProducts, 2);
        // The product registry, opened after start-up, lists every product.
        const std::unique_ptr<data::Dataset> products = f.server.dataset(QStringLiteral("PRODUTO"));
        products->open();
        QCOMPARE(keysOf(*products, QStringLiteral("CODPROD")), (QList<qint64>{21, 22, 23, 24}));
    }

    void localDatabaseIsCreatedOrMigrated_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("older (no schema yet)") << true;
    }
    void localDatabaseIsCreatedOrMigrated()
    {
        QFETCH(bool, present);
        StartupFixture f;
        // Each row starts with the fixture's local database removed. The "older" row then puts
        // back a newly created database with no schema.
        QVERIFY(QFile::remove(f.root.localDatabase()));
        if (present) {
            data::Database empty;
            empty.create({f.root.localDatabase(), QStringLiteral("sysdba"), {}});
            // Detaches the new database so the start can open that file itself.
            empty.detach();
        }
        f.writeDatabaseConfig(ServerOnDriveC);
        QCOMPARE(runStartup(f)->result, StartupSequence::Result::Run);
        // Whether the file was missing or had no schema, the start leaves the local database at
        // the latest local schema level.
        QCOMPARE(data::SchemaMigrator::currentLevel(f.local.connection().database(), data::SchemaKind::Local),
                 data::SchemaMigrator::latestLevel(data::SchemaKind::Local));
    }
};

// QTEST_MAIN supplies main; the moc include that follows is needed because this Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TstStartupSequence)
#include "tst_startup_sequence.moc"
