/*
 * Builds a throwaway install root holding copies of the migrated server and local template
 * databases. It also builds a StartupContext wired to recording fakes that tests drive and then
 * read back through counters and lists. The connector records every requested server connection
 * string but always opens this fixture's serverFile, and it can be told to refuse. onServerFile
 * edits that file directly, so a test changes the database only while nothing else has the file
 * open.
 */
#pragma once

// An install root in a temporary folder with the fakes start-up and the
// database configuration screen talk to. Databases are real (embedded
// engine): every server connection string is recorded and opened as this
// fixture's own server database file.

#include "startup/database_connector.h"
#include "startup/local_sync.h"
#include "startup/mirror_display.h"
#include "startup/splash_reporter.h"
#include "startup/startup_context.h"
#include "startup/startup_screens.h"
#include "data/data_module.h"
#include "data/database_setup.h"
#include "data/db_error.h"
#include "data/transaction.h"
#include "platform/session.h"
#include "platform/testing/fake_machine_identity.h"
#include "platform/testing/fake_monitor_control.h"
#include "platform/testing/fake_reachability_probe.h"
#include "platform/testing/recording_message_service.h"
#include "support/template_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <QTest>

#include <memory>

namespace startup_testing {

// The build's migrated template databases, copied for each test.
class DatabaseTemplates {
public:
    // Built once per process on first use. Its constructor asks for both template paths, so any
    // preparation behind them happens before the first fixture copies them.
    static const DatabaseTemplates& instance()
    {
        static const DatabaseTemplates templates;
        return templates;
    }
    QString server() const { return test_support::templateDatabase(data::SchemaKind::Server); }
    QString local() const { return test_support::templateDatabase(data::SchemaKind::Local); }

private:
    DatabaseTemplates()
    {
        server();
        local();
    }
};

class RedirectingConnector final : public startup::DatabaseConnector {
public:
    // The real connector is given the credentials read from the root at construction and a
    // callback that returns false.
    RedirectingConnector(const platform::InstallRoot& root, QString serverFile)
        : m_root(root), m_real(root, platform::DbCredentials::read(root), [] { return false; }),
          m_serverFile(std::move(serverFile))
    {
    }

    // Connects from now on with what balcora.conf says.
    void readCredentialsAgain()
    {
        // m_real keeps the credentials it was built with. A test that rewrites the configuration
        // after construction must call this before the change takes effect.
        m_real = startup::FirebirdConnector(m_root, platform::DbCredentials::read(m_root), [] { return false; });
    }

    void connectServer(data::DataModule& server, const QString& connectionString) override
    {
        // The string is recorded before any refusal, so refused attempts appear in requested too.
        // Whatever string is asked for, the connection actually goes to m_serverFile.
        requested << connectionString;
        if (refuseServer)
            throw data::DbError(QStringLiteral("Unable to complete network request to host \"x\"."));
        m_real.connectServer(server, m_serverFile);
    }
    void connectLocal(data::DataModule& local) override
    {
        ++localConnections;
        m_real.connectLocal(local);
    }

    QStringList requested;
    int localConnections = 0;
    bool refuseServer = false;

private:
    platform::InstallRoot m_root;
    startup::FirebirdConnector m_real;
    QString m_serverFile;
};

class CountingLocalSync final : public startup::LocalSync {
public:
    // Counts each run and, when progress is set, lets it drive the display. showMirrorCopy fits
    // that hook.
    void synchronize(startup::MirrorDisplay& display) override
    {
        ++runs;
        if (progress)
            progress(display);
    }
    int runs = 0;
    // What the mirror shows while it runs.
    std::function<void(startup::MirrorDisplay&)> progress;
};

class RecordingSplash final : public startup::SplashReporter {
public:
    // close() only clears shown. Statuses, progress and version stay readable after the splash
    // closes.
    void open(int progressMaximum) override
    {
        shown = true;
        maximum = progressMaximum;
    }
    void setStatus(const QString& text) override { statuses << text; }
    void advance() override { ++progress; }
    void setVersion(const QString& text) override { version = text; }
    void close() override { shown = false; }

    QStringList statuses;
    int maximum = 0;
    int progress = 0;
    QString version;
    bool shown = false;
};

class RecordingScreens final : public startup::StartupScreens {
public:
    void createMainWindow() override { ++mainWindows; }
    // Returns false when updateEndsProgram is set, so a test can make the update check end
    // start-up.
    bool checkForUpdates() override { return !updateEndsProgram; }
    bool openDatabaseConfiguration() override
    {
        ++configurationScreens;
        return configurationLogsIn;
    }

    int mainWindows = 0;
    int configurationScreens = 0;
    bool configurationLogsIn = true;
    bool updateEndsProgram = false;
};

// What the mirror shows while it copies the given tables of its ten ("Clientes"
// is the first), each of `rows` rows on the server.
inline void showMirrorCopy(startup::MirrorDisplay& display, const QList<int>& tables, int rows)
{
    const QStringList names = {QStringLiteral("Clientes"),      QStringLiteral("Produtos"), QStringLiteral("CAU"),
                               QStringLiteral("Cartões"),       QStringLiteral("Empresa"),  QStringLiteral("Abertura"),
                               QStringLiteral("Última"),        QStringLiteral("Turno"),    QStringLiteral("Caixas"),
                               QStringLiteral("Mensagem Cupom")};
    for (int table : tables) {
        const QString& name = names.at(table - 1);
        display.tableStarts(table, static_cast<int>(names.size()));
        display.setStatus(QStringLiteral("Excluindo ") + name);
        display.setStatus(QStringLiteral("Sincronizando ") + name);
        display.setRange(rows);
        display.setPosition(0);
        display.setPosition(rows);
    }
    display.setStatus(QStringLiteral("Sincronização concluída."));
}

// An unreadable file and an empty file both give an empty array.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns only from this helper. A failed open is recorded, but the caller goes on.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// updbd.sql as the program's own user leaves it: writable by that user alone.
inline void writeUpdateScript(const platform::InstallRoot& root, const QByteArray& bytes)
{
    writeFile(root.updateScript(), bytes);
    QVERIFY(QFile::setPermissions(root.updateScript(), QFile::ReadOwner | QFile::WriteOwner));
}

// This machine: "caixa01", 127.0.0.1 and 192.168.0.20. The server database
// file starts as a copy of the migrated template.
class StartupFixture {
public:
    static inline const QString ProgramVersion = QStringLiteral("4.9.1.10");

    // Members are built in declaration order, not the order of this list. m_dir is declared first,
    // so the root already has its folder. context comes last, after everything it refers to. Its
    // callbacks count logins and answer with loginAccepted, count cash-register refreshes and fix
    // the date at 2024-05-10.
    StartupFixture()
        : root(m_dir.path()), serverFile(m_dir.filePath(QStringLiteral("server-copy.fdb"))),
          machine(QStringLiteral("caixa01"),
                  {QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("192.168.0.20"))}),
          connector(root, serverFile), server(data::Role::Server),
          local(data::Role::Local), context{root,
                                            ProgramVersion,
                                            messages,
                                            machine,
                                            probe,
                                            monitor,
                                            session,
                                            connector,
                                            localSync,
                                            server,
                                            local,
                                            [this] {
                                                ++logins;
                                                return loginAccepted;
                                            },
                                            [this] { ++cashRegisterRefreshes; },
                                            [] { return QDate(2024, 5, 10); }}
    {
        copyTemplate(DatabaseTemplates::instance().server(), serverFile);
        copyTemplate(DatabaseTemplates::instance().local(), root.localDatabase());
    }

    // QFile::copy does not overwrite, so the target must not exist yet. The copy is set to owner
    // read/write so it can be written whatever permissions it came with.
    static void copyTemplate(const QString& from, const QString& to)
    {
        QVERIFY(QFile::copy(from, to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Runs statements on the server database file while nothing else has it open.
    void onServerFile(const QStringList& statements, const QList<QVariantList>& params = {})
    {
        // Attaches as sysdba with empty credentials other than the user. params.value(i) yields an
        // empty list for a statement given no parameters.
        data::Database db;
        db.attach({serverFile, QStringLiteral("sysdba"), {}});
        data::Transaction tr(db);
        for (qsizetype i = 0; i < statements.size(); ++i) {
            tr.execute(statements.at(i), params.value(i));
            tr.commitRetaining(); // DDL must be committed before the next statement uses it
        }
        tr.commit();
    }
    // Leaves exactly one VSERV row, code 1, holding the given version.
    void setServerVersion(const QString& version)
    {
        onServerFile(
            {QStringLiteral("delete from VSERV"), QStringLiteral("insert into VSERV (CODCAD, VERSAO) values (1, ?)")},
            {{}, {version}});
    }

    // Writes the file with CRLF line ends, the given DATABASE value and an empty TPINST.
    void writeDatabaseConfig(const QString& database)
    {
        writeFile(root.dbIni(), "[DATABASE]\r\nDATABASE=" + database.toUtf8() + "\r\nTPINST=\r\n");
    }

private:
    QTemporaryDir m_dir;

public:
    platform::InstallRoot root;
    QString serverFile;
    platform::testing::RecordingMessageService messages;
    platform::testing::FakeMachineIdentity machine;
    platform::testing::FakeReachabilityProbe probe;
    platform::testing::FakeMonitorControl monitor;
    platform::Session session;
    RedirectingConnector connector;
    CountingLocalSync localSync;
    data::DataModule server;
    data::DataModule local;
    int logins = 0;
    bool loginAccepted = true;
    int cashRegisterRefreshes = 0;
    startup::StartupContext context;
};

} // namespace startup_testing
