// The access rules ("ChecaPermissao") read from CAU with the group of the
// session, and a registry on the register-screen cycle asking them.
#include "app/app_fixture.h"
#include "forms/register_screen.h"

#include <QPushButton>

using platform::RightKind;

namespace {

// A groups registry as the product registries declare theirs.
class GroupRegistry final : public forms::RegisterScreen {
public:
    // Builds a register screen over the GRUPO dataset under the screen name "FCadGrupo", which is
    // the module its buttons look up in the rules, with no parent widget.
    GroupRegistry(const forms::ScreenServices& services, data::DataModule& server)
        : RegisterScreen(services, server.dataset(QStringLiteral("GRUPO")), QStringLiteral("FCadGrupo"), nullptr)
    {
        setTitle(QStringLiteral("CADASTRO DE GRUPO"));
        addTextField(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo"), forms::FieldOption::Required);
    }
};

} // namespace

class TstRights : public QObject {
    Q_OBJECT

private:
    // Replaced before each data row by init and reset after it by cleanup, so no session, right or
    // queued answer carries over from one row to the next.
    std::unique_ptr<AppFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<AppFixture>(); }
    void cleanup() { f.reset(); }

    void rulesOfTheGroup_data()
    {
        // Each row logs a group in and asks for one kind of right on one module; allowed is the
        // answer expected.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("module");
        QTest::addColumn<RightKind>("kind");
        QTest::addColumn<bool>("allowed");
        // As installed, "Usuário" may open and change customers but not delete them.
        QTest::newRow("rule holds 1") << "Usuário"
                                      << "FCadCliente" << RightKind::Change << true;
        QTest::newRow("rule holds 0") << "Usuário"
                                      << "FCadCliente" << RightKind::Delete << false;
        // Insert is granted on FTroca while Delete is refused on FCadCliente, so the answer
        // depends on the column of the kind asked rather than on one flag per rule.
        QTest::newRow("each kind reads its own column") << "Usuário"
                                                        << "FTroca" << RightKind::Insert << true;
        QTest::newRow("access refused") << "Usuário"
                                        << "FCadProduto" << RightKind::Access << false;
        // A module with no rule for the group is refused, not allowed by default.
        QTest::newRow("no rule for the screen") << "Usuário"
                                                << "FTelaNova" << RightKind::Access << false;
        QTest::newRow("group without rules") << "Caixa"
                                             << "FCadCliente" << RightKind::Access << false;
        // A module name holding quotes is taken as plain text, so it matches no rule and the
        // answer stays refused.
        QTest::newRow("quote in the screen name") << "Usuário"
                                                  << "x' or '1'='1" << RightKind::Access << false;
        // Administrador is allowed even Delete on a module where Usuário is refused Access, and in
        // the next row on a module that has no rule at all.
        QTest::newRow("administrators hold every right") << "Administrador"
                                                         << "FCadProduto" << RightKind::Delete << true;
        QTest::newRow("even without a rule") << "Administrador"
                                             << "FTelaNova" << RightKind::Delete << true;
        // Programador gets Delete where Usuário is refused Access, in the same way as an
        // administrator.
        QTest::newRow("maintenance account") << "Programador"
                                             << "FCadProduto" << RightKind::Delete << true;
        // An empty group, as before anyone logs in, is refused.
        QTest::newRow("nobody logged in") << ""
                                          << "FCadCliente" << RightKind::Access << false;
    }
    void rulesOfTheGroup()
    {
        QFETCH(QString, group);
        QFETCH(QString, module);
        QFETCH(RightKind, kind);
        QFETCH(bool, allowed);
        // The login is the same in every row, so only the group of the session changes the answer.
        f->logIn(QStringLiteral("alguem"), group);
        QCOMPARE(f->rights.allowed(kind, module), allowed);
    }

    // A registry asks the rule of its own screen for each button.
    void registryButtonsAskTheRules_data()
    {
        // deleteAllowed is the EXCLUSAO value stored for the group on FCadGrupo, and asksToConfirm
        // says whether pressing delete then asks a question instead of warning.
        QTest::addColumn<int>("deleteAllowed");
        QTest::addColumn<bool>("asksToConfirm");
        QTest::newRow("EXCLUSAO 0") << 0 << false;
        QTest::newRow("EXCLUSAO 1") << 1 << true;
    }
    void registryButtonsAskTheRules()
    {
        QFETCH(int, deleteAllowed);
        QFETCH(bool, asksToConfirm);
        // One GRUPO row gives the delete button something to act on, and the count at the end
        // shows that the row survives in both data rows.
        f->server.connection().execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values "
                                                      "(next value for GRUPO, 'BEBIDAS', current_timestamp, 'adm')"));
        // The other three rights are granted, so the delete right is the only one that differs
        // between the data rows.
        for (const char* column : {"ACESSO", "INSERCAO", "ALTERACAO"})
            f->setRight(QStringLiteral("Usuário"), QStringLiteral("FCadGrupo"), QString::fromLatin1(column), 1);
        f->setRight(QStringLiteral("Usuário"), QStringLiteral("FCadGrupo"), QStringLiteral("EXCLUSAO"), deleteAllowed);
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));

        GroupRegistry registry(f->services.screenServices(), f->server);
        registry.show();
        // When the right is held, the question is answered No, so the row stays either way and the
        // only difference left is which message appeared.
        if (asksToConfirm)
            f->messages.queueAnswer(false);
        QTest::mouseClick(registry.findChild<QPushButton*>(QStringLiteral("btExcluir")), Qt::LeftButton);

        // Exactly one message appears in both cases: a refusal never goes on to ask, and a No
        // answer shows nothing further.
        QCOMPARE(f->messages.shown().size(), 1);
        const auto& shown = f->messages.shown().first();
        QCOMPARE(shown.isQuestion(), asksToConfirm);
        if (!asksToConfirm) {
            QCOMPARE(shown.caption, QStringLiteral("Balcora"));
            QCOMPARE(shown.icon, platform::MessageIcon::Warning);
            QCOMPARE(shown.text, AccessDenied);
        }
        QCOMPARE(f->server.connection().queryValue(QStringLiteral("select count(*) from GRUPO")).toInt(), 1);
    }
};

QTEST_MAIN(TstRights)
#include "tst_rights.moc"
