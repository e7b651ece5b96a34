// Opening a shift over real server and local databases, without any screen:
// the checks in their order, the shift and its opening entry written together
// or not at all, one open shift per cash register however two terminals
// race, the balance proposed from the last closing, the copy a client keeps.
#include "cash/cash_register_status.h"
#include "cash/shift_opening.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/statement.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"

#include <QTest>

#include <atomic>
#include <thread>

using cash::OpeningCheck;
using core::Money;
using data::FaultInjection;
using data::Role;
using data::Step;
using Error = data::FaultInjection::Error;

Q_DECLARE_METATYPE(cash::OpeningCheck)
Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)

namespace {

// The one cash register each Shop registers in CADCAIXAS and each Terminal's session names at
// first; tests wanting another register set the name themselves.
const QString Register = QStringLiteral("CAIXA 01");
// Fixed clock handed to every ShiftOpening; it carries 250 milliseconds, and the expectations
// below show 08:30:15, so stored opening times and shown texts keep whole seconds only.
const QDateTime Now(QDate(2024, 5, 14), QTime(8, 30, 15, 250));

// Parses Brazilian-format text such as "1.234,56" and dereferences the optional result unchecked,
// so only valid literals may be passed.
Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }

// One terminal: its session, the state of its cash register, its rights.
struct Terminal {
    // Members are built in declaration order, so session exists before status takes a reference to
    // it; moving the status field above session would hand it an unbuilt session.
    explicit Terminal(data::Connection& server, data::Connection& local)
        : server(server), local(local), status(server, session)
    {
        // These defaults make a terminal that passes every check in checksInOrder: a defined
        // register name, machine number "1" and a login.
        session.setLogin(QStringLiteral("maria"));
        session.setCashRegisterName(Register);
        session.setMachineNumber(QStringLiteral("1"));
    }

    // A fresh ShiftOpening per call over the same references, so each check or open starts from
    // current state rather than from a previous object; the lambda pins its clock to Now.
    cash::ShiftOpening opening()
    {
        return {server, local, session, rights, status, [] { return Now; }};
    }

    // The text of the refusal, or empty when the shift opened.
    QString open(Money balance)
    {
        // Both refusal kinds become text so a test compares one string: OperationError for a rule
        // the opening refuses, DbError for a database failure such as the injected faults below.
        try {
            opening().open(balance);
        } catch (const platform::OperationError& e) {
            return e.text();
        } catch (const data::DbError& e) {
            return e.text();
        }
        // Empty means the shift opened; every refusal the tests expect has non-empty text.
        return {};
    }

    // References only: a Terminal must not outlive the connections it was built over.
    data::Connection& server;
    data::Connection& local;
    platform::Session session;
    platform::testing::ScriptedRights rights;
    // Declared last, after session, which its constructor takes.
    cash::CashRegisterStatus status;
};

// A shop with the cash register "CAIXA 01", and the terminal working as it.
class Shop {
public:
    // The fields, terminal included, are built before this body runs, so the connections open only
    // here; the register gets code 1 and the name Register.
    Shop()
    {
        server.open(serverFile.params());
        local.open(localFile.params());
        server.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, ?)"), {Register});
    }

    // The shift number also serves as the day of the month of the closing date, so it must be a
    // valid day (1 to 31); for example closedShift(3, ...) closes on day 3.
    void closedShift(int number, const QString& cashRegister, const char* closingBalance)
    {
        server.execute(
            QStringLiteral("insert into AFCAIXA_ULT (COD_AFCAIXA, NM_CAIXA, DT_FECH, VL_FECH) values (?, ?, ?, ?)"),
            {number, cashRegister, QDate(2024, 5, number), QVariant::fromValue(money(closingBalance))});
    }

    // Counts through checker(), not the program's connection, so rows written by another
    // attachment or thread are seen.
    int count(const QString& sql) { return checker().queryValue(sql).toInt(); }
    int openShifts() { return count(QStringLiteral("select count(*) from AFCAIXA_TMP")); }
    int entries() { return count(QStringLiteral("select count(*) from CAIXA")); }
    // Every open shift has its opening entry, with its balance.
    bool shiftsMatchEntries()
    {
        // Joins each open shift to a CAIXA row with the same shift number, the same value and the
        // description "SALDO INICIAL"; with entries() equal to openShifts() as well, the tests pin
        // one entry per shift.
        return count(QStringLiteral("select count(*) from AFCAIXA_TMP s join CAIXA c on c.NRAFCAIXA = s.COD_AFCAIXA "
                                    "and c.VLLANC = s.VL_ABERT and c.DESCRLANC = 'SALDO INICIAL'")) == openShifts();
    }
    // Deletes only open shifts and cash entries, so the register in CADCAIXAS and any closings
    // stay for the next round.
    void clear()
    {
        server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        server.execute(QStringLiteral("delete from CAIXA"));
    }

    // The scratch files are declared before the connections and the terminal, so they exist when
    // the constructor opens them and are destroyed after everything that uses them.
    ScratchDatabase serverFile{ScratchDatabase::Schema::Server, QStringLiteral("server.fdb")};
    ScratchDatabase localFile{ScratchDatabase::Schema::Local, QStringLiteral("local.fdb")};
    data::Connection server{Role::Server};
    data::Connection local{Role::Local};
    Terminal terminal{server, local};

private:
    // Its own attachment, so no cached read of the program's connection hides a row.
    data::Connection& checker()
    {
        // Opened on the first count rather than in the constructor, after the server file is
        // already open and populated.
        if (!m_checker.isOpen())
            m_checker.open(serverFile.params());
        return m_checker;
    }
    // A third attachment to the server file, kept apart from server so counts never ride on its
    // transactions.
    data::Connection m_checker{Role::Server};
};

// Expected refusal when the register already has an open shift: Now's date and whole-second time
// joined by bare \r breaks, then the number of the shift found open.
QString alreadyOpen(int shift)
{
    return QStringLiteral("A abertura do caixa já foi realizada!\r\rData da Abertura: 14/05/2024\r"
                          "Hora da Abertura: 08:30:15\rTurno: %1")
        .arg(shift);
}

} // namespace

class TstShiftOpening : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, even one that failed before its own disarm, so a pending
    // fault cannot fire in the next test.
    void cleanup() { FaultInjection::disarm(); }

    // Each row spoils one more condition than the next, so the first failing check in order
    // decides: no registers, no register name, no machine number, shift already open, right
    // refused.
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("registers");
        QTest::addColumn<QString>("cashRegister");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<bool>("rightGranted");
        // Only NoCashRegisters and MachineNotBound come back as return values; the other refusals
        // are thrown and leave outcome at Allowed.
        QTest::addColumn<OpeningCheck>("outcome");
        QTest::addColumn<QString>("caption"); // of the refusal; empty when none
        QTest::addColumn<QString>("refusal");
        const QString none;
        // Nothing else is set up here, yet the register check alone decides, with no thrown
        // refusal.
        QTest::newRow("no cash register at all comes first")
            << false << none << none << false << false << OpeningCheck::NoCashRegisters << none << none;
        // The missing name wins even though a shift is open and the right is refused, so the name
        // check comes before both.
        QTest::newRow("none defined for this machine")
            << true << none << none << true << false << OpeningCheck::Allowed << "Balcora"
            << "Nenhum caixa definido para esta máquina!";
        // Returned rather than thrown, though the shift is open and the right refused.
        QTest::newRow("machine not bound")
            << true << Register << none << true << false << OpeningCheck::MachineNotBound << none << none;
        // Shift 40 is open and the right refused; the already-open text wins, so the right is
        // asked last.
        QTest::newRow("already open") << true << Register << "1" << true << false << OpeningCheck::Allowed << "Atenção"
                                      << alreadyOpen(40);
        QTest::newRow("right refused last") << true << Register << "1" << false << false << OpeningCheck::Allowed
                                            << "Balcora" << platform::accessDeniedText();
        QTest::newRow("allowed") << true << Register << "1" << false << true << OpeningCheck::Allowed << none << none;
    }
    void checksInOrder()
    {
        QFETCH(bool, registers);
        QFETCH(QString, cashRegister);
        QFETCH(QString, machine);
        QFETCH(bool, shiftOpen);
        QFETCH(bool, rightGranted);
        QFETCH(OpeningCheck, outcome);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        Shop shop;
        // With CADCAIXAS empty no register is defined at all.
        if (!registers)
            shop.server.execute(QStringLiteral("delete from CADCAIXAS"));
        // Inserted with a whole-second time so the text built by alreadyOpen matches what is
        // shown.
        if (shiftOpen)
            shop.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT) "
                                               "values (40, ?, ?, ?)"),
                                {Register, Now.date(), QTime(8, 30, 15)});
        Terminal& t = shop.terminal;
        t.session.setCashRegisterName(cashRegister);
        t.session.setMachineNumber(machine);
        if (!rightGranted)
            t.rights.refuse(platform::RightKind::Access);

        // Stays Allowed when check throws, which is why thrown refusals carry outcome Allowed in
        // the data.
        OpeningCheck found = OpeningCheck::Allowed;
        QString shownCaption;
        QString shown;
        try {
            found = t.opening().check();
        } catch (const platform::OperationError& e) {
            shownCaption = e.caption();
            shown = e.text();
        }
        QCOMPARE(shown, refusal);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(found, outcome);
        // The state is read again on the way: the status bar follows.
        if (machine == QLatin1String("1"))
            QCOMPARE(t.status.shiftOpen(), shiftOpen);
        // The rights may not be asked at all; when they are, the last question must concern
        // FAbertCaixa.
        if (!t.rights.asked().isEmpty())
            QCOMPARE(t.rights.asked().constLast().second, QStringLiteral("FAbertCaixa"));
        // check writes nothing: only the row the test inserted may exist.
        QCOMPARE(shop.openShifts(), shiftOpen ? 1 : 0);
    }

    void openingWritesTheShiftAndItsEntry_data()
    {
        QTest::addColumn<QString>("balance");
        // Zero is a valid opening balance; only negative ones are refused.
        QTest::addRow("nothing in the drawer") << "0,00";
        QTest::addRow("balance changed by the user") << "1.234,56";
    }
    void openingWritesTheShiftAndItsEntry()
    {
        QFETCH(QString, balance);
        Shop shop;
        // An earlier closing of 150,00 for this register must not override the balance passed to
        // open.
        shop.closedShift(3, Register, "150,00");
        Terminal& t = shop.terminal;
        // check before open, in the order a screen would call them.
        QCOMPARE(t.opening().check(), OpeningCheck::Allowed);
        const cash::OpeningOutcome outcome = t.opening().open(*core::ptbr::parseMoney(balance));
        const cash::OpenShift& shift = outcome.shift;
        // The number is assigned by the database, so only its sign is checked.
        QVERIFY(shift.number > 0);
        // In a server installation no local copy is attempted, so there is no failure text.
        QVERIFY(outcome.localCopyFailure.isEmpty());

        // Read back through the program's own connection in a read transaction.
        data::Statement row(
            shop.server.readTransaction(),
            QStringLiteral("select NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT, DT_FECH, VL_FECH "
                           "from AFCAIXA_TMP where COD_AFCAIXA = ?"));
        row.bindAll({shift.number});
        row.execute();
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), Register);
        QCOMPARE(row.value(1).toDate(), Now.date());
        // Seconds kept, milliseconds dropped: Now's 250 ms are not stored.
        QCOMPARE(row.value(2).toTime(), QTime(8, 30, 15));
        QCOMPARE(row.value(3).toString(), QStringLiteral("maria"));
        QCOMPARE(data::moneyOf(row.value(4)), *core::ptbr::parseMoney(balance));
        // Closing date and value stay null while the shift is open.
        QVERIFY(row.isNull(5) && row.isNull(6));

        // The whole CAIXA table is read; the final next() must fail, so exactly one entry exists.
        data::Statement entry(shop.server.readTransaction(),
                              QStringLiteral("select TPLANC, VLLANC, TPDOC, NRDOC, DESCRLANC, DTCAD, HRCAD, USUARIO, "
                                             "NM_CADCAIXAS, NRAFCAIXA from CAIXA"));
        entry.execute();
        QVERIFY(entry.next());
        QCOMPARE(entry.value(0).toString(), QStringLiteral("Entrada"));
        QCOMPARE(data::moneyOf(entry.value(1)), *core::ptbr::parseMoney(balance));
        QCOMPARE(entry.value(2).toString(), QStringLiteral("Abertura do Caixa"));
        // NRDOC holds the shift number as text, while NRAFCAIXA below holds it as a number.
        QCOMPARE(entry.value(3).toString(), QString::number(shift.number));
        QCOMPARE(entry.value(4).toString(), QStringLiteral("SALDO INICIAL"));
        QCOMPARE(entry.value(5).toDate(), Now.date());
        QCOMPARE(entry.value(6).toTime(), QTime(8, 30, 15));
        QCOMPARE(entry.value(7).toString(), QStringLiteral("maria"));
        QCOMPARE(entry.value(8).toString(), Register);
        QCOMPARE(entry.value(9).toLongLong(), shift.number);
        QVERIFY(!entry.next());

        // The status follows at once: the status bar and every guard see the shift.
        QCOMPARE(t.status.currentShift(), shift.number);
        // The balance argument is the input text itself, so the message must show it exactly as
        // typed, as in "0,00" and "1.234,56".
        QCOMPARE(
            cash::openingMessage(shift),
            QStringLiteral("Operação realizada com sucesso!\r\r==========DETALHES DA ABERTURA DO CAIXA==========\r\r"
                           "Turno------------------: %1\rData da Abertura-------: 14/05/2024\r"
                           "Hora da Abertura-------: 08:30:15\rSaldo Inicial--------------: R$ %2")
                .arg(shift.number)
                .arg(balance));
        // A server installation keeps no local copy.
        QVERIFY(!shop.local.queryValue(QStringLiteral("select first 1 1 from AFCAIXA_TMP")).isValid());

        // Opening again is refused with the first shift's details and creates nothing.
        QCOMPARE(t.open(Money()), alreadyOpen(shift.number));
        // The second attempt, with a zero balance, is refused before writing: still one shift and
        // one entry.
        QCOMPARE(shop.openShifts(), 1);
        QCOMPARE(shop.entries(), 1);
    }

    void refusedOpeningWritesNothing_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("rightGranted");
        QTest::addColumn<QString>("refusal");
        // A positive balance is refused too when the right is missing.
        QTest::newRow("right refused") << "10,00" << false << platform::accessDeniedText();
        // One cent below zero, the smallest negative amount, is enough to refuse.
        QTest::newRow("negative balance") << "-0,01" << true << "O saldo inicial do caixa não pode ser negativo!";
    }
    void refusedOpeningWritesNothing()
    {
        QFETCH(QString, balance);
        QFETCH(bool, rightGranted);
        QFETCH(QString, refusal);
        Shop shop;
        if (!rightGranted)
            shop.terminal.rights.refuse(platform::RightKind::Access);
        // Refused through open itself, without a prior check call; the counts then show nothing
        // was written.
        QCOMPARE(shop.terminal.open(*core::ptbr::parseMoney(balance)), refusal);
        QCOMPARE(shop.openShifts(), 0);
        QCOMPARE(shop.entries(), 0);
    }

    void balancePresetFromTheLastClosing()
    {
        Shop shop;
        Terminal& t = shop.terminal;
        // The status is refreshed before each preset read; presetBalance is expected to follow the
        // refreshed state.
        t.status.refresh();
        // With no closing at all, the preset is zero.
        QCOMPARE(t.opening().presetBalance(), Money());

        // Two closings of CAIXA 01 and one of CAIXA 02 with the highest number; 150,00 is the
        // later of CAIXA 01's, both by number and by date.
        shop.closedShift(1, Register, "90,00");
        shop.closedShift(2, Register, "150,00");
        shop.closedShift(3, QStringLiteral("CAIXA 02"), "20,00");
        t.status.refresh();
        // CAIXA 02's closing, number 3, is ignored for CAIXA 01: the preset is per register.
        QCOMPARE(t.opening().presetBalance(), money("150,00"));
        // Renaming the session's register needs another refresh before the preset follows it.
        t.session.setCashRegisterName(QStringLiteral("CAIXA 02"));
        t.status.refresh();
        QCOMPARE(t.opening().presetBalance(), money("20,00"));
    }

    void databaseHoldsOneOpenShiftPerRegister()
    {
        Shop shop;
        // Written straight into the table, bypassing ShiftOpening, to show that the database alone
        // refuses a second open shift.
        shop.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (1, ?)"),
                            {Register});
        try {
            shop.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (2, ?)"),
                                {Register});
            QFAIL("a second open shift of the cash register was stored");
        } catch (const data::DbError& e) {
            // The refusal must come as a unique violation of UNQ1_AFCAIXA_TMP, which the opening
            // code can tell apart from other failures.
            QCOMPARE(e.kind(), data::DbError::Kind::UniqueViolation);
            QCOMPARE(e.constraintName(), QStringLiteral("UNQ1_AFCAIXA_TMP"));
        }
        // A different register may hold its own open shift alongside; this must not throw.
        shop.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (3, 'CAIXA 02')"));
    }

    // A second terminal of the same cash register confirms while the first
    // one's opening is under way, and again once it is done.
    void secondTerminalMeetsTheFirstOnesOpening()
    {
        Shop shop;
        // A separate attachment, so the first terminal's uncommitted row is not visible to it as
        // committed data.
        data::Connection otherServer(Role::Server);
        otherServer.open(shop.serverFile.params());
        // Shares the local database, since only the server holds open shifts here.
        Terminal other(otherServer, shop.local);

        {
            // The first terminal's opening, written but not committed yet.
            data::Transaction first(shop.server.database());
            // Stands in for the first terminal's opening: only the shift row, kept uncommitted
            // until commit below.
            first.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT) "
                                         "values (500, ?, ?, ?)"),
                          {Register, Now.date(), QTime(8, 30, 15)});
            // While the row is uncommitted, the other terminal gets the in-progress text, not the
            // already-open one.
            QCOMPARE(other.open(money("5,00")),
                     QStringLiteral("A abertura deste caixa está sendo realizada em outro terminal.\r\n"
                                    "Aguarde alguns instantes e tente novamente."));
            // Committed at the end of this scope; from here on shift 500 is visible to everyone.
            first.commit();
        }
        // Now refused with shift 500's details, and the other terminal's status follows it.
        QCOMPARE(other.open(money("5,00")), alreadyOpen(500));
        QCOMPARE(other.status.currentShift(), 500);
        QCOMPARE(shop.openShifts(), 1);
        // The simulated opening wrote no entry, so zero entries shows the refused terminal wrote
        // nothing.
        QCOMPARE(shop.entries(), 0);
    }

    // Two terminals sharing the cash register confirm at the same moment.
    void twoTerminalsConfirmTogether()
    {
        Shop shop;
        // Two separate attachments, so the two openings run as concurrent transactions.
        data::Connection serverA(Role::Server);
        data::Connection serverB(Role::Server);
        serverA.open(shop.serverFile.params());
        serverB.open(shop.serverFile.params());
        Terminal a(serverA, shop.local);
        Terminal b(serverB, shop.local);
        // Several rounds to raise the chance of a real overlap; each starts from a cleared table.
        for (int round = 0; round < 5; ++round) {
            shop.clear();
            std::atomic<int> ready{0};
            QString refusalA;
            QString refusalB;
            // Spin barrier: each thread counts itself in and busy-waits until both have arrived,
            // so both open calls start as close together as possible.
            const auto confirm = [&ready](Terminal& t, QString& refusal) {
                ++ready;
                while (ready < 2) {
                }
                refusal = t.open(Money::fromInt(10));
            };
            std::thread first(confirm, std::ref(a), std::ref(refusalA));
            std::thread second(confirm, std::ref(b), std::ref(refusalB));
            first.join();
            second.join();

            const QByteArray where =
                "round " + QByteArray::number(round) + ": " + refusalA.toUtf8() + " / " + refusalB.toUtf8();
            // Exactly one of the two succeeded: one empty refusal and one non-empty.
            QVERIFY2(refusalA.isEmpty() != refusalB.isEmpty(), where);
            const QString refusal = refusalA.isEmpty() ? refusalB : refusalA;
            // The loser may get either the already-open or the in-progress text; both start with
            // this prefix.
            QVERIFY2(refusal.startsWith(QStringLiteral("A abertura d")), where);
            QCOMPARE(shop.openShifts(), 1);
            QCOMPARE(shop.entries(), 1);
            // The winner's shift and entry were written together.
            QVERIFY(shop.shiftsMatchEntries());
        }
    }

    void failureAtAnyStepLeavesNothingOrAll_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Error>("error");
        QTest::addColumn<bool>("afterStep");
        // afterStep false: the error replaces the step, which never takes effect.
        QTest::newRow("execute, lock conflict") << Step::Execute << Error::LockConflict << false;
        QTest::newRow("execute, lost connection") << Step::Execute << Error::ConnectionLost << false;
        QTest::newRow("execute, unique violation") << Step::Execute << Error::UniqueViolation << false;
        QTest::newRow("fetch, lost connection") << Step::Fetch << Error::ConnectionLost << false;
        QTest::newRow("commit, lock conflict") << Step::Commit << Error::LockConflict << false;
        QTest::newRow("commit, lost connection") << Step::Commit << Error::ConnectionLost << false;
        // Committed, but the program never heard so.
        QTest::newRow("commit, lost connection after it") << Step::Commit << Error::ConnectionLost << true;
    }
    void failureAtAnyStepLeavesNothingOrAll()
    {
        QFETCH(Step, step);
        QFETCH(Error, error);
        QFETCH(bool, afterStep);
        Shop shop;
        // A clean run, counted from zero, measures how often the opening takes this step on the
        // server; that count bounds the loop.
        FaultInjection::resetCounts();
        QCOMPARE(shop.terminal.open(money("50,00")), QString());
        const int steps = FaultInjection::count(Role::Server, step);
        QVERIFY2(steps > 0, "the opening never takes this step");

        // Round n fails the n-th occurrence of the step, so every occurrence is failed once.
        for (int n = 1; n <= steps; ++n) {
            const QByteArray where = "failed at step " + QByteArray::number(n);
            shop.clear();
            // The connection is reopened so each round starts attached after a lost-connection
            // fault in the previous round; a fresh Terminal starts with a fresh status.
            shop.server.open(shop.serverFile.params());
            Terminal t(shop.server, shop.local);
            FaultInjection::fail(
                {.role = Role::Server, .step = step, .occurrence = n, .error = error, .afterStep = afterStep});
            const QString refusal = t.open(money("50,00"));
            // Proves the n-th occurrence was reached, so the round really tested a failure.
            QVERIFY2(FaultInjection::fired(), where);
            FaultInjection::disarm();
            // Every failure, the unheard commit included, must surface as a refusal.
            QVERIFY2(!refusal.isEmpty(), where);

            // Untouched, or the shift complete with its entry.
            const int open = shop.openShifts();
            // Atomic: either nothing is stored, or the shift with its entry.
            QVERIFY2(open == 0 || open == 1, where);
            QVERIFY2(shop.entries() == open && shop.shiftsMatchEntries(), where);
            // Even when the commit went through, no shift is reported as opened, since the program
            // never had the confirmation.
            QVERIFY2(!t.status.shiftOpen(), where); // nothing was reported as opened

            // Once the connection is back the user confirms again: one shift.
            shop.server.open(shop.serverFile.params());
            // If nothing was stored the retry opens; if the commit went through, it is refused
            // with the already-open text.
            const QString again = t.open(money("50,00"));
            QVERIFY2(open == 0 ? again.isEmpty() : again.startsWith(QStringLiteral("A abertura do caixa já foi")),
                     where + ", again: " + again.toUtf8());
            QVERIFY2(shop.openShifts() == 1 && shop.entries() == 1 && shop.shiftsMatchEntries(), where);
            // Either way the status now shows the shift open.
            QVERIFY2(t.status.shiftOpen(), where);
        }
    }

    void clientKeepsACopyOfTheOpenShift()
    {
        Shop shop;
        Terminal& t = shop.terminal;
        // Client mode makes a successful opening also copy the shift to the local database.
        t.session.setInstallationMode(platform::InstallationMode::Client);
        // A copy left from a shift closed meanwhile on the server.
        shop.local.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (77, ?)"),
                           {Register});
        // Another register's copy, which the opening must leave alone.
        shop.local.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (78, 'CAIXA 02')"));

        // No exception: the copy is part of a successful opening.
        const cash::OpeningOutcome outcome = t.opening().open(money("42,10"));
        QVERIFY(outcome.localCopyFailure.isEmpty());
        // One string per local row, ordered by name so CAIXA 01 comes before CAIXA 02.
        const auto localRows = [&] {
            QStringList rows;
            data::Statement st(shop.local.readTransaction(),
                               QStringLiteral("select COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT "
                                              "from AFCAIXA_TMP order by NM_CAIXA"));
            st.execute();
            while (st.next())
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(st.value(0).toLongLong())
                            .arg(st.value(1).toString(), core::ptbr::date(st.value(2).toDate()),
                                 core::ptbr::time(st.value(3).toTime()), st.value(4).toString(),
                                 core::ptbr::money(data::moneyOf(st.value(5))));
            return rows;
        };
        const QStringList rows = localRows();
        // Two rows: the stale copy 77 of CAIXA 01 replaced by the new shift, and 78 kept.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], QStringLiteral("%1 CAIXA 01 14/05/2024 08:30:15 maria 42,10").arg(outcome.shift.number));
        QVERIFY(rows[1].startsWith(QStringLiteral("78 CAIXA 02 "))); // another cash register's copy stays

        // Copying again changes nothing.
        cash::copyOpenShiftToLocal(shop.local, outcome.shift);
        // A second copy of the same shift leaves the rows unchanged.
        QCOMPARE(localRows(), rows);
    }

    // The local database failing to take the copy does not undo the opening.
    void clientCopyFailureLeavesTheShiftOpen()
    {
        Shop shop;
        Terminal& t = shop.terminal;
        t.session.setInstallationMode(platform::InstallationMode::Client);
        // The first local commit, the copy's, fails as a lost connection.
        FaultInjection::fail(
            {.role = Role::Local, .step = Step::Commit, .occurrence = 1, .error = Error::ConnectionLost});
        // Returns normally: a failed copy is reported in the outcome, not thrown.
        const cash::OpeningOutcome outcome = t.opening().open(money("10,00"));
        QVERIFY(FaultInjection::fired());
        QVERIFY(!outcome.localCopyFailure.isEmpty());
        // Server state and status still show the shift open.
        QCOMPARE(t.status.currentShift(), outcome.shift.number);
        QVERIFY(shop.openShifts() == 1 && shop.entries() == 1 && shop.shiftsMatchEntries());
        // Reattached, since the injected loss left the local connection unusable.
        shop.local.open(shop.localFile.params());
        // Nothing was stored locally.
        QVERIFY(!shop.local.queryValue(QStringLiteral("select first 1 1 from AFCAIXA_TMP")).isValid());
        // Copied once the local database answers again.
        cash::copyOpenShiftToLocal(shop.local, outcome.shift);
        // A later copy stores the row with the shift's number.
        QCOMPARE(shop.local.queryValue(QStringLiteral("select COD_AFCAIXA from AFCAIXA_TMP")).toLongLong(),
                 outcome.shift.number);
    }
};

// Runs with a core application only; no screen is needed.
QTEST_GUILESS_MAIN(TstShiftOpening)
#include "tst_shift_opening.moc"
