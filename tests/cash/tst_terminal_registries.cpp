// The cash-register and terminal registries and this terminal's settings,
// over a real server database and without any screen.
#include "cash/cash_register_registry.h"
#include "cash/cash_register_status.h"
#include "cash/terminal_registry.h"
#include "cash/terminal_settings.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/state_conflict.h"
#include "data/write_error_message.h"
#include "platform/access_rights.h"
#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"
#include "users/user_groups.h"

#include <QTest>

#include <functional>

using platform::RightKind;

namespace {

// Fixed clock for TerminalRegistry; the stamp check below reads its time back.
const QDateTime Now(QDate(2024, 5, 14), QTime(9, 5, 7));

// The text of what an action was refused with; empty when it went through.
QString refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::OperationError& e) {
        return e.text();
    } catch (const data::DbError& e) {
        // A DbError is shown as a post on the server would show it, naming NRMAQ when UNQ1_NRMAQ
        // was violated and CADCAIXAS otherwise.
        const auto shown = data::writeErrorMessage(
            e, data::WriteOperation::Post, data::Role::Server,
            e.constraintName() == QLatin1String("UNQ1_NRMAQ") ? QStringLiteral("NRMAQ") : QStringLiteral("CADCAIXAS"));
        // With no mapped message for the error, the raw database text is used.
        return shown ? shown->text : e.text();
    }
    return {};
}

struct Shop {
    Shop()
    {
        server.open(file.params());
        session.setLogin(QStringLiteral("adm"));
        // Administrator group, so terminal operations are allowed unless a test switches the
        // group.
        session.setUserGroup(users::Administrator);
    }

    QString registerName(qint64 code)
    {
        // The name stored for a register code; an invalid QVariant gives an empty string.
        return server.queryValue(QStringLiteral("select NM_CAIXA from CADCAIXAS where NRCAD = ?"), {code}).toString();
    }

    ScratchDatabase file{ScratchDatabase::Schema::Server};
    data::Connection server{data::Role::Server};
    platform::Session session;
    platform::testing::ScriptedRights rights;
};

} // namespace

class TstTerminalRegistries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void registeringCashRegisters()
    {
        Shop shop;
        cash::CashRegisterRegistry registry(shop.server, shop.rights);
        // Surrounding spaces are trimmed before storing.
        const qint64 code = registry.add(QStringLiteral(" CAIXA 01 "));
        QCOMPARE(shop.registerName(code), QStringLiteral("CAIXA 01"));
        // Only spaces counts as no name at all.
        QCOMPARE(refusalOf([&] { registry.add(QStringLiteral("   ")); }),
                 QStringLiteral("Identificação do Caixa não informada!"));
        // The trimmed duplicate of an existing name is refused.
        QCOMPARE(refusalOf([&] { registry.add(QStringLiteral("CAIXA 01")); }),
                 QStringLiteral("Caixa já cadastrado!!!"));
        QCOMPARE(refusalOf([&] { registry.rename(code, QString()); }),
                 QStringLiteral("Identificação do Caixa não informada!"));
        // None of the refused calls added a row.
        QCOMPARE(shop.server.queryValue(QStringLiteral("select count(*) from CADCAIXAS")).toInt(), 1);

        shop.rights.refuse(RightKind::Insert);
        QCOMPARE(refusalOf([&] { registry.add(QStringLiteral("CAIXA 02")); }), platform::accessDeniedText());
        // The refusal came from asking Insert on FCadCaixas.
        QCOMPARE(shop.rights.asked().constLast(), qMakePair(RightKind::Insert, QStringLiteral("FCadCaixas")));
        shop.rights.refuse(RightKind::Change);
        // A refused Change leaves the stored name as it was.
        QCOMPARE(refusalOf([&] { registry.rename(code, QStringLiteral("CAIXA 02")); }), platform::accessDeniedText());
        QCOMPARE(shop.registerName(code), QStringLiteral("CAIXA 01"));
    }

    // A rename would orphan every shift and cash entry carrying the old name.
    void renameRefusedWhileTheNameIsInUse_data()
    {
        // Each statement stores "CAIXA 01" in one table; an empty use stores nothing.
        QTest::addColumn<QString>("use"); // a statement storing the name "CAIXA 01"
        QTest::addColumn<QString>("refusal");
        const QString history =
            QStringLiteral("O caixa \"CAIXA 01\" possui turnos ou lançamentos registrados com esta identificação.\r\n"
                           "A alteração os deixaria sem caixa e não foi realizada.");
        QTest::newRow("never used") << QString() << QString();
        // An open shift gets its own text with the shift's number, 12.
        QTest::newRow("open shift") << "insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (12, 'CAIXA 01')"
                                    << "O caixa \"CAIXA 01\" está aberto (Turno: 12).\r\n"
                                       "Não é possível alterar a identificação de um caixa aberto.";
        QTest::newRow("closed shift") << "insert into AFCAIXA (COD_AFCAIXA, NM_CAIXA) values (3, 'CAIXA 01')"
                                      << history;
        QTest::newRow("last closing") << "insert into AFCAIXA_ULT (COD_AFCAIXA, NM_CAIXA) values (3, 'CAIXA 01')"
                                      << history;
        QTest::newRow("cash entry") << "insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, HRCAD, USUARIO, "
                                       "NRAFCAIXA, NM_CADCAIXAS) values (1, 'Entrada', 5, 'X', current_date, "
                                       "current_time, 'adm', 3, 'CAIXA 01')"
                                    << history;
        // A shift of another register does not block renaming CAIXA 01.
        QTest::newRow("another register's shift")
            << "insert into AFCAIXA (COD_AFCAIXA, NM_CAIXA) values (3, 'CAIXA 9')" << QString();
    }
    void renameRefusedWhileTheNameIsInUse()
    {
        QFETCH(QString, use);
        QFETCH(QString, refusal);
        Shop shop;
        cash::CashRegisterRegistry registry(shop.server, shop.rights);
        const qint64 code = registry.add(QStringLiteral("CAIXA 01"));
        if (!use.isEmpty())
            shop.server.execute(use);
        // The same name again is no change.
        QCOMPARE(refusalOf([&] { registry.rename(code, QStringLiteral("CAIXA 01")); }), QString());
        QCOMPARE(refusalOf([&] { registry.rename(code, QStringLiteral("FRENTE")); }), refusal);
        // The name changes only when no refusal was expected.
        QCOMPARE(shop.registerName(code), refusal.isEmpty() ? QStringLiteral("FRENTE") : QStringLiteral("CAIXA 01"));
    }

    void registeringTerminals_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a number") << qint64(2) << QString();
        // Zero and negative numbers share one refusal.
        QTest::newRow("zero") << qint64(0) << QStringLiteral("Informe o número do terminal!");
        QTest::newRow("negative") << qint64(-3) << QStringLiteral("Informe o número do terminal!");
        // 1 is taken, since the test always adds terminal 1 first.
        QTest::newRow("already registered") << qint64(1) << QStringLiteral("Máquina já cadastrada!!!");
    }
    void registeringTerminals()
    {
        QFETCH(qint64, number);
        QFETCH(QString, refusal);
        Shop shop;
        cash::TerminalRegistry terminals(shop.server, shop.session, [] { return Now; });
        const qint64 first = terminals.add(1);
        QCOMPARE(refusalOf([&] { terminals.add(number); }), refusal);
        // Two rows only when the second add went through.
        QCOMPARE(shop.server.queryValue(QStringLiteral("select count(*) from NRMAQ")).toInt(),
                 refusal.isEmpty() ? 2 : 1);

        const QVariant stamp = shop.server.queryValue(
            QStringLiteral("select DTCAD || ' ' || HRCAD || ' ' || USUARIO from NRMAQ where NRCAD = ?"), {first});
        // The stamp holds the fixed clock's date and time, with the time's four fractional digits
        // as the database renders it, and the login.
        QCOMPARE(stamp.toString(), QStringLiteral("2024-05-14 09:05:07.0000 adm"));
    }

    // Binding a number to this computer, taking it over from another one
    // only as the user agreed.
    void bindingTerminals()
    {
        Shop shop;
        cash::TerminalRegistry terminals(shop.server, shop.session, [] { return Now; });
        // Added as 5, then renumbered to 1, after renumbering to 0 is refused.
        const qint64 free = terminals.add(5);
        QCOMPARE(refusalOf([&] { terminals.renumber(free, 0); }), QStringLiteral("Informe o número do terminal!"));
        terminals.renumber(free, 1);
        const qint64 taken = terminals.add(2);
        // Bound to another computer by a direct update, so the registry meets it as found data.
        shop.server.execute(QStringLiteral("update NRMAQ set NMMAQ = 'BALCAO-2' where NRCAD = ?"), {taken});

        // Not bound anywhere: nothing to ask.
        QCOMPARE(terminals.boundElsewhere(free, QStringLiteral("frente-1")), std::nullopt);
        // bind returns the terminal number; the next check expects the same computer, spelled in
        // capitals, to count as this one.
        QCOMPARE(terminals.bind(free, QStringLiteral("frente-1"), std::nullopt), 1);
        // Bound to this very computer: nothing to ask.
        QCOMPARE(terminals.boundElsewhere(free, QStringLiteral("FRENTE-1")), std::nullopt);

        // Names the computer holding the number, for the question below.
        const std::optional<QString> other = terminals.boundElsewhere(taken, QStringLiteral("frente-1"));
        QCOMPARE(other, QStringLiteral("BALCAO-2"));
        // The question is built from the terminal number and that name.
        QCOMPARE(
            cash::takeOverQuestion(2, *other),
            QStringLiteral("O terminal 2 já está vinculado ao computador \"BALCAO-2\".\r\n"
                           "Dois computadores com o mesmo número de terminal geram números de venda repetidos.\r\n\r\n"
                           "Deseja vincular o terminal 2 a este computador?"));
        // Not taken over behind the user's back.
        QVERIFY_THROWS_EXCEPTION(data::StateConflict, terminals.bind(taken, QStringLiteral("frente-1"), std::nullopt));
        // Bound meanwhile by a third computer: the answer was about another one.
        shop.server.execute(QStringLiteral("update NRMAQ set NMMAQ = 'ESTOQUE' where NRCAD = ?"), {taken});
        // The third argument must name the current holder: "BALCAO-2" no longer does, so binding
        // is refused.
        QVERIFY_THROWS_EXCEPTION(data::StateConflict, terminals.bind(taken, QStringLiteral("frente-1"), other));
        // Naming the current holder binds and returns the number, 2.
        QCOMPARE(terminals.bind(taken, QStringLiteral("frente-1"), QStringLiteral("ESTOQUE")), 2);
        // The number now belongs to this computer, and the next check expects its previous number,
        // 1, to have no computer name.
        QCOMPARE(shop.server.queryValue(QStringLiteral("select NMMAQ from NRMAQ where NRCAD = ?"), {taken}).toString(),
                 QStringLiteral("frente-1"));
        // The number this computer had before is free again.
        QVERIFY(!shop.server.queryValue(QStringLiteral("select NMMAQ from NRMAQ where NRCAD = ?"), {free}).isValid());

        // A computer name longer than the column keeps its start.
        const QString longName = QStringLiteral("caixa-da-loja-principal.local");
        const qint64 third = terminals.add(3);
        // The name is longer than the column; boundElsewhere with the full name must still find
        // this computer, not another.
        terminals.bind(third, longName, std::nullopt);
        QCOMPARE(terminals.boundElsewhere(third, longName), std::nullopt);
    }

    // The terminal numbers start every sale number: only the administrative
    // groups register, renumber or bind them.
    void aCashierChangesNoTerminal()
    {
        Shop shop;
        // Created while the session is still an administrator's.
        const qint64 code = cash::TerminalRegistry(shop.server, shop.session, [] { return Now; }).add(1);
        shop.session.setLogin(QStringLiteral("caixa"));
        shop.session.setUserGroup(users::User);
        // A new registry under the cashier's session.
        cash::TerminalRegistry terminals(shop.server, shop.session, [] { return Now; });
        QCOMPARE(refusalOf([&] { terminals.add(2); }), platform::accessDeniedText());
        QCOMPARE(refusalOf([&] { terminals.renumber(code, 7); }), platform::accessDeniedText());
        QCOMPARE(refusalOf([&] { terminals.bind(code, QStringLiteral("frente-1"), std::nullopt); }),
                 platform::accessDeniedText());
        // Nothing changed: still number 1 with no computer; coalesce turns the null name into
        // empty text so the concatenation is not null.
        QCOMPARE(
            shop.server.queryValue(QStringLiteral("select NRMAQ || '|' || coalesce(NMMAQ, '') from NRMAQ")).toString(),
            QStringLiteral("1|"));
    }

    void definingThisTerminalsCashRegister()
    {
        Shop shop;
        QTemporaryDir dir;
        // A temporary install root, so the ini file is written into the test's own directory.
        const platform::InstallRoot root(dir.path());
        cash::CashRegisterStatus status(shop.server, shop.session);
        // Settings share the session and status, so defining a register updates both.
        cash::TerminalSettings settings(root, shop.session, status);
        shop.server.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 02')"));
        // Shift 8 of CAIXA 02 is open before the register is defined.
        shop.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (8, 'CAIXA 02')"));

        // An empty name is refused as an error, with its caption and icon, before anything
        // changes.
        try {
            settings.defineCashRegister(QString());
            QFAIL("defined without a name");
        } catch (const platform::OperationError& e) {
            QCOMPARE(e.caption(), QStringLiteral("Balcora"));
            QCOMPARE(e.icon(), platform::MessageIcon::Error);
            QCOMPARE(e.text(), QStringLiteral("Nenhum caixa selecionado."));
        }
        // The session keeps no name after the refusal.
        QCOMPARE(shop.session.cashRegisterName(), QString());

        settings.defineCashRegister(QStringLiteral("CAIXA 02"));
        QCOMPARE(shop.session.cashRegisterName(), QStringLiteral("CAIXA 02"));
        // Defining the register makes the status read its open shift.
        QCOMPARE(status.currentShift(), 8);
        settings.setMachine(4, QStringLiteral("frente-1"));
        // The machine number is kept in the session as text.
        QCOMPARE(shop.session.machineNumber(), QStringLiteral("4"));

        // Read back from disk: register name under TEXTO3/CAPTION, machine number and name under
        // MAQUINA.
        const platform::IniFile config(root.configZozIni());
        QCOMPARE(config.readString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION")), QStringLiteral("CAIXA 02"));
        QCOMPARE(config.readString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA")), QStringLiteral("4"));
        QCOMPARE(config.readString(QStringLiteral("MAQUINA"), QStringLiteral("NMMAQUINA")), QStringLiteral("frente-1"));
    }
};

// Runs with a core application only; no screen is needed.
QTEST_GUILESS_MAIN(TstTerminalRegistries)
#include "tst_terminal_registries.moc"
