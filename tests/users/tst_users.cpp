// The users screen, the access-rules screen and the administrator's
// authorisation, over a real database.
#include "users/ui/tfcaduser.h"
#include "users/ui/tfcau.h"
#include "users/ui/tfloginautoriz.h"
#include "users/user_accounts.h"
#include "app/app_fixture.h"
#include "data/fault_injection.h"
#include "data/dataset.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>

using users::TFCadUser;

namespace {

// Reads one column of the row with this login as text. A missing row gives an empty string, which
// the tests take as deleted or never stored. The column name goes into the query text and the
// login is bound.
QString userValue(AppFixture& f, const QString& login, const QString& column)
{
    return f.server.connection()
        .queryValue(QStringLiteral("select %1 from USUARIOS where LOGIN = ?").arg(column), {login})
        .toString();
}

// Buttons are found by object name, so renaming one in the screen breaks these tests.
void click(QWidget* parent, const char* button)
{
    QTest::mouseClick(parent->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

void fill(QWidget* screen, const char* box, const QString& text)
{
    auto* edit = screen->findChild<QLineEdit*>(QString::fromLatin1(box));
    edit->setText(text);
    // setText does not emit editingFinished, so the signal is emitted by hand to run what the
    // screen does when a box is left, such as the checks for a login or name already taken.
    Q_EMIT edit->editingFinished();
}

// Fills the detail boxes and saves.
void saveUser(TFCadUser& screen, const QString& name, const QString& login, const QString& group,
              const QString& password, const std::optional<QString>& confirmation = std::nullopt)
{
    // Boxes are filled in the screen's order, and each box's leave check runs before the next box
    // is filled.
    fill(&screen, "edNome", name);
    fill(&screen, "edLogin", login);
    auto* groups = screen.findChild<QComboBox*>(QStringLiteral("cbTipo"));
    // The group is chosen by its text; a text that is not in the list gives -1 and so leaves no
    // group chosen.
    groups->setCurrentIndex(groups->findText(group));
    fill(&screen, "edSenha", password);
    // Without a confirmation the password is repeated, so only the rows that test the confirmation
    // pass a different one.
    fill(&screen, "edConfSenha", confirmation.value_or(password));
    click(&screen, "btSalvar");
}

void selectUser(TFCadUser& screen, const QString& login)
{
    // Moves the screen's dataset to the row with this login, so the menu entries then act on that
    // row.
    QVERIFY(screen.dataset().locate(QStringLiteral("LOGIN"), login));
}

// The users screen over its own rows, writing through the user operations.
struct UsersScreen {
    // accounts is declared before screen, so it is built first, handed to the screen by reference,
    // and destroyed after the screen.
    explicit UsersScreen(AppFixture& f)
        : accounts(f.server.connection(), f.session, f.rights),
          screen(f.services.screenServices(), accounts, f.screens, f.root, f.server.dataset(QStringLiteral("USUARIOS")))
    {
    }

    users::UserAccounts accounts;
    TFCadUser screen;
};

QAction* popupEntry(QWidget* screen, const char* name)
{
    // The popup menu entries are QActions found by object name.
    return screen->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class TstUsers : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<AppFixture>();
        // Two users with known passwords, adm in Administrador and caixa in Usuário, which the
        // authorisation rows log in with.
        f->addUser(QStringLiteral("adm"), QStringLiteral("Administrador"), QStringLiteral("segredo"));
        f->addUser(QStringLiteral("caixa"), QStringLiteral("Usuário"), QStringLiteral("caixa1"));
    }
    void cleanup() { f.reset(); }

    // What is stored can check a password but not give it back.
    void passwordsAreStoredAsSaltedHashes()
    {
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();
        for (const QString& login : {QStringLiteral("ana"), QStringLiteral("bia")}) {
            // Two users are saved with the same password, so equal hashes would show there is no
            // salt.
            click(&screen, "btInserir");
            saveUser(screen, login.toUpper(), login, QStringLiteral("Usuário"), QStringLiteral("mesmasenha"));
        }
        // Each save shows one success message.
        QCOMPARE(f->shownTexts(), QStringList(2, QStringLiteral("Cadastro efetuado com sucesso!")));

        const QString ana = userValue(*f, QStringLiteral("ana"), QStringLiteral("SENHA"));
        const QString bia = userValue(*f, QStringLiteral("bia"), QStringLiteral("SENHA"));
        QVERIFY(!ana.isEmpty());
        // Same password but different stored strings, so each hash has its own salt.
        QVERIFY(ana != bia);
        QVERIFY(!ana.contains(QStringLiteral("mesmasenha")) && !bia.contains(QStringLiteral("mesmasenha")));
        // The stored hash still checks: the new user logs in with the password typed on the
        // screen.
        QCOMPARE(f->logins.check(QStringLiteral("bia"), QStringLiteral("mesmasenha")).kind,
                 users::LoginMatch::Kind::User);
        // A new user is stored as active.
        QCOMPARE(userValue(*f, QStringLiteral("bia"), QStringLiteral("STATUS")), QStringLiteral("Ativo"));
    }

    void saveNamesTheFirstMissingBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // Each row fills the boxes before the one it leaves empty; the message names that box and
        // the focus goes to it.
        QTest::newRow("name") << ""
                              << ""
                              << ""
                              << ""
                              << ""
                              << "Campo Nome Completo não informado!"
                              << "edNome";
        QTest::newRow("login") << "ANA"
                               << ""
                               << ""
                               << ""
                               << ""
                               << "Campo Login não informado!"
                               << "edLogin";
        QTest::newRow("group") << "ANA"
                               << "ana"
                               << ""
                               << "x"
                               << "x"
                               << "Campo Tipo de Usuário não informado!"
                               << "cbTipo";
        QTest::newRow("password") << "ANA"
                                  << "ana"
                                  << "Usuário"
                                  << ""
                                  << "x"
                                  << "Campo Senha não informado!"
                                  << "edSenha";
        QTest::newRow("confirmation") << "ANA"
                                      << "ana"
                                      << "Usuário"
                                      << "x"
                                      << ""
                                      << "Campo Confirmação de Senha não informado!"
                                      << "edConfSenha";
        // When both passwords are given but differ, the focus goes back to the password box, not
        // to the confirmation.
        QTest::newRow("mismatch") << "ANA"
                                  << "ana"
                                  << "Usuário"
                                  << "abc"
                                  << "abd"
                                  << "Senha e Confirmação de Senha não conferem!"
                                  << "edSenha";
    }
    void saveNamesTheFirstMissingBox()
    {
        QFETCH(QString, name);
        QFETCH(QString, login);
        QFETCH(QString, group);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();
        // The window is made active and waited for, so QApplication::focusWidget reports where the
        // screen put the focus.
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        click(&screen, "btInserir");
        saveUser(screen, name, login, group, password, confirmation);

        QCOMPARE(f->shownTexts(), QStringList{message});
        QCOMPARE(f->messages.shown().first().caption, QStringLiteral("Atenção"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // No row was stored, so only the two from init remain.
        QCOMPARE(f->server.connection().queryValue(QStringLiteral("select count(*) from USUARIOS")).toInt(), 2);
    }

    void leavingABoxWithATakenValue_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Leaving either box with a value that is already stored warns and empties the box at
        // once, before any save.
        QTest::newRow("login") << "edLogin"
                               << "caixa"
                               << "Login já cadastrado!";
        QTest::newRow("name") << "edNome"
                              << "CAIXA DA SILVA"
                              << "Nome já cadastrado!";
    }
    void leavingABoxWithATakenValue()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();
        click(&screen, "btInserir");
        fill(&screen, box.toLatin1().constData(), value);
        QCOMPARE(f->shownTexts(), QStringList{message});
        QCOMPARE(screen.findChild<QLineEdit*>(box)->text(), QString());
    }

    void deletingTheLoggedInUser_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("own row") << "adm" << false;
        QTest::newRow("another user") << "caixa" << true;
    }
    void deletingTheLoggedInUser()
    {
        QFETCH(QString, selected);
        QFETCH(bool, deleted);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();
        selectUser(screen, selected);
        // The confirmation is answered Yes, so the only thing that can stop the deletion is the
        // logged-in check.
        f->messages.queueAnswer(true);
        click(&screen, "btExcluir");

        QCOMPARE(f->messages.shown().first().text, QStringLiteral("Confirma Exclusão?"));
        // The question defaults to No, so its default answer keeps the row.
        QCOMPARE(f->messages.shown().first().questionDefault, platform::DefaultButton::No);
        if (!deleted) {
            // For one's own row a second message explains the refusal after the question.
            QCOMPARE(f->messages.shown().size(), 2);
            QCOMPARE(f->messages.shown().last().caption, QStringLiteral("Exclusão não realizada"));
            QCOMPARE(f->messages.shown().last().text,
                     QStringLiteral("O usuário selecionado encontra-se logado no sistema!"));
        }
        // The row is gone exactly when the deletion went through.
        QCOMPARE(userValue(*f, selected, QStringLiteral("LOGIN")).isEmpty(), deleted);
    }

    // A user of the group "Usuário" changes only their own name, login and password.
    void userGroupChangesOnlyItsOwnData()
    {
        // The group holds ALTERACAO on FCadUser, so any entry disabled below is disabled because
        // the row belongs to another user, not for lack of the right.
        f->setRight(QStringLiteral("Usuário"), QStringLiteral("FCadUser"), QStringLiteral("ALTERACAO"), 1);
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();

        selectUser(screen, QStringLiteral("adm"));
        QVERIFY(!popupEntry(&screen, "mnuAlterarDados")->isEnabled());
        QVERIFY(!popupEntry(&screen, "mnuAtivar")->isEnabled());
        QVERIFY(!popupEntry(&screen, "mnuInativar")->isEnabled());
        // Triggering the disabled entries changes nothing: the dataset stays in browse and adm
        // stays active.
        popupEntry(&screen, "mnuAlterarDados")->trigger();
        QCOMPARE(screen.dataset().state(), data::Dataset::State::Browse);
        popupEntry(&screen, "mnuInativar")->trigger();
        QCOMPARE(userValue(*f, QStringLiteral("adm"), QStringLiteral("STATUS")), QStringLiteral("Ativo"));

        // On one's own row the change entry is enabled, and it opens the row with the group box
        // locked on Usuário.
        selectUser(screen, QStringLiteral("caixa"));
        QVERIFY(popupEntry(&screen, "mnuAlterarDados")->isEnabled());
        popupEntry(&screen, "mnuAlterarDados")->trigger();
        auto* groups = screen.findChild<QComboBox*>(QStringLiteral("cbTipo"));
        QCOMPARE(groups->currentText(), QStringLiteral("Usuário"));
        QVERIFY(!groups->isEnabled());
        // Even a group put into the box by other means is not stored.
        groups->setCurrentIndex(groups->findText(QStringLiteral("Administrador")));
        fill(&screen, "edLogin", QStringLiteral("caixa2"));
        fill(&screen, "edSenha", QStringLiteral("nova"));
        fill(&screen, "edConfSenha", QStringLiteral("nova"));
        click(&screen, "btSalvar");

        // The row is found by its new login, so the login change was stored while the group kept
        // its value.
        QCOMPARE(userValue(*f, QStringLiteral("caixa2"), QStringLiteral("TPUSER")), QStringLiteral("Usuário"));
        // The session follows the new login of one's own row, and the new password checks for it.
        QCOMPARE(f->session.login(), QStringLiteral("caixa2"));
        QCOMPARE(f->logins.check(QStringLiteral("caixa2"), QStringLiteral("nova")).kind, users::LoginMatch::Kind::User);
    }

    // Inserting does not let a user of the group "Usuário" create an administrator.
    void userGroupInsertsOnlyOrdinaryUsers()
    {
        f->setRight(QStringLiteral("Usuário"), QStringLiteral("FCadUser"), QStringLiteral("INSERCAO"), 1);
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();
        // Inserting as a Usuário locks the group box on Usuário, yet the save below asks for
        // Administrador.
        click(&screen, "btInserir");
        auto* groups = screen.findChild<QComboBox*>(QStringLiteral("cbTipo"));
        QVERIFY(!groups->isEnabled());
        QCOMPARE(groups->currentText(), QStringLiteral("Usuário"));
        saveUser(screen, QStringLiteral("NOVO CHEFE"), QStringLiteral("chefe"), QStringLiteral("Administrador"),
                 QStringLiteral("segredo"));
        // The new row is stored in Usuário despite that request.
        QCOMPARE(userValue(*f, QStringLiteral("chefe"), QStringLiteral("TPUSER")), QStringLiteral("Usuário"));
    }

    // The server failing while a box is checked or the row is saved shows the
    // database's text; nothing escapes into the event loop, nothing is stored.
    void databaseFailureWhileCheckingABox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("leaving the login") << "edLogin";
        QTest::newRow("leaving the name") << "edNome";
        QTest::newRow("saving") << "btSalvar";
    }
    void databaseFailureWhileCheckingABox()
    {
        QFETCH(QString, box);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();
        click(&screen, "btInserir");
        // For the save row all boxes are filled first with no failure armed, so their leave checks
        // pass and only the save meets the failure.
        if (box == QLatin1String("btSalvar")) {
            fill(&screen, "edNome", QStringLiteral("FULANO"));
            fill(&screen, "edLogin", QStringLiteral("fulano"));
            auto* groups = screen.findChild<QComboBox*>(QStringLiteral("cbTipo"));
            groups->setCurrentIndex(groups->findText(QStringLiteral("Usuário")));
            fill(&screen, "edSenha", QStringLiteral("x"));
            fill(&screen, "edConfSenha", QStringLiteral("x"));
        }
        // Messages from the earlier steps are cleared, so exactly one message counts: the one
        // caused by the failure.
        f->messages.clear();
        // The failure is armed around this one action only and disarmed before the checks, so the
        // reads below reach the database normally.
        data::FaultInjection::failExecution(1);
        if (box == QLatin1String("btSalvar"))
            click(&screen, "btSalvar");
        else
            fill(&screen, box.toLatin1().constData(), QStringLiteral("fulano"));
        data::FaultInjection::disarm();
        QCOMPARE(f->messages.shown().size(), 1);
        QCOMPARE(f->messages.shown().first().caption, QStringLiteral("Erro"));
        // The caption is Erro and the text begins with the injected failure's own text.
        QVERIFY(f->messages.shown().first().text.startsWith(QStringLiteral("Falha simulada")));
        // No row for the new login was stored.
        QVERIFY(userValue(*f, QStringLiteral("fulano"), QStringLiteral("LOGIN")).isEmpty());
    }

    void administratorSwitchesUsersOnAndOff_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("disabledEntry");
        QTest::addColumn<QString>("statusAfter");
        // Only the entry that changes the current status is enabled, and triggering it stores the
        // other status.
        QTest::newRow("active user") << "Ativo"
                                     << "mnuInativar"
                                     << "mnuAtivar"
                                     << "Inativo";
        QTest::newRow("inactive user") << "Inativo"
                                       << "mnuAtivar"
                                       << "mnuInativar"
                                       << "Ativo";
    }
    void administratorSwitchesUsersOnAndOff()
    {
        QFETCH(QString, status);
        QFETCH(QString, entry);
        QFETCH(QString, disabledEntry);
        QFETCH(QString, statusAfter);
        // The user is added before the screen opens, so the screen's dataset holds the row with
        // this status.
        f->addUser(QStringLiteral("joao"), QStringLiteral("Usuário"), QStringLiteral("x1"), status);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        UsersScreen opened(*f);
        TFCadUser& screen = opened.screen;
        screen.show();
        selectUser(screen, QStringLiteral("joao"));
        QVERIFY(!popupEntry(&screen, disabledEntry.toLatin1().constData())->isEnabled());
        QVERIFY(popupEntry(&screen, entry.toLatin1().constData())->isEnabled());
        popupEntry(&screen, entry.toLatin1().constData())->trigger();
        QCOMPARE(userValue(*f, QStringLiteral("joao"), QStringLiteral("STATUS")), statusAfter);
    }

    // Two rules with the same description: the one clicked changes.
    void accessRuleFlipsTheClickedRowOnly()
    {
        auto& db = f->server.connection();
        // A rule for Estoquista on FCadCliente is added and then given the same description as the
        // Usuário rule for that module, so the tree shows two top-level rows with the same text.
        f->setRight(QStringLiteral("Estoquista"), QStringLiteral("FCadCliente"), QStringLiteral("EXCLUSAO"), 0);
        db.execute(QStringLiteral("update CAU set DESCRMODULO = 'Cadastro de Clientes' where NMGRUPO = 'Estoquista'"));
        // Both keys are read before the screen opens, so the checks below go by key and not by
        // description.
        const QVariant theirs = db.queryValue(QStringLiteral("select NRCAD from CAU where NMGRUPO = 'Estoquista'"));
        const QVariant ours =
            db.queryValue(QStringLiteral("select NRCAD from CAU where NMGRUPO = 'Usuário' and MODULO = 'FCadCliente'"));
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));

        users::TFCAU screen(f->services.screenServices(), f->server.dataset(QStringLiteral("CAU")));
        QTreeWidgetItem* clicked = nullptr;
        for (int i = 0; i < screen.tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* rule = screen.tree()->topLevelItem(i);
            if (rule->text(0) == QLatin1String("Cadastro de Clientes"))
                clicked = rule; // the last one: the rule added above
        }
        QVERIFY(clicked);
        // Each rule has four rights as children, and the fourth is the deletion right.
        QCOMPARE(clicked->childCount(), 4);
        QTreeWidgetItem* deletion = clicked->child(3);
        QCOMPARE(deletion->text(0), QStringLiteral("Exclusão"));
        // Flipping turns the stored value of that right on the rule behind the clicked row:
        // Estoquista's EXCLUSAO goes from 0 to 1, and the Usuário rule keeps its 0.
        screen.flip(deletion);

        auto deletionOf = [&db](const QVariant& key) {
            return db.queryValue(QStringLiteral("select EXCLUSAO from CAU where NRCAD = ?"), {key}).toInt();
        };
        QCOMPARE(deletionOf(theirs), 1);
        QCOMPARE(deletionOf(ours), 0);
        // The item shows the new value under RightValueRole.
        QCOMPARE(deletion->data(0, users::TFCAU::RightValueRole).toInt(), 1);
        // A second flip turns the value back to 0, so each flip toggles it.
        screen.flip(deletion);
        QCOMPARE(deletionOf(theirs), 0);
    }

    // Two administrators with the screen open: each double click changes the
    // one right clicked as stored now, never writing back what the other
    // screen showed when it opened.
    void accessRulesOnTwoScreensKeepBothChanges()
    {
        auto& db = f->server.connection();
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        users::TFCAU first(f->services.screenServices(), f->server.dataset(QStringLiteral("CAU")));
        users::TFCAU second(f->services.screenServices(), f->server.dataset(QStringLiteral("CAU")));
        // The key of the first rule, kept under Qt::UserRole on its top-level item.
        const QVariant rule = first.tree()->topLevelItem(0)->data(0, Qt::UserRole);
        auto stored = [&](const char* column) {
            return db
                .queryValue(QStringLiteral("select %1 from CAU where NRCAD = ?").arg(QLatin1String(column)), {rule})
                .toInt();
        };
        // The values stored before any flip, for comparison with each flip.
        const int insertion = stored("INSERCAO");
        const int deletion = stored("EXCLUSAO");

        first.flip(first.tree()->topLevelItem(0)->child(1));   // Inclusão
        second.flip(second.tree()->topLevelItem(0)->child(3)); // Exclusão, on the screen opened before
        // Both flips landed: each right was turned from its stored value, and neither screen wrote
        // back the other right.
        QCOMPARE(stored("INSERCAO"), 1 - insertion);
        QCOMPARE(stored("EXCLUSAO"), 1 - deletion);

        // The same right from the stale screen: turned again from what is stored, and shown so.
        QTreeWidgetItem* staleInsertion = second.tree()->topLevelItem(0)->child(1);
        second.flip(staleInsertion);
        QCOMPARE(stored("INSERCAO"), insertion);
        // The stale item now shows the stored value, not the one its screen opened with.
        QCOMPARE(staleInsertion->data(0, users::TFCAU::RightValueRole).toInt(), insertion);
    }

    void accessRulesChangeOnlyByAdministrators()
    {
        // A user of the group Usuário can open the rules screen, but any flip is refused with the
        // access-denied message.
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        users::TFCAU screen(f->services.screenServices(), f->server.dataset(QStringLiteral("CAU")));
        QTreeWidgetItem* access = screen.tree()->topLevelItem(0)->child(0);
        const int before = access->data(0, users::TFCAU::RightValueRole).toInt();
        screen.flip(access);
        QCOMPARE(f->shownTexts(), QStringList{AccessDenied});
        // The rule with the lowest NRCAD is read, taken here to be the first tree row, and its
        // ACESSO is unchanged.
        QCOMPARE(
            f->server.connection().queryValue(QStringLiteral("select ACESSO from CAU order by NRCAD rows 1")).toInt(),
            before);
    }

    void accessRuleSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        // The search matches part of a description regardless of case and makes that rule the
        // current item.
        QTest::newRow("part of a description") << "fornecedor"
                                               << "Cadastro de Fornecedores";
        QTest::newRow("nothing matches") << "inexistente"
                                         << "";
    }
    void accessRuleSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        users::TFCAU screen(f->services.screenServices(), f->server.dataset(QStringLiteral("CAU")));
        screen.findChild<QLineEdit*>(QStringLiteral("edLocalizar"))->setText(text);
        click(&screen, "btLocalizar");
        if (found.isEmpty()) {
            // When nothing matches, an error message is shown.
            QCOMPARE(f->shownTexts(), QStringList{QStringLiteral("Módulo não localizado!")});
            QCOMPARE(f->messages.shown().first().caption, QStringLiteral("Erro"));
        } else {
            QVERIFY(f->messages.shown().isEmpty());
            QCOMPARE(screen.tree()->currentItem()->text(0), found);
        }
    }

    void authorisation_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("registryOpened");
        QTest::addColumn<bool>("closes");
        // A correct administrator login opens the registry and closes the screen. A wrong password
        // or a non-administrator keeps the screen open for another try. An inactive administrator
        // is refused and the screen closes.
        QTest::newRow("administrator") << "adm"
                                       << "segredo"
                                       << "" << true << true;
        QTest::newRow("wrong password") << "adm"
                                        << "errada"
                                        << "Usuário e/ou senha inválido!" << false << false;
        QTest::newRow("not an administrator") << "caixa"
                                              << "caixa1"
                                              << "Este usuário não possui perfil administrador." << false << false;
        QTest::newRow("inactive administrator") << "chefe"
                                                << "chefe1"
                                                << "Usuário inativo no sistema!" << false << true;
    }
    void authorisation()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, registryOpened);
        QFETCH(bool, closes);
        // An inactive administrator with a known password, for the inactive row.
        f->addUser(QStringLiteral("chefe"), QStringLiteral("Administrador"), QStringLiteral("chefe1"),
                   QStringLiteral("Inativo"));
        // The session belongs to caixa in Usuário from start to end, and the authorisation must
        // not leave it changed.
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        QString userWhileOpen;
        // Opening TFCadCliente records the session's login and group at that moment, which shows
        // under whose name the registry ran.
        f->screens.add(QStringLiteral("TFCadCliente"), [&](const forms::ScreenRequest&) {
            userWhileOpen = f->session.login() + QLatin1Char('/') + f->session.userGroup();
        });

        users::TFLoginAutoriz screen(f->services.loginServices(), f->screens);
        screen.show();
        fill(&screen, "edUsuario", login);
        fill(&screen, "edSenha", password);
        click(&screen, "btAutorizar");

        QCOMPARE(f->shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The registry ran with the session switched to adm in Administrador.
        QCOMPARE(userWhileOpen, registryOpened ? QStringLiteral("adm/Administrador") : QString());
        QCOMPARE(screen.isVisible(), !closes);
        // Afterwards the session is back to caixa in Usuário, whatever the outcome.
        QCOMPARE(f->session.login(), QStringLiteral("caixa"));
        QCOMPARE(f->session.userGroup(), QStringLiteral("Usuário"));
    }

    // Every wrong password makes the screen wait before it takes the next one.
    void authorisationWaitsAfterAFailure()
    {
        // The 200 ms argument is the base wait, and delayAfter grows with the number of failures:
        // 200 ms after one failure and 600 ms after three.
        users::TFLoginAutoriz screen(f->services.loginServices(), f->screens, nullptr, std::chrono::milliseconds(200));
        QCOMPARE(screen.delayAfter(1), std::chrono::milliseconds(200));
        QCOMPARE(screen.delayAfter(3), std::chrono::milliseconds(600));
        screen.show();
        fill(&screen, "edUsuario", QStringLiteral("adm"));
        fill(&screen, "edSenha", QStringLiteral("errada"));
        click(&screen, "btAutorizar");
        auto* authorise = screen.findChild<QPushButton*>(QStringLiteral("btAutorizar"));
        // After a wrong password the button is disabled for the length of the wait.
        QVERIFY(!authorise->isEnabled());

        fill(&screen, "edSenha", QStringLiteral("segredo"));
        // A mouse click on a disabled button is ignored, so clicked is emitted directly to reach
        // the screen's handler during the wait. The handler takes no attempt: it shows no second
        // message and the screen stays open even with the right password.
        QMetaObject::invokeMethod(authorise, "clicked", Q_ARG(bool, false));
        QCOMPARE(f->messages.shown().size(), 1);
        QVERIFY(screen.isVisible());
        // The button comes back once the wait for one failure has passed, well inside two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(authorise->isEnabled(), 2000);
    }
};

// The screens are widgets, so the test needs a full GUI application.
QTEST_MAIN(TstUsers)
#include "tst_users.moc"
