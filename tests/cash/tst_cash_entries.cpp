// Cash entries recorded by hand into the current shift, without any screen:
// what is refused and why, the stamp a new entry gets and keeps when it is
// changed, the balance of the shift, and no entry into a closed shift.
#include "open_shift_shop.h"

#include "cash/cash_entries.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"

#include <QTest>

using namespace closing_test;
using cash::CashEntry;
using cash::CashEntryField;
using core::Money;

// Registering these types lets addColumn and QFETCH carry them as test data.
Q_DECLARE_METATYPE(cash::CashEntryField)
Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)

namespace {

// A fixed clock for entries made through Cashier. The stored stamp shows 10:11:12, without the
// half second.
const QDateTime Now(QDate(2024, 5, 14), QTime(10, 11, 12, 500));

struct Cashier {
    // Every Cashier signs in as "ana" on the shop's own server connection.
    explicit Cashier(data::Connection& server) : terminal(server, QStringLiteral("ana")) {}
    cash::CashEntries entries()
    {
        // A new CashEntries is made on each call, sharing the terminal's session, rights and
        // status and the fixed clock.
        return {terminal.server, terminal.session, terminal.rights, terminal.status, [] { return Now; }};
    }
    // The refusal's text, or empty when it went through.
    QString attempt(const std::function<void(cash::CashEntries&)>& step)
    {
        // Only OperationError and DbError become refusal text; any other exception escapes and
        // fails the test.
        cash::CashEntries e = entries();
        try {
            step(e);
        } catch (const platform::OperationError& error) {
            return error.text();
        } catch (const data::DbError& error) {
            return error.text();
        }
        return {};
    }
    Terminal terminal;
};

// The value goes through money(), so it must be a valid pt-BR amount.
CashEntry entry(const QString& kind, const char* value, const QString& history)
{
    CashEntry e;
    e.kind = kind;
    e.amount = money(value);
    e.history = history;
    return e;
}

QStringList entryRow(Shop& shop, qint64 code)
{
    // Columns come in the fixed order that the tests' expected lists follow; an absent code gives
    // an empty list.
    data::Statement st(shop.checker().readTransaction(),
                       QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, DTCAD, HRCAD, USUARIO, "
                                      "NRAFCAIXA, NM_CADCAIXAS from CAIXA where CODLANC = ?"));
    st.bindAll({code});
    st.execute();
    QStringList row;
    if (st.next())
        for (int i = 0; i < st.columnCount(); ++i)
            row << Shop::columnText(st.value(i));
    return row;
}

} // namespace

class TstCashEntries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedEntries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("history");
        QTest::addColumn<CashEntryField>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("no kind") << QString() << "0,00" << QString() << CashEntryField::Kind
                                 << "Informe o tipo de lançamento!";
        // An unknown kind gets the same text as a missing one, "0,004" counts as zero, and a
        // history of only spaces counts as blank.
        QTest::newRow("unknown kind") << "Transferência"
                                      << "5,00"
                                      << "X" << CashEntryField::Kind << "Informe o tipo de lançamento!";
        QTest::newRow("zero amount") << "Saída"
                                     << "0,00"
                                     << "X" << CashEntryField::Amount << "Informe o valor do lançamento!";
        QTest::newRow("amount rounding to zero") << "Entrada"
                                                 << "0,004"
                                                 << "X" << CashEntryField::Amount << "Informe o valor do lançamento!";
        QTest::newRow("blank history") << "Entrada"
                                       << "5,00"
                                       << "   " << CashEntryField::History
                                       << "Informe o motivo/descrição do lançamento!";
    }
    void refusedEntries()
    {
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(QString, history);
        QFETCH(CashEntryField, field);
        QFETCH(QString, text);
        const CashEntry e = entry(kind, amount.toUtf8().constData(), history);
        // The same entry is first judged by the standalone check and then refused by record() with
        // the same text.
        const auto problem = cash::cashEntryProblem(e);
        QVERIFY(problem.has_value());
        QCOMPARE(problem->field, field);
        QCOMPARE(problem->text, text);

        Shop shop;
        Cashier cashier(shop.server);
        QCOMPARE(cashier.attempt([&](cash::CashEntries& c) { c.record(e); }), text);
        // The only CAIXA row is the Shop's opening entry, so the refusal wrote nothing.
        QCOMPARE(shop.count(QStringLiteral("select count(*) from CAIXA")), 1);
    }

    void recordStampsTheEntryAndChangeKeepsTheStamp()
    {
        Shop shop;
        Cashier cashier(shop.server);
        // The history is stored trimmed, and a Saída with a negative amount is kept as given,
        // "-12,50".
        CashEntry e = entry(QStringLiteral("Saída"), "-12,50", QStringLiteral("  Conta de Energia "));
        e.documentKind = QStringLiteral("Boleto Bancário");
        e.documentNumber = QStringLiteral("778");
        e.code = cashier.entries().record(e);
        // The stamp holds the fixed clock, the cashier's login, shift 7 and the register name,
        // while OBS stays null.
        QCOMPARE(entryRow(shop, e.code), (QStringList{"Saída", "-12,50", "Conta de Energia", "Boleto Bancário", "778",
                                                      "null", "14/05/2024", "10:11:12", "ana", "7", "CAIXA 01"}));

        // Changed on another terminal by another user the next day.
        data::Connection other(data::Role::Server);
        other.open(shop.file.params());
        Terminal clerk(other, QStringLiteral("joao"));
        // This uses a second connection, another user, and a clock one day later.
        cash::CashEntries elsewhere(other, clerk.session, clerk.rights, clerk.status, [] { return Now.addDays(1); });
        e.kind = QStringLiteral("Entrada");
        e.amount = money("30,00");
        e.documentKind.clear();
        e.remarks = QStringLiteral("troco");
        elsewhere.change(e);
        // Kind, amount and remarks follow e, and the cleared document kind becomes null. Date,
        // time, user, shift and register keep the first stamp.
        QCOMPARE(entryRow(shop, e.code), (QStringList{"Entrada", "30,00", "Conta de Energia", "null", "778", "troco",
                                                      "14/05/2024", "10:11:12", "ana", "7", "CAIXA 01"}));
    }

    void rightsAreCheckedWhereTheEntryIsWritten_data()
    {
        QTest::addColumn<platform::RightKind>("refused");
        QTest::newRow("insert") << platform::RightKind::Insert;
        QTest::newRow("change") << platform::RightKind::Change;
        QTest::newRow("delete") << platform::RightKind::Delete;
    }
    void rightsAreCheckedWhereTheEntryIsWritten()
    {
        QFETCH(platform::RightKind, refused);
        Shop shop;
        Cashier cashier(shop.server);
        // The only row is the opening entry, so this reads its key.
        const qint64 code = shop.count(QStringLiteral("select CODLANC from CAIXA"));
        cashier.terminal.rights.refuse(refused);
        CashEntry e = entry(QStringLiteral("Entrada"), "1,00", QStringLiteral("X"));
        const auto act = [&](cash::CashEntries& c) {
            if (refused == platform::RightKind::Insert)
                c.record(e);
            else if (refused == platform::RightKind::Change)
                c.change((e.code = code, e));
            else
                c.remove(code);
        };
        QCOMPARE(cashier.attempt(act), platform::accessDeniedText());
        // Whichever operation was tried, the last right asked for names FCadLancCaixa.
        QCOMPARE(cashier.terminal.rights.asked().last().second, QStringLiteral("FCadLancCaixa"));
        // The opening entry keeps its kind and amount, and no row was added.
        QCOMPARE(entryRow(shop, code).first(), QStringLiteral("Entrada"));
        QCOMPARE(entryRow(shop, code).at(1), QStringLiteral("100,00"));
        QCOMPARE(shop.count(QStringLiteral("select count(*) from CAIXA")), 1);
    }

    void balanceOfTheShift()
    {
        Shop shop("100,00");
        Cashier cashier(shop.server);
        // Each call builds a new CashEntries, so every balance is read afresh from the database.
        const auto balance = [&] { return cashier.entries().balance(); };
        QCOMPARE(balance().opening, money("100,00"));
        // The opening entry counts as the opening balance, not among the entries.
        QCOMPARE(balance().entries, Money());
        QCOMPARE(balance().current(), money("100,00"));

        cash::CashEntries entries = cashier.entries();
        entries.record(entry(QStringLiteral("Entrada"), "50,00", QStringLiteral("VENDA A VISTA")));
        entries.record(entry(QStringLiteral("Entrada"), "-5,00", QStringLiteral("ESTORNO")));
        entries.record(entry(QStringLiteral("Saída"), "30,00", QStringLiteral("PAGAMENTO DE CONTA")));
        shop.entry(QStringLiteral("Entrada"), "999,00", QStringLiteral("VENDA A VISTA"), OtherShift);
        // Entries sum to 50 - 5 = 45 and exits to 30, so current is 100 + 45 - 30 = 115. The 999
        // entry belongs to OtherShift and is left out.
        QCOMPARE(balance().entries, money("45,00"));
        QCOMPARE(balance().exits, money("30,00"));
        QCOMPARE(balance().current(), money("115,00"));

        // Deleting the opening entry leaves the opening balance at 0.
        entries.remove(shop.count(QStringLiteral("select CODLANC from CAIXA where DESCRLANC = 'SALDO INICIAL'")));
        QCOMPARE(balance().opening, Money());
        // With the opening gone, current is 0 + 45 - 30 = 15.
        QCOMPARE(balance().current(), money("15,00"));
    }

    void recordFailingAtAnyStepWritesNothingOrTheEntry_data()
    {
        using Error = data::FaultInjection::Error;
        QTest::addColumn<data::Step>("step");
        QTest::addColumn<Error>("error");
        QTest::addColumn<bool>("afterStep");
        // afterStep true makes the fault strike once the step has already taken effect.
        QTest::newRow("execute, lost connection") << data::Step::Execute << Error::ConnectionLost << false;
        QTest::newRow("execute, lock conflict") << data::Step::Execute << Error::LockConflict << false;
        QTest::newRow("commit, lost connection") << data::Step::Commit << Error::ConnectionLost << false;
        QTest::newRow("commit, lost connection after it") << data::Step::Commit << Error::ConnectionLost << true;
    }
    void recordFailingAtAnyStepWritesNothingOrTheEntry()
    {
        using data::FaultInjection;
        QFETCH(data::Step, step);
        QFETCH(data::FaultInjection::Error, error);
        QFETCH(bool, afterStep);
        const CashEntry e = entry(QStringLiteral("Entrada"), "7,00", QStringLiteral("SUPRIMENTO"));
        int steps = 0;
        {
            Shop shop;
            Cashier cashier(shop.server);
            FaultInjection::resetCounts();
            // A clean run counts how often the step occurs, so that each occurrence can be failed
            // in turn below.
            cashier.entries().record(e);
            steps = FaultInjection::count(data::Role::Server, step);
        }
        QVERIFY(steps > 0);
        for (int n = 1; n <= steps; ++n) {
            const QByteArray where = "failed at step " + QByteArray::number(n);
            // A new shop is built for each n, so rows from earlier runs cannot affect the count.
            Shop shop;
            Cashier cashier(shop.server);
            FaultInjection::fail(
                {.role = data::Role::Server, .step = step, .occurrence = n, .error = error, .afterStep = afterStep});
            const QString refusal = cashier.attempt([&](cash::CashEntries& c) { c.record(e); });
            QVERIFY2(FaultInjection::fired(), where);
            FaultInjection::disarm();
            const int written = shop.count(QStringLiteral("select count(*) from CAIXA where DESCRLANC = 'SUPRIMENTO'"));
            // The entry must exist when record() gave no refusal or when the fault came after the
            // step took effect, and must be absent otherwise. The opening entry makes the total
            // one more.
            QVERIFY2(written == (refusal.isEmpty() || afterStep ? 1 : 0), where + " " + refusal.toUtf8());
            QVERIFY2(shop.count(QStringLiteral("select count(*) from CAIXA")) == 1 + written, where);
        }
    }

    void noEntryIntoAShiftClosedElsewhere()
    {
        Shop shop;
        Cashier cashier(shop.server);
        // Another terminal closes the shift; this one still shows it open.
        data::Connection other(data::Role::Server);
        other.open(shop.file.params());
        // Deleting the AFCAIXA_TMP row closes shift 7 in the database, while the terminal's cached
        // status still shows it open.
        other.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        QVERIFY(cashier.terminal.status.shiftOpen());

        const QString refusal = cashier.attempt(
            [](cash::CashEntries& c) { c.record(entry(QStringLiteral("Entrada"), "1,00", QStringLiteral("X"))); });
        // The refused attempt itself updates the terminal's status to closed, and no row is
        // written.
        QVERIFY2(refusal.startsWith(QStringLiteral("O turno 7 deste caixa já foi fechado!")), qPrintable(refusal));
        QVERIFY(!cashier.terminal.status.shiftOpen());
        QCOMPARE(shop.count(QStringLiteral("select count(*) from CAIXA")), 1);
        // With the state read again the usual refusal of a closed cash register follows.
        QCOMPARE(cashier.attempt([](cash::CashEntries& c) {
            c.record(entry(QStringLiteral("Entrada"), "1,00", QStringLiteral("X")));
        }),
                 QStringLiteral("É necessário fazer a abertura do caixa antes de efetuar qualquer operação!"));
    }
};

QTEST_GUILESS_MAIN(TstCashEntries)
#include "tst_cash_entries.moc"
