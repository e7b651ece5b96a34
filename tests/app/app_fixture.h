/*
 * Builds, for each test, a server database copied from the migrated template into a temporary
 * directory, and wires login checks, access rights, the screen catalogue, the cash register status
 * and the main window's service bundle over it. The constructor's initialisers depend on
 * declaration order: m_dir comes before root, which reads its path, and services is initialised
 * last from the other members, so those members must stay declared above it. Tests seed rows with
 * addUser and setRight and switch the session with logIn. They read back what happened through
 * openedScreens, shownTexts, opened and endRequests.
 */
#pragma once

#include "users/login_attempts.h"
#include "users/login_check.h"
#include "app/main_window_services.h"
#include "cash/cash_register_status.h"
#include "forms/screen_catalog.h"
#include "users/group_access_rights.h"
#include "data/data_module.h"
#include "data/database_setup.h"
#include "platform/password_hash.h"
#include "platform/session.h"
#include "platform/testing/fake_monitor_control.h"
#include "platform/testing/memory_settings_store.h"
#include "platform/testing/recording_message_service.h"
#include "support/template_database.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

// A server database of its own (a copy of the build's migrated template), an
// install root, and everything the login, the user screens and the main window
// are given: real rights and logins over the database, recorded messages,
// settings in memory, a counted monitor and screens that only record that they
// were opened.
class AppFixture {
public:
    // logins gets std::nullopt as its second argument, and services gets nullptr and {} in two of
    // its slots. Its lambda only counts each end request in endRequests, so no application is
    // really ended during a test.
    AppFixture()
        : root(m_dir.path()), rights(server.connection(), session), logins(server.connection(), std::nullopt),
          screens(messages), cashRegister(server.connection(), session), services{server,
                                                                                  local,
                                                                                  session,
                                                                                  settings,
                                                                                  messages,
                                                                                  root,
                                                                                  rights,
                                                                                  logins,
                                                                                  attempts,
                                                                                  screens,
                                                                                  monitor,
                                                                                  nullptr,
                                                                                  [this] { ++endRequests; },
                                                                                  {},
                                                                                  cashRegister}
    {
        // The database file lives inside the temporary directory, so QTemporaryDir removes it
        // together with the fixture.
        const QString file = m_dir.filePath(QStringLiteral("BALCORA.FDB"));
        // In a constructor QVERIFY only returns early, so a failed copy leaves server unconnected
        // while the test is already marked failed.
        QVERIFY(QFile::copy(templateDatabase(), file));
        // The copy may carry the template's permissions; granting the owner read and write lets
        // tests insert and update rows in it.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The connection is opened only after the file is copied and made writable.
        server.connect({file, QStringLiteral("sysdba"), {}});
    }

    // Records every opening of a screen instead of showing it.
    void recordOpenings(const QStringList& screenClasses)
    {
        // Each listed class gets a handler that appends the request to opened instead of showing
        // anything. Classes left out of the list get no handler from this call.
        for (const QString& screen : screenClasses)
            screens.add(screen, [this](const forms::ScreenRequest& request) { opened << request; });
    }
    // Reduces the recorded requests to their screen names in opening order, so a screen opened
    // twice appears twice.
    QStringList openedScreens() const
    {
        QStringList names;
        for (const forms::ScreenRequest& request : opened)
            names << request.screen;
        return names;
    }

    // The full name is derived from the login, so login "caixa" gives "CAIXA DA SILVA". Only
    // platform::hashPassword's result is stored, the row is stamped with the current date and
    // time, and the status defaults to "Ativo". CODUSER comes from the USUARIOS sequence.
    void addUser(const QString& login, const QString& group, const QString& password,
                 const QString& status = QStringLiteral("Ativo"))
    {
        server.connection().execute(
            QStringLiteral("insert into USUARIOS (CODUSER, NMCOMPLETO, TPUSER, LOGIN, SENHA, DTCAD, HRCAD, STATUS) "
                           "values (next value for USUARIOS, ?, ?, ?, ?, ?, ?, ?)"),
            {login.toUpper() + QStringLiteral(" DA SILVA"), group, login, platform::hashPassword(password),
             QDate::currentDate(), QTime::currentTime(), status});
    }

    // Sets one right of a group's rule for a screen, adding the rule when missing.
    void setRight(const QString& group, const QString& module, const QString& column, int value)
    {
        auto& db = server.connection();
        // An invalid query value means the group has no rule for the module. A rule is then
        // inserted with all four rights at 0 and the module as its own description, so the update
        // below always finds exactly the row it means.
        if (!db.queryValue(QStringLiteral("select NRCAD from CAU where NMGRUPO = ? and MODULO = ?"), {group, module})
                 .isValid())
            db.execute(
                QStringLiteral("insert into CAU (NRCAD, NMGRUPO, MODULO, DESCRMODULO, ACESSO, INSERCAO, ALTERACAO, "
                               "EXCLUSAO) values (next value for CAU, ?, ?, ?, 0, 0, 0, 0)"),
                {group, module, module});
        // The column name is spliced into the SQL text, because a bound parameter cannot name a
        // column, so column must name a column of CAU. The value, group and module are bound.
        db.execute(QStringLiteral("update CAU set %1 = ? where NMGRUPO = ? and MODULO = ?").arg(column),
                   {value, group, module});
    }

    // Changes only the session and checks no password or USUARIOS row. A window that already
    // exists reacts to it, as the menu tests show by logging in after building the window.
    void logIn(const QString& login, const QString& group)
    {
        session.setUserGroup(group);
        session.setLogin(login);
    }

    // Texts of every recorded message, in order. Questions answered from queued answers are
    // recorded as well.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& message : messages.shown())
            texts << message.text;
        return texts;
    }

    // Only server is connected by the constructor; local is passed on unconnected.
    data::DataModule server{data::Role::Server};
    data::DataModule local{data::Role::Local};
    // Shared by rights, cashRegister and services; tests change it through logIn and
    // setInstallationMode.
    platform::Session session;
    // Settings kept in memory, so values a test writes reach no disk and vanish with the fixture.
    platform::testing::MemorySettingsStore settings;
    // Records shown messages and answers questions from the answers a test queues.
    platform::testing::RecordingMessageService messages;

private:
    // Declared before root because root's initialiser reads its path.
    QTemporaryDir m_dir;

public:
    // Install root at the temporary directory; ConfigZoz.ini is read and written at
    // root.configZozIni().
    platform::InstallRoot root;
    users::AccessRights rights;
    users::LoginCheck logins;
    users::LoginAttempts attempts;
    // Built over messages, so refusals the catalogue shows are recorded too.
    forms::ScreenCatalog screens;
    // Counts starts and stops, which the tests read back.
    platform::testing::FakeMonitorControl monitor;
    cash::CashRegisterStatus cashRegister;
    // Initialised last, from every member above it.
    app::Services services;
    // Filled only by handlers added through recordOpenings, in call order.
    QList<forms::ScreenRequest> opened;
    // Incremented by the services lambda on each end request.
    int endRequests = 0;

private:
    // The shared migrated server-schema template; each fixture writes only to its own copy of it.
    static QString templateDatabase() { return test_support::templateDatabase(data::SchemaKind::Server); }
};

// The access-denied message every screen shows, as users read it.
inline const QString AccessDenied = QStringLiteral(
    "Acesso negado.\r\n\r\nDe acordo com as diretivas do Controle de Acesso de Usuários,\r\n"
    "você não possui permissão para esta opção.\r\n\r\nEntre em contato com o Administrador do sistema!");
