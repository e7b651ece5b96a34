/*
 * Runs the program's start on a splash. It creates the main window and checks free disk space,
 * updates and the configuration file. The configured database's location then sends control to the
 * server-machine path or the client path. Both paths connect the server data module, bring the
 * databases online through DatabasesOnline with splash-backed reporters, close the splash and hand
 * over to the login. Database and standard exceptions escaping those paths become a single error
 * box.
 */
#include "startup/startup_sequence.h"

#include "startup/database_config_file.h"
#include "startup/database_connector.h"
#include "startup/database_location.h"
#include "startup/databases_online.h"
#include "startup/mirror_display.h"
#include "startup/server_version.h"
#include "startup/splash_reporter.h"
#include "startup/startup_context.h"
#include "startup/startup_messages.h"
#include "startup/startup_screens.h"
#include "data/data_module.h"
#include "data/db_error.h"
#include "platform/machine_identity.h"
#include "platform/message_service.h"
#include "platform/monitor_config.h"
#include "platform/reachability_probe.h"
#include "platform/session.h"

#include <QCoreApplication>

namespace startup {

namespace {

// The mirror's texts on the splash ("Tabela 2 de 10", "Sincronizando
// Produtos"); its progress bar stays the start-up's.
class SplashMirrorDisplay final : public MirrorDisplay {
public:
    explicit SplashMirrorDisplay(SplashReporter& splash) : m_splash(splash) {}

    // Shows only the table counter: number 2 of count 10 becomes "Tabela 2 de 10".
    void tableStarts(int number, int count) override
    {
        m_splash.setStatus(QStringLiteral("Tabela %1 de %2").arg(number).arg(count));
    }
    void setStatus(const QString& text) override { m_splash.setStatus(text); }
    // Range and position are dropped, so the mirror cannot move the start-up's five-step bar.
    void setRange(int) override {}
    void setPosition(int) override {}

private:
    SplashReporter& m_splash;
};

// Start-up's wording of the steps, on the splash.
class SplashOnlineReporter final : public OnlineReporter {
public:
    // The mirror display wraps the same splash and lives exactly as long as this reporter.
    explicit SplashOnlineReporter(SplashReporter& splash) : m_splash(splash), m_mirror(splash) {}

    void setStatus(const QString& text) override { m_splash.setStatus(text); }
    void updatingDatabase() override
    {
        m_splash.setStatus(QStringLiteral("Atualizando Banco de Dados...isso pode demorar"));
    }
    void updateFailed() override { m_splash.setStatus(QStringLiteral("Erro de acesso ao script de atualização")); }
    // The returned reference is valid only while this reporter lives, which is the duration of
    // bringOnline.
    MirrorDisplay& mirrorStarts() override
    {
        m_splash.setStatus(QStringLiteral("Sinconizando base local..."));
        return m_mirror;
    }

private:
    SplashReporter& m_splash;
    SplashMirrorDisplay m_mirror;
};

} // namespace

StartupSequence::StartupSequence(StartupContext& context, SplashReporter& splash, StartupScreens& screens)
    : m_context(context), m_splash(splash), m_screens(screens)
{
}

StartupSequence::Result StartupSequence::run()
{
    // ProgressSteps is 5: one advance for the main window plus four for the modules and login
    // screen fill the bar exactly.
    m_splash.open(ProgressSteps);
    m_splash.setStatus(QStringLiteral("Aguarde..."));
    QCoreApplication::setApplicationName(QStringLiteral("Balcora"));
    m_splash.setStatus(QStringLiteral("Iniciando o Sistema..."));

    m_screens.createMainWindow();
    m_splash.advance();
    m_splash.setVersion(m_context.programVersion);

    // The local and server data modules, the report module and the login
    // screen exist before start-up runs; the bar still counts each of them.
    for (int created = 0; created < 4; ++created)
        m_splash.advance();

    // A full disk would crash the engine at the first attach, with no word.
    if (const std::optional<QString> full = platform::folderShortOfSpace(
            {m_context.root.path(), platform::firebirdLockFolder()}, m_context.minimumFreeDiskBytes)) {
        // The splash is closed before the box, so the message does not sit behind it.
        m_splash.close();
        startup_messages::diskFull(*full).showWith(m_context.messages);
        return Result::End;
    }

    m_splash.setStatus(QStringLiteral("Verificando atualizações..."));
    // The update check's answer is acted on only after the configuration check, so a missing file
    // still gets its new template and message.
    const bool goOn = m_screens.checkForUpdates();

    if (!databaseConfigExists(m_context.root)) {
        // A missing configuration is replaced by an empty one, and the program ends so the user
        // can restart.
        createEmptyDatabaseConfig(m_context.root);
        m_splash.close();
        startup_messages::databaseConfigMissing().showWith(m_context.messages);
        return Result::End;
    }
    if (!goOn)
        return Result::End;

    m_splash.setStatus(QStringLiteral("Localizando banco de dados"));
    const QString database = configuredDatabase(m_context.root);
    // An empty database entry opens the configuration screen instead, and its answer decides
    // whether the program runs.
    if (database.isEmpty()) {
        m_context.server.disconnect();
        m_splash.close();
        return m_screens.openDatabaseConfiguration() ? Result::Run : Result::End;
    }

    const DatabaseLocation location = locateDatabase(database);
    // Only the two location paths sit in this try; a database or standard exception escaping them
    // becomes one error box through endWithError.
    try {
        // A Local form means the database is on this machine, which therefore acts as the server.
        if (location.form == DatabaseLocation::Form::Local)
            return startOnServerMachine(database);
        return startAsClient(database, location);
    } catch (const data::DbError& e) {
        return endWithError(e.text());
    } catch (const std::exception& e) {
        return endWithError(QString::fromLocal8Bit(e.what()));
    }
}

StartupSequence::Result StartupSequence::startOnServerMachine(const QString& database)
{
    m_splash.setStatus(QStringLiteral("Carregando banco de dados..."));
    try {
        // A connection failure here is reported as the engine not running, with its reason as
        // detail, so run's handler never sees it.
        m_context.server.disconnect();
        m_context.connector.connectServer(m_context.server, database);
    } catch (const data::DbError& e) {
        m_splash.close();
        startup_messages::firebirdNotRunning(e.text()).showWith(m_context.messages);
        return Result::End;
    }
    bringOnline(platform::InstallationMode::Server);
    m_splash.close();
    return showLogin();
}

StartupSequence::Result StartupSequence::startAsClient(const QString& database, const DatabaseLocation& location)
{
    const bool byAddress = location.form == DatabaseLocation::Form::Address;
    // A client configuration that names this very machine is refused before any probe is made.
    if (m_context.machine.isThisMachine(location.server)) {
        m_splash.close();
        (byAddress ? startup_messages::sameAddressAsThisMachine() : startup_messages::sameNameAsThisMachine())
            .showWith(m_context.messages);
        return Result::End;
    }

    // An unanswered probe opens the configuration screen so the address or name can be corrected.
    if (!m_context.probe.answers(location.probeTarget)) {
        m_context.server.disconnect();
        m_splash.close();
        (byAddress ? startup_messages::addressUnreachable() : startup_messages::nameUnreachable())
            .showWith(m_context.messages);
        return m_screens.openDatabaseConfiguration() ? Result::Run : Result::End;
    }

    m_splash.setStatus(QStringLiteral("Carregando banco de dados..."));
    // The probed target is written as the monitor's site before the connection is tried.
    platform::writeMonitorSite(m_context.root, location.probeTarget);
    m_context.server.disconnect();
    // Unlike on the server path, a connection error here reaches run's handler and shows the
    // engine's text in a generic error box.
    m_context.connector.connectServer(m_context.server, database);

    const ServerVersionCheck check = checkServerVersion(m_context.server.connection(), m_context.programVersion);
    const auto wording = byAddress ? VersionMessageWording::StartupByAddress : VersionMessageWording::StartupByName;
    if (const auto message = serverVersionMessage(check, m_context.programVersion, wording)) {
        message->showWith(m_context.messages);
        // The message is shown while the splash is still up; only the missing-table case adds a
        // finishing status before the splash closes.
        if (check.outcome == ServerVersionCheck::Outcome::TableMissing)
            m_splash.setStatus(QStringLiteral("Finalizando o aplicativo..."));
        m_splash.close();
        return Result::End;
    }

    // serverReached is optional. It runs before bringOnline, so a status the monitor left from an
    // earlier run cannot take this start-up offline.
    if (m_context.serverReached)
        m_context.serverReached();
    bringOnline(platform::InstallationMode::Client);
    m_splash.close();
    return showLogin();
}

void StartupSequence::bringOnline(platform::InstallationMode mode)
{
    // The reporter and its mirror display live on this stack frame, so nothing may keep them after
    // run returns.
    SplashOnlineReporter reporter(m_splash);
    DatabasesOnline(m_context, reporter).run(mode);
}

// The login screen's answer becomes the result: false ends the program.
StartupSequence::Result StartupSequence::showLogin() { return m_context.showLogin() ? Result::Run : Result::End; }

StartupSequence::Result StartupSequence::endWithError(const QString& text)
{
    m_splash.close();
    m_context.messages.show(platform::MessageIcon::Error, QStringLiteral("Erro"), text);
    return Result::End;
}

} // namespace startup
