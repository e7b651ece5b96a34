// TFIPServidor through its widgets: both branches, opened at start-up and
// from the main window, the files it writes and the messages it shows.
#include "startup_fixture.h"

#include "startup/startup_sequence.h"
#include "startup/ui/tfipservidor.h"
#include "data/dataset.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using platform::MessageIcon;
using startup::TFIPServidor;
using startup_testing::StartupFixture;

namespace {

// Caller tag for the start-up entry, given where the screen takes its quemChamou argument;
// FromMainWindow is the other tag the tests use.
const QString Startup;
const QString FromMainWindow = QStringLiteral("FPrinc");

// Finds a widget of type T by object name anywhere under the screen. A missing or renamed widget
// ends the test run through qFatal, so no caller is ever handed a null pointer.
template <typename T>
T* child(TFIPServidor& screen, const char* name)
{
    T* widget = screen.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Selects the client branch, which enables edIP, then clears the field so the keystrokes replace
// any earlier text. keyClicks, rather than setText, sends the text through the field's own input
// handling, which the form test shows turns it to upper case.
void chooseClient(TFIPServidor& screen, const QString& server)
{
    child<QRadioButton>(screen, "rbCliente")->click();
    QLineEdit* edIP = child<QLineEdit>(screen, "edIP");
    edIP->clear();
    QTest::keyClicks(edIP, server);
}

// Shown and active, so focus changes are real.
bool showActive(TFIPServidor& screen)
{
    screen.show();
    screen.activateWindow();
    // False when the window is not activated within QTest's default wait. Callers wrap this in
    // QVERIFY because focus checks on edIP mean nothing on an inactive window.
    return QTest::qWaitForWindowActive(&screen);
}

void confirm(TFIPServidor& screen) { child<QPushButton>(screen, "btConfirmar")->click(); }

// Empty when no status message is showing; several tests use this to check that a failed confirm
// cleared the screen's progress text.
QString statusText(TFIPServidor& screen) { return child<QStatusBar>(screen, "stbStatus")->currentMessage(); }

// Texts of every message the fixture recorded, in the order shown, so a comparison checks count
// and order as well as wording.
QStringList texts(const StartupFixture& f)
{
    QStringList all;
    for (const auto& message : f.messages.shown())
        all << message.text;
    return all;
}

// The message each successful confirm is expected to show before any other.
const QString ConnectionMade = QStringLiteral("Conexão Realizada com sucesso!!!");

// The copy panel as the user sees it after each step the mirror shows
// ("3 de 10 | Sincronizando CAU | 25/40"), and the steps not painted at once:
// the copy runs without returning to the event loop.
class WatchedCopyPanel final : public QObject, public startup::MirrorDisplay {
public:
    // Wraps the screen's real panel: each call is forwarded, then the panel's labels and bar are
    // read back; the wrapped panel must outlive this object. The event filter sits on the same
    // three widgets that are read, so a paint of any of them counts.
    WatchedCopyPanel(TFIPServidor& screen, startup::MirrorDisplay& panel)
        : m_panel(panel), m_table(child<QLabel>(screen, "lblStatus1")), m_status(child<QLabel>(screen, "lblStatus2")),
          m_bar(child<QProgressBar>(screen, "pbCopia"))
    {
        for (QWidget* w : std::initializer_list<QWidget*>{m_table, m_status, m_bar})
            w->installEventFilter(this);
    }

    // Each override hands the real call to watch with a short label naming the step; that label is
    // what lands in unpainted if the step caused no paint. Capturing by reference is enough
    // because watch runs the lambda before returning.
    void tableStarts(int number, int count) override
    {
        watch(QStringLiteral("table %1").arg(number), [&] { m_panel.tableStarts(number, count); });
    }
    void setStatus(const QString& text) override
    {
        watch(text, [&] { m_panel.setStatus(text); });
    }
    void setRange(int maximum) override
    {
        watch(QStringLiteral("range %1").arg(maximum), [&] { m_panel.setRange(maximum); });
    }
    void setPosition(int position) override
    {
        watch(QStringLiteral("position %1").arg(position), [&] { m_panel.setPosition(position); });
    }

    // One entry per forwarded call, as "table | status | value/maximum" read after the call.
    QStringList seen;
    // Labels of calls during which none of the three widgets received a Paint event. The copy
    // never returns to the event loop, so an update that only schedules a repaint ends up here.
    QStringList unpainted;

protected:
    // Counts paints and returns false, so the event still reaches the widget and it really paints.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    // Snapshots the paint count, runs the step and compares; e.g. setPosition(25) with no paint in
    // between appends "position 25". The two-string arg fills %1 and %2 in one pass, then the
    // numeric args fill %3 and %4, giving e.g. "1 de 10 | Sincronizando Clientes | 0/40".
    template <typename Step>
    void watch(const QString& step, Step&& run)
    {
        const int paints = m_paints;
        run();
        if (m_paints == paints)
            unpainted << step;
        seen << QStringLiteral("%1 | %2 | %3/%4")
                    .arg(m_table->text(), m_status->text())
                    .arg(m_bar->value())
                    .arg(m_bar->maximum());
    }

    startup::MirrorDisplay& m_panel;
    QLabel* m_table;
    QLabel* m_status;
    QProgressBar* m_bar;
    // Shared by all three filtered widgets; only the difference around one step is used, so its
    // absolute value does not matter.
    int m_paints = 0;
};

} // namespace

// Every test builds its own StartupFixture and screen, so files written, connection requests,
// messages and counters start from nothing in each.
class TstDatabaseConfigScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Touches the shared templates singleton once before any test, so every test finds it already
    // created.
    void initTestCase() { startup_testing::DatabaseTemplates::instance(); }

    // Shown active so the focus check holds. At first the server branch is chosen, edIP is
    // disabled, edQuemChamou is hidden and the window offers no close button. Choosing client
    // enables and focuses edIP, lower-case input comes out upper-cased, and going back to server
    // disables the field again.
    void form()
    {
        StartupFixture f;
        TFIPServidor screen(f.context, Startup);
        QVERIFY(showActive(screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Balcora - Automação Comercial"));
        QVERIFY(!(screen.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(child<QRadioButton>(screen, "rbServidor")->isChecked());
        QLineEdit* edIP = child<QLineEdit>(screen, "edIP");
        QVERIFY(!edIP->isEnabled());
        QVERIFY(child<QLineEdit>(screen, "edQuemChamou")->isHidden());

        child<QRadioButton>(screen, "rbCliente")->click();
        QVERIFY(edIP->isEnabled());
        QVERIFY(edIP->hasFocus());
        QTest::keyClicks(edIP, QStringLiteral("servidor-1"));
        QCOMPARE(edIP->text(), QStringLiteral("SERVIDOR-1"));
        child<QRadioButton>(screen, "rbServidor")->click();
        QVERIFY(!edIP->isEnabled());
    }

    // The same cancel click has a different outcome for each caller: at start-up it ends the
    // program, from the main window it only closes the screen.
    void cancel_data()
    {
        QTest::addColumn<QString>("quemChamou");
        QTest::addColumn<TFIPServidor::Outcome>("outcome");
        QTest::newRow("at start-up the program ends") << Startup << TFIPServidor::Outcome::ProgramEnds;
        QTest::newRow("from the main window it only closes") << FromMainWindow << TFIPServidor::Outcome::Closed;
    }
    // Even with the client branch chosen and an address typed, cancel writes neither DB.ini nor
    // the ping file. It asks the connector for nothing, shows no message and starts no login.
    void cancel()
    {
        QFETCH(QString, quemChamou);
        StartupFixture f;
        TFIPServidor screen(f.context, quemChamou);
        screen.show();
        chooseClient(screen, QStringLiteral("192.168.0.10"));
        child<QPushButton>(screen, "btCancelar")->click();
        QTEST(screen.outcome(), "outcome");
        QVERIFY(!screen.isVisible());
        QVERIFY(!QFile::exists(f.root.dbIni()));
        QVERIFY(!QFile::exists(f.root.pingIni()));
        QVERIFY(f.connector.requested.isEmpty());
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.logins, 0);
    }

    // The screen says at once when the database login is exposed.
    void exposedLoginIsShown_data()
    {
        QTest::addColumn<bool>("readableByOthers");
        QTest::addColumn<bool>("networkServer");
        QTest::addColumn<QStringList>("shown"); // parts of the status text; none: empty
        QTest::newRow("owner only, this machine") << false << false << QStringList{};
        QTest::newRow("readable by others") << true << false << QStringList{QStringLiteral("chmod 600")};
        QTest::newRow("built-in password to a network server")
            << false << true << QStringList{QStringLiteral("senha padrão")};
        QTest::newRow("both") << true << true
                              << QStringList{QStringLiteral("chmod 600"), QStringLiteral("senha padrão")};
    }
    // The config file carries a login, with or without read permission for others, and DB.ini
    // points at a local path or at a network server. The status is read right after construction,
    // without show or confirm, so the warning must come from the constructor; e.g. the "both" row
    // needs "chmod 600" and "senha padrão" in one status text.
    void exposedLoginIsShown()
    {
        QFETCH(bool, readableByOthers);
        QFETCH(bool, networkServer);
        QFETCH(QStringList, shown);
        StartupFixture f;
        startup_testing::writeFile(f.root.configFile(), "[Database]\r\nUser=sysdba\r\n");
        QVERIFY(QFile::setPermissions(f.root.configFile(), readableByOthers
                                                               ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                                               : QFile::ReadOwner | QFile::WriteOwner));
        f.writeDatabaseConfig(networkServer ? QStringLiteral("192.168.0.10:/srv/balcora/BALCORA.FDB")
                                            : f.root.serverDatabase());
        TFIPServidor screen(f.context, Startup);
        const QString status = child<QStatusBar>(screen, "stbStatus")->currentMessage();
        // The status is empty exactly when no part is expected; if an expected part is missing,
        // the whole status is printed.
        QCOMPARE(status.isEmpty(), shown.isEmpty());
        for (const QString& part : shown)
            QVERIFY2(status.contains(part), qPrintable(status));
    }

    // Starts from a client setup: DB.ini names a remote server with TPINST=1 and SERVER, and the
    // session is in client mode. Confirming the default server branch must rewrite DB.ini to the
    // local server path with TPINST=0 and no SERVER line. It must also connect that path once,
    // show the information message, switch the session to server mode, log in once and refresh the
    // cash register once, with no local sync and no monitor stop.
    void serverAtStartup()
    {
        StartupFixture f;
        startup_testing::writeFile(f.root.dbIni(),
                                   "[DATABASE]\r\nDATABASE=192.168.0.10:" + f.root.serverDatabase().toUtf8() +
                                       "\r\nTPINST=1\r\nSERVER=192.168.0.10\r\n");
        f.session.setInstallationMode(platform::InstallationMode::Client);
        TFIPServidor screen(f.context, Startup);
        screen.show();
        confirm(screen);

        QCOMPARE(startup_testing::fileBytes(f.root.dbIni()),
                 "[DATABASE]\r\nDATABASE=" + f.root.serverDatabase().toUtf8() + "\r\nTPINST=0\r\n");
        QCOMPARE(f.connector.requested, QStringList{f.root.serverDatabase()});
        QCOMPARE(texts(f), QStringList{ConnectionMade});
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Information);
        QCOMPARE(f.messages.shown().at(0).caption, QStringLiteral("Informação"));
        QCOMPARE(f.session.installationMode(), platform::InstallationMode::Server);
        QCOMPARE(f.logins, 1);
        QCOMPARE(screen.outcome(), TFIPServidor::Outcome::LoggedIn);
        QVERIFY(!screen.isVisible());
        QCOMPARE(f.cashRegisterRefreshes, 1);
        QCOMPARE(f.localSync.runs, 0);
        QCOMPARE(f.monitor.stops(), 0);
        QVERIFY(f.local.connection().isOpen());
        // VSERV holding the program's version shows that the confirm also brought the server
        // database up to date before the login.
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select VERSAO from VSERV")).toString(),
                 StartupFixture::ProgramVersion);
        // The ping file is written only for the client branch.
        QVERIFY(!QFile::exists(f.root.pingIni()));
    }

    // From the main window the same confirm writes DB.ini and shows the connection message. It
    // then asks for a restart with a warning, stops the monitor once and ends the program instead
    // of logging in.
    void serverFromMainWindowEndsTheProgram()
    {
        StartupFixture f;
        TFIPServidor screen(f.context, FromMainWindow);
        screen.show();
        confirm(screen);

        QCOMPARE(startup_testing::fileBytes(f.root.dbIni()),
                 "[DATABASE]\r\nDATABASE=" + f.root.serverDatabase().toUtf8() + "\r\nTPINST=0\r\n");
        // The extra parentheses keep the commas of the brace list from being read as QCOMPARE
        // macro argument separators.
        QCOMPARE(texts(f), (QStringList{ConnectionMade, QStringLiteral("O Balcora terá que ser reiniciado!")}));
        QCOMPARE(f.messages.shown().at(1).caption, QStringLiteral("Atenção"));
        QCOMPARE(f.messages.shown().at(1).icon, MessageIcon::Warning);
        QCOMPARE(f.monitor.stops(), 1);
        QCOMPARE(f.logins, 0);
        QCOMPARE(screen.outcome(), TFIPServidor::Outcome::ProgramEnds);
        // Nothing is brought online before the restart.
        QCOMPARE(f.cashRegisterRefreshes, 0);
        // Null because the server's VSERV was never filled in this run.
        QVERIFY(f.server.connection().queryValue(QStringLiteral("select VERSAO from VSERV")).isNull());
    }

    // Start-up and this screen bring the databases online the same way: the
    // script file is deleted before it runs, a failure is shown and the start
    // goes on to the login.
    void updateScriptFromEitherEntry_data()
    {
        QTest::addColumn<bool>("fromStartup");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("failed");
        // The good script adds one MSGCF row; the bad one names a table that the failing rows
        // expect the database to reject.
        const QByteArray good("insert into MSGCF (NRCAD, MSG) values (1, 'OI');\n");
        const QByteArray bad("insert into NADA (X) values (1);\n");
        QTest::newRow("start-up, runs") << true << good << false;
        QTest::newRow("start-up, fails") << true << bad << true;
        QTest::newRow("screen, runs") << false << good << false;
        QTest::newRow("screen, fails") << false << bad << true;
    }
    // The start-up branch needs a DB.ini to reach the login and reports a script failure through
    // the splash. The screen branch starts without one and reports through the confirm. In both
    // branches the login count must be 1.
    void updateScriptFromEitherEntry()
    {
        QFETCH(bool, fromStartup);
        QFETCH(QByteArray, script);
        QFETCH(bool, failed);
        StartupFixture f;
        startup_testing::writeUpdateScript(f.root, script);
        QStringList connectionMade;
        if (fromStartup) {
            f.writeDatabaseConfig(f.root.serverDatabase());
            startup_testing::RecordingSplash splash;
            startup_testing::RecordingScreens screens;
            // Result::Run means the sequence went on into the program despite a failing script.
            QCOMPARE(startup::StartupSequence(f.context, splash, screens).run(), startup::StartupSequence::Result::Run);
            QCOMPARE(splash.statuses.contains(QStringLiteral("Erro de acesso ao script de atualização")), failed);
        } else {
            TFIPServidor screen(f.context, Startup);
            screen.show();
            confirm(screen);
            QCOMPARE(screen.outcome(), TFIPServidor::Outcome::LoggedIn);
            connectionMade << ConnectionMade;
        }

        // The script is gone whether or not it ran, so a bad script is not tried again at the next
        // start.
        QVERIFY(!QFile::exists(f.root.updateScript()));
        const QStringList failure{QStringLiteral("Ocorreu um erro ao atualizar o banco de dados!")};
        // The failure message comes before the connection message; e.g. "screen, fails" expects
        // the failure text then ConnectionMade, while "start-up, runs" expects no message at all.
        QCOMPARE(texts(f), (failed ? failure : QStringList{}) + connectionMade);
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select count(*) from MSGCF")).toInt(),
                 failed ? 0 : 1);
        QCOMPARE(f.logins, 1);
    }

    // A refused server connection shows exactly one message with the Firebird advice and clears
    // the status. The screen stays open for another try, and nobody is logged in.
    void serverThatCannotConnect()
    {
        StartupFixture f;
        f.connector.refuseServer = true;
        TFIPServidor screen(f.context, Startup);
        screen.show();
        confirm(screen);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).caption, QStringLiteral("Não foi possível fazer a conexão"));
        QVERIFY(f.messages.shown().at(0).text.startsWith(QStringLiteral("Verifique se o servidor Firebird")));
        QVERIFY(statusText(screen).isEmpty());
        QVERIFY(screen.isVisible());
        QCOMPARE(f.logins, 0);
    }

    void client_data()
    {
        QTest::addColumn<QString>("quemChamou");
        QTest::newRow("at start-up") << Startup;
        QTest::newRow("from the main window") << FromMainWindow;
    }
    // The server version is set to the program's own so the client check passes. Confirming writes
    // DB.ini with the typed address prefixed to the server database path, plus TPINST=1 and
    // SERVER, and writes the ping file watching that address. It also switches the session to
    // client mode and opens the local database once; the reachability probe is not used.
    void client()
    {
        QFETCH(QString, quemChamou);
        StartupFixture f;
        f.setServerVersion(StartupFixture::ProgramVersion);
        startup_testing::writeFile(f.root.dbIni(),
                                   "[DATABASE]\r\nDATABASE=" + f.root.serverDatabase().toUtf8() + "\r\nTPINST=0\r\n");
        TFIPServidor screen(f.context, quemChamou);
        screen.show();
        chooseClient(screen, QStringLiteral("192.168.0.10"));
        confirm(screen);

        const QByteArray database = "192.168.0.10:" + f.root.serverDatabase().toUtf8();
        QCOMPARE(f.connector.requested, QStringList{QString::fromUtf8(database)});
        QCOMPARE(startup_testing::fileBytes(f.root.dbIni()),
                 "[DATABASE]\r\nDATABASE=" + database + "\r\nTPINST=1\r\nSERVER=192.168.0.10\r\n");
        QCOMPARE(startup_testing::fileBytes(f.root.pingIni()),
                 QByteArray("[settings]\r\ntime=5\r\nactive=1\r\npopup=0\r\nwavefile=\r\n"
                            "[fail]\r\ncommand=\r\nfailcount=0\r\n[sites]\r\nsite1=192.168.0.10\r\n"));
        QCOMPARE(f.session.installationMode(), platform::InstallationMode::Client);
        QCOMPARE(f.connector.localConnections, 1);
        QVERIFY(f.probe.probed().isEmpty());
        // From the main window the client branch also ends in a restart request, worded
        // differently from the server branch, with no sync or login. At start-up the local copy
        // runs once before the login.
        if (quemChamou == FromMainWindow) {
            QCOMPARE(texts(f), (QStringList{ConnectionMade, QStringLiteral("O Sistema terá que ser reiniciado!")}));
            QCOMPARE(f.monitor.stops(), 1);
            QCOMPARE(f.localSync.runs, 0);
            QCOMPARE(f.logins, 0);
            QCOMPARE(screen.outcome(), TFIPServidor::Outcome::ProgramEnds);
        } else {
            QCOMPARE(texts(f), QStringList{ConnectionMade});
            QCOMPARE(f.monitor.stops(), 0);
            QCOMPARE(f.localSync.runs, 1);
            QCOMPARE(f.logins, 1);
            QCOMPARE(f.cashRegisterRefreshes, 1);
            QVERIFY(screen.height() >= 300); // grown to show the copy progress
            QCOMPARE(screen.outcome(), TFIPServidor::Outcome::LoggedIn);
            QVERIFY(f.local.connection().isOpen());
        }
    }

    // Confirmed at start-up, the mirror's table count, status and bar fill
    // the copy panel as it goes; the status bar keeps the screen's own text.
    void clientShowsTheCopyOnTheScreen()
    {
        StartupFixture f;
        f.setServerVersion(StartupFixture::ProgramVersion);
        TFIPServidor screen(f.context, Startup);
        screen.show();
        // Paints only happen on an exposed window; without this wait every step would count as
        // unpainted.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        std::unique_ptr<WatchedCopyPanel> watched;
        QString statusWhileCopying;
        // The fixture's sync calls this hook with the panel the screen gave it. The hook wraps
        // that panel, records the status bar text at that moment and drives a mirrored copy of ten
        // tables of 40 rows through the wrapper.
        f.localSync.progress = [&](startup::MirrorDisplay& panel) {
            watched = std::make_unique<WatchedCopyPanel>(screen, panel);
            statusWhileCopying = statusText(screen);
            startup_testing::showMirrorCopy(*watched, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 40);
        };
        chooseClient(screen, QStringLiteral("192.168.0.10"));
        confirm(screen);

        QCOMPARE(f.localSync.runs, 1);
        QCOMPARE(screen.outcome(), TFIPServidor::Outcome::LoggedIn);
        QCOMPARE(statusWhileCopying, QStringLiteral("Sincronizando base local..."));
        // Every step must have painted; on failure the labels of the unpainted steps are printed.
        QVERIFY2(watched->unpainted.isEmpty(), qPrintable(watched->unpainted.join(QStringLiteral(", "))));
        const QStringList& seen = watched->seen;
        // -1/100 is an untouched QProgressBar: its value is below the minimum and its maximum is
        // the default 100. Next the status text arrives, setRange(40) gives -1/40, position 0
        // gives 0/40 and the last position gives 40/40.
        QCOMPARE(seen.mid(0, 6), (QStringList{QStringLiteral("1 de 10 |  | -1/100"),
                                              QStringLiteral("1 de 10 | Excluindo Clientes | -1/100"),
                                              QStringLiteral("1 de 10 | Sincronizando Clientes | -1/100"),
                                              QStringLiteral("1 de 10 | Sincronizando Clientes | -1/40"),
                                              QStringLiteral("1 de 10 | Sincronizando Clientes | 0/40"),
                                              QStringLiteral("1 de 10 | Sincronizando Clientes | 40/40")}));
        // Starting table 2 changes only the table label; status and bar keep table 1's last values
        // until the mirror updates them.
        QCOMPARE(seen.at(6), QStringLiteral("2 de 10 | Sincronizando Clientes | 40/40"));
        QStringList tables;
        // Collapses each run of equal table labels into one entry; on an empty list value(-1)
        // gives an empty string, so the first label is always taken. The result must be exactly "1
        // de 10" to "10 de 10", so no table is skipped, repeated or revisited.
        for (const QString& state : seen)
            if (const QString table = state.section(QStringLiteral(" | "), 0, 0);
                tables.value(tables.size() - 1) != table)
                tables << table;
        QStringList expected;
        for (int n = 1; n <= 10; ++n)
            expected << QStringLiteral("%1 de 10").arg(n);
        QCOMPARE(tables, expected);
        // The copy ends with the final status and a full bar.
        QCOMPARE(seen.last(), QStringLiteral("10 de 10 | Sincronização concluída. | 40/40"));
    }

    void clientRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing typed") << QString() << QStringLiteral("Atenção")
                                       << QStringLiteral("Informe o IP ou o Nome do servidor do banco de dados!!!");
        QTest::newRow("this machine's address")
            << QStringLiteral("192.168.0.20") << QStringLiteral("Configuração Inválida")
            << QStringLiteral("O endereço de IP do Banco de Dados \r\né o mesmo da máquina local.");
        QTest::newRow("this machine's loopback")
            << QStringLiteral("127.0.0.1") << QStringLiteral("Configuração Inválida")
            << QStringLiteral("O endereço de IP do Banco de Dados \r\né o mesmo da máquina local.");
        QTest::newRow("this machine's name")
            << QStringLiteral("caixa01") << QStringLiteral("Configuração Inválida")
            << QStringLiteral("O nome do servidor do Banco de Dados \r\né o mesmo da máquina local.");
    }
    // A refused entry shows one message, connects nothing, writes no DB.ini and keeps the screen
    // open. An empty entry also puts focus back on edIP, which is why the screen is shown active.
    void clientRefused()
    {
        QFETCH(QString, typed);
        StartupFixture f;
        TFIPServidor screen(f.context, Startup);
        QVERIFY(showActive(screen));
        chooseClient(screen, typed);
        confirm(screen);
        QCOMPARE(f.messages.shown().size(), 1);
        QTEST(f.messages.shown().at(0).caption, "caption");
        QTEST(f.messages.shown().at(0).text, "text");
        QVERIFY(f.connector.requested.isEmpty());
        QVERIFY(!QFile::exists(f.root.dbIni()));
        QVERIFY(screen.isVisible());
        if (typed.isEmpty())
            QVERIFY(child<QLineEdit>(screen, "edIP")->hasFocus());
    }

    // serverVersion encodes three cases in a list: an empty list drops VSERV, one empty string
    // leaves the fixture's table without a version set, and one value sets that version.
    void clientWithAnotherServerVersion_data()
    {
        QTest::addColumn<QStringList>("serverVersion"); // none: no VSERV table
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shownServerVersion");
        QTest::newRow("versions differ") << QStringList{QStringLiteral("4.9.1.9")}
                                         << QStringLiteral("Ocorreu um erro...")
                                         << QStringLiteral("Há divergências entre a versão do Balcora instalada neste "
                                                           "computador e a versão instalada no servidor.\r\nInstale as "
                                                           "atualizações necessárias para prosseguir!")
                                         << QStringLiteral("4.9.1.9");
        QTest::newRow("no version table")
            << QStringList() << QStringLiteral("Ocorreu um erro...")
            << QStringLiteral("A versão do Balcora no servidor está desatualizada em relação "
                              "à versão instalada neste computador.\r\nVocê terá que atualizar "
                              "a versão do servidor para prosseguir!")
            << QStringLiteral("4.4.x.x ou inferior.");
        QTest::newRow("version table empty")
            << QStringList{QString()} << QStringLiteral("Atualização pendente...")
            << QStringLiteral("Você precisa inicializar o Balcora no servidor para que as "
                              "atualizações no Banco de Dados sejam efetuadas!")
            << QStringLiteral("Não foi possível identificar.");
    }
    // The message text is built from a fixed header, the row's reason, this program's version and
    // the server version as the screen words it. No row writes a file, opens the local database or
    // leaves status text, and the screen stays open.
    void clientWithAnotherServerVersion()
    {
        QFETCH(QStringList, serverVersion);
        QFETCH(QString, reason);
        QFETCH(QString, shownServerVersion);
        StartupFixture f;
        if (serverVersion.isEmpty())
            f.onServerFile({QStringLiteral("drop table VSERV")});
        else if (!serverVersion.first().isEmpty())
            f.setServerVersion(serverVersion.first());
        TFIPServidor screen(f.context, Startup);
        screen.show();
        chooseClient(screen, QStringLiteral("SERVIDOR"));
        confirm(screen);

        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().at(0).icon, MessageIcon::Error);
        QTEST(f.messages.shown().at(0).caption, "caption");
        QCOMPARE(f.messages.shown().at(0).text, QStringLiteral("LEIA COM ATENÇÃO AS INFORMAÇÕES ABAIXO!\r\n\r\n") +
                                                    reason + QStringLiteral("\r\n\r\nSua Versão: ") +
                                                    StartupFixture::ProgramVersion +
                                                    QStringLiteral("\r\nVersão do Servidor: ") + shownServerVersion);
        QVERIFY(!QFile::exists(f.root.dbIni()));
        QVERIFY(!QFile::exists(f.root.pingIni()));
        QVERIFY(statusText(screen).isEmpty());
        QCOMPARE(f.connector.localConnections, 0);
        QVERIFY(screen.isVisible());
    }

    // In the client branch a refused connection shows one message of numbered steps, starting with
    // checking the server's IP or name and ending with step 6, instead of the server branch's
    // advice.
    void clientThatCannotConnectShowsTheFirewallAdvice()
    {
        StartupFixture f;
        f.connector.refuseServer = true;
        TFIPServidor screen(f.context, Startup);
        screen.show();
        chooseClient(screen, QStringLiteral("SERVIDOR"));
        confirm(screen);
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().at(0).text.startsWith(
            QStringLiteral("Verifique corretamente as configurações (IP ou Nome) do servidor.\r\n")));
        QVERIFY(f.messages.shown().at(0).text.endsWith(QStringLiteral("6-Clique em \"OK\" para fechar;")));
        QVERIFY(statusText(screen).isEmpty());
        QVERIFY(!QFile::exists(f.root.dbIni()));
        QVERIFY(screen.isVisible());
    }
};

// QTEST_MAIN builds a QApplication, which these tests need because they create widgets.
QTEST_MAIN(TstDatabaseConfigScreen)
#include "tst_database_config_screen.moc"
