// The upkeep of users without any screen, over a real database: the rules
// hold whoever calls the operations.
#include "users/user_accounts.h"

#include "data/connection.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/password_hash.h"
#include "platform/session.h"
#include "platform/testing/scripted_rights.h"
#include "users/login_check.h"
#include "support/template_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using platform::RightKind;
using users::UserAccounts;
using users::UserEntry;

// Registers RightKind with the meta-type system so it can serve as a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(RightKind)

namespace {

// Two fixed moments. Created stamps the users Shop adds and is set as the clock when a creation
// must be stamped. Later is the clock otherwise, so a change that restamped a row would store a
// different date and time.
const QDateTime Created(QDate(2023, 3, 14), QTime(9, 26, 53));
const QDateTime Later(QDate(2024, 7, 1), QTime(18, 0, 5));

// A database of its own with two users, "adm" (Administrador) and "caixa"
// (Usuário), the session of one of them and a clock that says `now`.
struct Shop {
    // Copies the template database into the temporary directory so each test works on a file of
    // its own, opens it as sysdba with an empty password, and adds the two users.
    Shop()
    {
        const QString file = dir.filePath(QStringLiteral("BALCORA.FDB"));
        test_support::copyTemplateDatabase(data::SchemaKind::Server, file);
        server.open({file, QStringLiteral("sysdba"), {}});
        adm = addUser(QStringLiteral("adm"), QStringLiteral("Administrador"));
        caixa = addUser(QStringLiteral("caixa"), QStringLiteral("Usuário"));
    }

    // Inserts a row straight into USUARIOS, bypassing UserAccounts and its rights. The password is
    // the hash of the login itself, so "caixa" logs in with "caixa", and the full name is the
    // login in capitals.
    qint64 addUser(const QString& login, const QString& group)
    {
        const qint64 key = server.nextKey(QStringLiteral("USUARIOS"));
        server.execute(
            QStringLiteral("insert into USUARIOS (CODUSER, NMCOMPLETO, TPUSER, LOGIN, SENHA, DTCAD, HRCAD, "
                           "STATUS) values (?, ?, ?, ?, ?, ?, ?, 'Ativo')"),
            {key, login.toUpper(), group, login, platform::hashPassword(login), Created.date(), Created.time()});
        return key;
    }

    // Only fills the session and checks no password, so any login can be combined with any group,
    // as in the tests that log "caixa" in as Administrador.
    void logIn(const QString& login, const QString& group)
    {
        session.setLogin(login);
        session.setUserGroup(group);
    }

    // The column name is put into the query text while the key is bound. With no matching row the
    // result is an invalid QVariant, which the removal test reads as deleted.
    QVariant stored(qint64 user, const char* column)
    {
        return server.queryValue(QStringLiteral("select %1 from USUARIOS where CODUSER = ?").arg(QLatin1String(column)),
                                 {user});
    }
    int users() { return server.queryValue(QStringLiteral("select count(*) from USUARIOS")).toInt(); }

    // Members are built in this order, so the connection, session and rights exist before accounts
    // takes them. They are destroyed in reverse, so the database file in dir outlives the
    // connection.
    QTemporaryDir dir;
    data::Connection server{data::Role::Server};
    platform::Session session;
    platform::testing::ScriptedRights rights;
    QDateTime now = Later;
    // The clock reads now through this on every call, so assigning shop.now later changes the
    // stamp UserAccounts takes.
    UserAccounts accounts{server, session, rights, [this] { return now; }};
    qint64 adm = 0;
    qint64 caixa = 0;
};

// The full name is the login in capitals followed by " DOS SANTOS", and the password is "senha1"
// unless one is given.
UserEntry entry(const QString& login, const QString& group, const QString& password = QStringLiteral("senha1"))
{
    return {login.toUpper() + QStringLiteral(" DOS SANTOS"), login, group, password};
}

// The refusal an operation threw; nothing when it went through.
std::optional<platform::OperationError> refusalOf(const std::function<void()>& operation)
{
    // Only OperationError is turned into a value; any other exception leaves the function and
    // fails the test.
    try {
        operation();
    } catch (const platform::OperationError& refusal) {
        return refusal;
    }
    return std::nullopt;
}

} // namespace

class TstUserAccounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLoginBelongsToOneUser_data()
    {
        QTest::addColumn<bool>("changing"); // else creating
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new user, login taken") << false << "caixa" << true;
        // Logins are compared with their case, so "CAIXA" counts as free and a third row is
        // created.
        QTest::newRow("new user, same letters in capitals") << false << "CAIXA" << false;
        QTest::newRow("new user, free login") << false << "ana" << false;
        // Changing caixa's row to "adm" is refused, while keeping "caixa" on its own row does not
        // clash with itself.
        QTest::newRow("change to another's login") << true << "adm" << true;
        QTest::newRow("change keeping one's own login") << true << "caixa" << false;
    }
    void aLoginBelongsToOneUser()
    {
        QFETCH(bool, changing);
        QFETCH(QString, login);
        QFETCH(bool, refused);
        Shop shop;
        shop.logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        const auto refusal = refusalOf([&] {
            if (changing)
                shop.accounts.change(shop.caixa, entry(login, QStringLiteral("Usuário")));
            else
                shop.accounts.create(entry(login, QStringLiteral("Usuário")));
        });
        QCOMPARE(refusal.has_value(), refused);
        if (refused) {
            QCOMPARE(refusal->caption(), QStringLiteral("Atenção"));
            QCOMPARE(refusal->text(), QStringLiteral("Login já cadastrado!"));
            QCOMPARE(shop.stored(shop.caixa, "LOGIN").toString(), QStringLiteral("caixa"));
        }
        // Creating adds one row unless refused, and changing never adds one whether or not it went
        // through, which gives 2 or 3 rows.
        QCOMPARE(shop.users(), changing || refused ? 2 : 3);
        // After every row the login is taken: by the row that already held it, by the one just
        // created, or by caixa's row.
        QCOMPARE(shop.accounts.loginTaken(login), true);
    }

    void nobodyDeletesTheRowTheyAreLoggedInWith_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("deleted"); // "adm" or "caixa"
        QTest::addColumn<bool>("refused");
        QTest::newRow("own row") << "adm"
                                 << "adm" << true;
        QTest::newRow("another user's row") << "adm"
                                            << "caixa" << false;
        // A session login of "ADM" is not the row "adm", so that row may be removed.
        QTest::newRow("a login of other case is another user") << "ADM"
                                                               << "adm" << false;
    }
    void nobodyDeletesTheRowTheyAreLoggedInWith()
    {
        QFETCH(QString, loggedIn);
        QFETCH(QString, deleted);
        QFETCH(bool, refused);
        Shop shop;
        shop.logIn(loggedIn, QStringLiteral("Administrador"));
        const qint64 user = deleted == QLatin1String("adm") ? shop.adm : shop.caixa;
        const auto refusal = refusalOf([&] { shop.accounts.remove(user); });
        QCOMPARE(refusal.has_value(), refused);
        if (refused) {
            QCOMPARE(refusal->icon(), platform::MessageIcon::Warning);
            QCOMPARE(refusal->caption(), QStringLiteral("Exclusão não realizada"));
            QCOMPARE(refusal->text(), QStringLiteral("O usuário selecionado encontra-se logado no sistema!"));
        }
        // The row can still be read back only when the removal was refused.
        QCOMPARE(shop.stored(user, "LOGIN").isValid(), refused);
    }

    void theGroupUsuarioKeepsToItsOwn_data()
    {
        QTest::addColumn<QString>("actorGroup");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("refused");
        const QString adm = QStringLiteral("Administrador");
        const QString usr = QStringLiteral("Usuário");
        // The actor is always caixa and only the group in the session changes; that group decides
        // what may be done to other rows and to the group field.
        QTest::newRow("Usuário creates a Usuário") << usr << "create Usuário" << false;
        QTest::newRow("Usuário creates an Administrador") << usr << "create Administrador" << true;
        QTest::newRow("Administrador creates an Administrador") << adm << "create Administrador" << false;
        QTest::newRow("Usuário changes their own data") << usr << "change own" << false;
        QTest::newRow("Usuário makes themselves Administrador") << usr << "promote own" << true;
        QTest::newRow("Usuário changes another user") << usr << "change other" << true;
        QTest::newRow("Usuário switches a user off") << usr << "deactivate other" << true;
        QTest::newRow("Administrador switches a user off") << adm << "deactivate other" << false;
    }
    void theGroupUsuarioKeepsToItsOwn()
    {
        QFETCH(QString, actorGroup);
        QFETCH(QString, operation);
        QFETCH(bool, refused);
        Shop shop;
        // A third user in the group Usuário, so the changes aimed at another row act on someone
        // who is not the actor.
        const qint64 ana = shop.addUser(QStringLiteral("ana"), QStringLiteral("Usuário"));
        shop.logIn(QStringLiteral("caixa"), actorGroup);
        const QString usr = QStringLiteral("Usuário");
        // Each operation is looked up by the name in the data row, so one test body runs all of
        // them.
        const QHash<QString, std::function<void()>> operations{
            {QStringLiteral("create Usuário"), [&] { shop.accounts.create(entry(QStringLiteral("bia"), usr)); }},
            {QStringLiteral("create Administrador"),
             [&] { shop.accounts.create(entry(QStringLiteral("bia"), QStringLiteral("Administrador"))); }},
            {QStringLiteral("change own"),
             [&] { shop.accounts.change(shop.caixa, entry(QStringLiteral("caixa"), usr)); }},
            {QStringLiteral("promote own"),
             [&] {
                 shop.accounts.change(shop.caixa, entry(QStringLiteral("caixa"), QStringLiteral("Administrador")));
             }},
            {QStringLiteral("change other"), [&] { shop.accounts.change(ana, entry(QStringLiteral("ana"), usr)); }},
            {QStringLiteral("deactivate other"), [&] { shop.accounts.deactivate(ana); }},
        };
        // All rows joined into one string of key, group, full name and status. It is taken before
        // the operation and compared after a refusal to show that nothing was written, not even
        // part of a change.
        const QString before =
            shop.server
                .queryValue(QStringLiteral("select list(CODUSER || TPUSER || NMCOMPLETO || STATUS, ',') "
                                           "from USUARIOS"))
                .toString();
        const auto refusal = refusalOf(operations.value(operation));
        QCOMPARE(refusal.has_value(), refused);
        if (refused) {
            QCOMPARE(refusal->caption(), QStringLiteral("Balcora"));
            QCOMPARE(refusal->text(), platform::accessDeniedText());
            QCOMPARE(shop.server
                         .queryValue(QStringLiteral("select list(CODUSER || TPUSER || NMCOMPLETO || STATUS, ',') "
                                                    "from USUARIOS"))
                         .toString(),
                     before);
            // The two users from Shop plus the third one added above.
            QCOMPARE(shop.users(), 3);
        }
    }

    // The moment of creation is stamped once: a change keeps it.
    void registrationStampIsKeptByAChange()
    {
        Shop shop;
        shop.logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        // The clock is set to Created for the creation and then to Later for the change, so a
        // change that restamped the row would store Later.
        shop.now = Created;
        const qint64 ana = shop.accounts.create(entry(QStringLiteral("ana"), QStringLiteral("Usuário")));
        QCOMPARE(shop.stored(ana, "DTCAD").toDate(), Created.date());
        QCOMPARE(shop.stored(ana, "HRCAD").toTime(), Created.time());
        QCOMPARE(shop.stored(ana, "STATUS").toString(), QStringLiteral("Ativo"));

        shop.now = Later;
        // The change renames and promotes the row, and deactivate switches it off; only DTCAD and
        // HRCAD must keep their first stamp.
        shop.accounts.change(ana, entry(QStringLiteral("anabela"), QStringLiteral("Administrador")));
        shop.accounts.deactivate(ana);
        QCOMPARE(shop.stored(ana, "LOGIN").toString(), QStringLiteral("anabela"));
        QCOMPARE(shop.stored(ana, "TPUSER").toString(), QStringLiteral("Administrador"));
        QCOMPARE(shop.stored(ana, "STATUS").toString(), QStringLiteral("Inativo"));
        QCOMPARE(shop.stored(ana, "DTCAD").toDate(), Created.date());
        QCOMPARE(shop.stored(ana, "HRCAD").toTime(), Created.time());
    }

    // A caller that skips the screen's own check still meets the right.
    void aRefusedRightStopsTheOperation_data()
    {
        QTest::addColumn<RightKind>("refused");
        QTest::addColumn<QString>("operation");
        QTest::newRow("create needs insert") << RightKind::Insert << "create";
        QTest::newRow("change needs change") << RightKind::Change << "change";
        QTest::newRow("activate needs change") << RightKind::Change << "activate";
        QTest::newRow("deactivate needs change") << RightKind::Change << "deactivate";
        QTest::newRow("remove needs delete") << RightKind::Delete << "remove";
    }
    void aRefusedRightStopsTheOperation()
    {
        QFETCH(RightKind, refused);
        QFETCH(QString, operation);
        Shop shop;
        shop.logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        // The scripted rights refuse this one kind even though the session group is Administrador,
        // so the administrator group alone does not carry the operation through.
        shop.rights.refuse(refused);
        // caixa is made inactive first, so an activate that went through would show as Ativo in
        // the last check.
        shop.server.execute(QStringLiteral("update USUARIOS set STATUS = 'Inativo' where CODUSER = ?"), {shop.caixa});
        const QHash<QString, std::function<void()>> operations{
            {QStringLiteral("create"),
             [&] { shop.accounts.create(entry(QStringLiteral("bia"), QStringLiteral("Usuário"))); }},
            {QStringLiteral("change"),
             [&] { shop.accounts.change(shop.caixa, entry(QStringLiteral("caixa2"), QStringLiteral("Usuário"))); }},
            {QStringLiteral("activate"), [&] { shop.accounts.activate(shop.caixa); }},
            {QStringLiteral("deactivate"), [&] { shop.accounts.deactivate(shop.caixa); }},
            {QStringLiteral("remove"), [&] { shop.accounts.remove(shop.caixa); }},
        };
        const auto refusal = refusalOf(operations.value(operation));
        QVERIFY(refusal);
        QCOMPARE(refusal->icon(), platform::MessageIcon::Warning);
        QCOMPARE(refusal->caption(), QStringLiteral("Balcora"));
        QCOMPARE(refusal->text(), platform::accessDeniedText());
        // The last question asked was the refused kind on "FCadUser", which is the module the user
        // operations check their rights under.
        QCOMPARE(shop.rights.asked().last(), qMakePair(refused, QStringLiteral("FCadUser")));
        // No row was added, caixa's login is unchanged and its status is still Inativo, so none of
        // the five operations wrote anything.
        QCOMPARE(shop.users(), 2);
        QCOMPARE(shop.stored(shop.caixa, "LOGIN").toString(), QStringLiteral("caixa"));
        QCOMPARE(shop.stored(shop.caixa, "STATUS").toString(), QStringLiteral("Inativo"));
    }

    void passwordsAreStoredAsHashesThatCheck()
    {
        Shop shop;
        shop.logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        const qint64 ana =
            shop.accounts.create(entry(QStringLiteral("ana"), QStringLiteral("Usuário"), QStringLiteral("abc123")));
        const QString created = shop.stored(ana, "SENHA").toString();
        // The stored value does not contain the typed password, yet it verifies against that
        // password and not against one that differs by one character.
        QVERIFY(!created.contains(QStringLiteral("abc123")));
        QVERIFY(platform::verifyPassword(created, QStringLiteral("abc123")));
        QVERIFY(!platform::verifyPassword(created, QStringLiteral("abc124")));

        // A change with a new password stores a new hash, and the old password no longer verifies.
        shop.accounts.change(ana, entry(QStringLiteral("ana"), QStringLiteral("Usuário"), QStringLiteral("nova")));
        const QString changed = shop.stored(ana, "SENHA").toString();
        QVERIFY(platform::verifyPassword(changed, QStringLiteral("nova")));
        QVERIFY(!platform::verifyPassword(changed, QStringLiteral("abc123")));
    }

    // Every check verifies one password against one hash, a login without a
    // row against the fixed hash, so no answer comes quicker than another.
    void everyLoginCheckVerifiesOnePassword_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("againstStoredHash"); // else the unknown login's hash
        QTest::addColumn<bool>("found");
        QTest::newRow("unknown login") << "beto"
                                       << "beto" << false << false;
        // The lookup matches the stored login exactly. A trailing blank or capitals find no row,
        // so the password is checked against the fixed hash even when it is the right one.
        QTest::newRow("login with a trailing blank") << "caixa "
                                                     << "caixa" << false << false;
        QTest::newRow("login in capitals") << "CAIXA"
                                           << "caixa" << false << false;
        // A login that is found but given a wrong password is still verified against its stored
        // hash, once.
        QTest::newRow("wrong password") << "caixa"
                                        << "errada" << true << false;
        // The fixture's password for caixa is its login, so this one matches.
        QTest::newRow("right password") << "caixa"
                                        << "caixa" << true << true;
    }
    void everyLoginCheckVerifiesOnePassword()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, againstStoredHash);
        QFETCH(bool, found);
        Shop shop;
        QStringList verifiedHashes;
        // The verifying function records every hash it is given before verifying it, so the list
        // shows how many verifications a check made and against which hash.
        const users::LoginCheck check(shop.server, std::nullopt, [&](const QString& hash, const QString& typed) {
            verifiedHashes << hash;
            return platform::verifyPassword(hash, typed);
        });

        QCOMPARE(check.check(login, password).found(), found);
        const QString expected =
            againstStoredHash ? shop.stored(shop.caixa, "SENHA").toString() : users::LoginCheck::unknownLoginHash();
        // Exactly one verification per check, against either the stored hash or the fixed one.
        QCOMPARE(verifiedHashes, QStringList{expected});
        QVERIFY(users::LoginCheck::unknownLoginHash().startsWith(QStringLiteral("$argon2id$")));
    }

    // Changing one's own login keeps the session on one's own row.
    void theSessionFollowsOnesOwnNewLogin_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("sessionAfter");
        // Logged in as caixa, changing one's own row to "caixa2" moves the session to "caixa2",
        // while changing adm's row to "adm2" leaves the session at "caixa".
        QTest::newRow("own row") << "caixa"
                                 << "caixa2";
        QTest::newRow("another user's row") << "adm"
                                            << "caixa";
    }
    void theSessionFollowsOnesOwnNewLogin()
    {
        QFETCH(QString, changed);
        QFETCH(QString, sessionAfter);
        Shop shop;
        // The group is Administrador, so changing adm's row is allowed and only the session
        // question is left.
        shop.logIn(QStringLiteral("caixa"), QStringLiteral("Administrador"));
        shop.accounts.change(changed == QLatin1String("adm") ? shop.adm : shop.caixa,
                             entry(changed + QLatin1Char('2'), QStringLiteral("Administrador")));
        QCOMPARE(shop.session.login(), sessionAfter);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstUserAccounts)
#include "tst_user_accounts.moc"
