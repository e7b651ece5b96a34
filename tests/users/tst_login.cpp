// The login screen over a real database: exact logins, passwords checked
// against their hashes, the failure count the start-up login and the user
// switches share, inactive users, the maintenance account and the
// maintenance machine's pre-filled login.
#include "users/login_maintenance_account.h"
#include "users/ui/tflogin.h"
#include "app/app_fixture.h"
#include "platform/ini_file.h"
#include "data/db_error.h"
#include "platform/settings_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::MessageIcon;
using users::TFLogin;

namespace {

// Exact texts compared against what the fixture's message service recorded.
const QString Invalid = QStringLiteral("Usuário e/ou senha inválido!");
const QString Finished = QStringLiteral("Por medida de segurança, o Sistema será finalizado!");
const QString Inactive = QStringLiteral("Usuário inativo no sistema!");

// Types into the boxes and presses "Entrar".
void enter(TFLogin& login, const QString& user, const QString& password)
{
    // The boxes and the button are found by object name; if a name changes, findChild returns null
    // and the test crashes here.
    login.findChild<QLineEdit*>(QStringLiteral("edUsuario"))->setText(user);
    login.findChild<QLineEdit*>(QStringLiteral("edSenha"))->setText(password);
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("btEntrar")), Qt::LeftButton);
}

} // namespace

class TstLogin : public QObject {
    Q_OBJECT

private:
    // Recreated in init for each test, so the session, the recorded messages and the shared
    // failure count start fresh.
    std::unique_ptr<AppFixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<AppFixture>();
        // Every test starts with user adm in group Administrador, password segredo.
        f->addUser(QStringLiteral("adm"), QStringLiteral("Administrador"), QStringLiteral("segredo"));
    }
    void cleanup() { f.reset(); }

    void typedLoginAndPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("logsIn");
        // Only the exact login and password succeed: case and a trailing blank both matter, and a
        // quote typed in either box never logs in.
        QTest::newRow("as registered") << "adm"
                                       << "segredo" << true;
        QTest::newRow("login in capitals") << "ADM"
                                           << "segredo" << false;
        QTest::newRow("login with a trailing blank") << "adm "
                                                     << "segredo" << false;
        QTest::newRow("password in capitals") << "adm"
                                              << "SEGREDO" << false;
        QTest::newRow("quote in the login") << "' or '1'='1"
                                            << "segredo" << false;
        QTest::newRow("quote in both boxes") << "' or '1'='1"
                                             << "' or '1'='1" << false;
        QTest::newRow("quote in the password") << "adm"
                                               << "' or '1'='1" << false;
    }
    void typedLoginAndPassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, logsIn);
        TFLogin login(f->services.loginServices());
        login.show();
        enter(login, user, password);

        QCOMPARE(login.outcome() == TFLogin::Outcome::LoggedIn, logsIn);
        // A failed login leaves the session with no user and no group.
        QCOMPARE(f->session.login(), logsIn ? QStringLiteral("adm") : QString());
        QCOMPARE(f->session.userGroup(), logsIn ? QStringLiteral("Administrador") : QString());
        QCOMPARE(f->shownTexts(), logsIn ? QStringList() : QStringList{Invalid});
        if (!logsIn) {
            QCOMPARE(f->messages.shown().first().caption, QStringLiteral("Erro"));
            QCOMPARE(f->messages.shown().first().icon, MessageIcon::Error);
            QVERIFY(login.isVisible());
        }
    }

    // The count lives for the process: failures at start-up and in later
    // switches add up, and the third one ends the program.
    void failuresAddUpAcrossLoginScreens_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("logsIn");
        QTest::newRow("two failures, then the right password") << 2 << true;
        QTest::newRow("three failures") << 3 << false;
    }
    void failuresAddUpAcrossLoginScreens()
    {
        QFETCH(int, failures);
        QFETCH(bool, logsIn);
        // Each pass builds a new login screen, but all of them count on the fixture's shared
        // attempts, so the failures add up across screens.
        for (int i = 0; i < failures; ++i) {
            TFLogin login(f->services.loginServices());
            login.show();
            enter(login, QStringLiteral("adm"), QStringLiteral("errada"));
            // The first two failures (i = 0, 1) keep the screen open; the third (i = 2) ends the
            // program and hides it.
            if (i + 1 < 3) {
                QVERIFY(login.isVisible());
            } else {
                QCOMPARE(login.outcome(), TFLogin::Outcome::ProgramEnds);
                QVERIFY(!login.isVisible());
            }
        }
        // With 2 failures the texts are Invalid twice, and the later good login adds nothing; with
        // 3, Finished follows the three.
        QStringList expected;
        for (int i = 0; i < failures; ++i)
            expected << Invalid;
        if (!logsIn) {
            expected << Finished;
            QCOMPARE(f->shownTexts(), expected);
            QCOMPARE(f->messages.shown().last().caption, QStringLiteral("Atenção"));
            return;
        }
        TFLogin login(f->services.loginServices());
        login.show();
        enter(login, QStringLiteral("adm"), QStringLiteral("segredo"));
        QCOMPARE(login.outcome(), TFLogin::Outcome::LoggedIn);
        QCOMPARE(f->session.login(), QStringLiteral("adm"));
        QCOMPARE(f->shownTexts(), expected);
    }

    void inactiveUser_data()
    {
        QTest::addColumn<bool>("userSwitch");
        QTest::addColumn<QString>("userAfter");
        QTest::newRow("at start-up: nobody logs in, the program ends") << false << QString();
        QTest::newRow("in a switch: the previous user stays") << true << QStringLiteral("adm");
    }
    void inactiveUser()
    {
        QFETCH(bool, userSwitch);
        QFETCH(QString, userAfter);
        // The last argument marks the user inactive.
        f->addUser(QStringLiteral("antigo"), QStringLiteral("Usuário"), QStringLiteral("senha1"),
                   QStringLiteral("Inativo"));
        // A logged-in user stands for a user switch; with no one logged in it is the start-up
        // login.
        if (userSwitch)
            f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));

        TFLogin login(f->services.loginServices());
        login.show();
        enter(login, QStringLiteral("antigo"), QStringLiteral("senha1"));

        // An inactive user cancels in both cases and is not counted as a failure, so the count
        // stays 0.
        QCOMPARE(login.outcome(), TFLogin::Outcome::Cancelled);
        QVERIFY(!login.isVisible());
        QCOMPARE(f->shownTexts(), QStringList{Inactive});
        QCOMPARE(f->messages.shown().first().caption, QStringLiteral("Atenção"));
        QCOMPARE(f->session.login(), userAfter);
        QCOMPARE(f->attempts.failures(), 0);
    }

    void emptyBoxes_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no user") << ""
                                 << "segredo"
                                 << "Informe o Usuário!"
                                 << "edUsuario";
        QTest::newRow("no password") << "adm"
                                     << ""
                                     << "Informe a Senha!"
                                     << "edSenha";
    }
    void emptyBoxes()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TFLogin login(f->services.loginServices());
        login.show();
        login.activateWindow();
        // The window must really be active before QApplication::focusWidget() tells which box got
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(&login));
        enter(login, user, password);
        // An empty box gets a warning and the focus, and is not counted as a failed login.
        QCOMPARE(f->shownTexts(), QStringList{message});
        QCOMPARE(f->messages.shown().first().caption, QStringLiteral("Atenção"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(f->attempts.failures(), 0);
    }

    void cancelLeavesTheSessionAlone()
    {
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        TFLogin login(f->services.loginServices());
        login.show();
        // Typing another login and then cancelling still leaves adm as the logged-in user.
        login.findChild<QLineEdit*>(QStringLiteral("edUsuario"))->setText(QStringLiteral("outro"));
        QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("btCancelar")), Qt::LeftButton);
        QCOMPARE(login.outcome(), TFLogin::Outcome::Cancelled);
        QCOMPARE(f->session.login(), QStringLiteral("adm"));
    }

    // The account exists only where balcora.conf holds its login and hash,
    // and it never needs the database.
    void maintenanceAccount()
    {
        // Never opened, so a check that reaches the users fails with DbError.
        data::Connection closed(data::Role::Server);
        // A file the test expects to be absent, so reading it finds no maintenance account.
        platform::IniFile config(QDir(QDir::tempPath()).filePath(QStringLiteral("balcora-test-none.conf")));
        QVERIFY(!users::MaintenanceAccount::read(config));

        config.writeString(QStringLiteral("Maintenance"), QStringLiteral("Login"), QStringLiteral("suporte"));
        // Only the password's hash is written to the file.
        config.writeString(QStringLiteral("Maintenance"), QStringLiteral("PasswordHash"),
                           platform::hashPassword(QStringLiteral("chave-longa")));
        // The right password matches the maintenance account without touching the closed
        // connection.
        const users::LoginCheck check(closed, users::MaintenanceAccount::read(config));
        const users::LoginMatch match = check.check(QStringLiteral("suporte"), QStringLiteral("chave-longa"));
        QCOMPARE(match.kind, users::LoginMatch::Kind::MaintenanceAccount);
        QCOMPARE(match.group, QStringLiteral("Programador"));
        // Any other password falls through to the users, which need the database.
        bool readUsers = false;
        try {
            check.check(QStringLiteral("suporte"), QStringLiteral("outra"));
        } catch (const data::DbError&) {
            readUsers = true;
        }
        QVERIFY(readUsers);
    }

    void maintenanceMachinePrefillsTheLoginOnly_data()
    {
        QTest::addColumn<bool>("maintenanceMachine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("focused");
        QTest::newRow("maintenance machine") << true << "adm"
                                             << "edSenha";
        QTest::newRow("shop terminal") << false << ""
                                       << "edUsuario";
    }
    void maintenanceMachinePrefillsTheLoginOnly()
    {
        QFETCH(bool, maintenanceMachine);
        QFETCH(QString, user);
        QFETCH(QString, focused);
        // The setting is given an empty value; setting it at all makes the machine a maintenance
        // machine.
        if (maintenanceMachine)
            f->settings.setValue(platform::settings::MaintenanceMachine, QString());
        TFLogin login(f->services.loginServices());
        // Text typed before show() is replaced: the maintenance machine pre-fills adm and moves
        // the focus to the password, and a shop terminal clears the box and keeps the focus there.
        login.findChild<QLineEdit*>(QStringLiteral("edUsuario"))->setText(QStringLiteral("antes"));
        login.show();
        login.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("edUsuario"))->text(), user);
        QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("edSenha"))->text(), QString());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void captionAndHeader()
    {
        // The header is the full Portuguese date: weekday, day, "de" month, "de" year, and a
        // closing period.
        QCOMPARE(TFLogin::headerText(QDate(2024, 6, 3)), QStringLiteral("segunda-feira, 3 de junho de 2024."));
        QCOMPARE(TFLogin::headerText(QDate(2025, 3, 1)), QStringLiteral("sábado, 1 de março de 2025."));
        TFLogin login(f->services.loginServices());
        login.show();
        // The title carries the BALCORA_VERSION the build defines.
        QCOMPARE(login.windowTitle(), QStringLiteral("Balcora ") + QStringLiteral(BALCORA_VERSION));
        QCOMPARE(login.findChild<QLabel*>(QStringLiteral("lblData"))->text(),
                 TFLogin::headerText(QDate::currentDate()));
        QVERIFY(login.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

// QTEST_MAIN because the login screen is a widget and needs a QApplication.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
