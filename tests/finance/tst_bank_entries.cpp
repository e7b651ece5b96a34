// Bank entries over a real server database, without any screen: each entry
// and the balance it moves are written together or not at all, changes and
// deletes move the balance back, rights are asked where the work runs, and
// two terminals booking to one account at once lose nothing.
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/statement.h"
#include "data/values.h"
#include "finance/bank_entries.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"

#include <QTest>

#include <atomic>
#include <thread>

using core::Money;
using data::FaultInjection;
using data::Role;
using data::Step;
using finance::BankEntry;
using finance::EntryIn;
using finance::EntryOut;
using platform::RightKind;
using Error = data::FaultInjection::Error;

// Registered so the step and the injected error can be QTest data columns.
Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)

namespace {

// Booked carries 500 ms. The stored time of day below is 9:15:40, so the milliseconds are not
// kept.
const QDateTime Booked(QDate(2024, 5, 14), QTime(9, 15, 40, 500));
const QDateTime Changed(QDate(2024, 6, 2), QTime(17, 5, 0));
// These are the ids Shop inserts into CB for its two accounts.
constexpr qint64 Checking = 1;
constexpr qint64 Savings = 2;

// Turns a pt-BR amount such as "40,25" into Money. Only amounts that parse are passed in.
Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }

// Only the account, type and value vary between entries. The shift is fixed at 7, which the
// NRAFCAIXA column is checked against.
BankEntry entry(qint64 account, const QString& type, const char* value)
{
    BankEntry e;
    e.account = account;
    e.type = type;
    e.value = money(value);
    e.documentType = QStringLiteral("Boleto Bancário");
    e.documentNumber = QStringLiteral("123");
    e.description = QStringLiteral("CONTA DE ENERGIA");
    e.shift = 7;
    return e;
}

// A shop with two accounts, balances 0, and a user of its own.
class Shop {
public:
    // Each Shop gets its own scratch server database with both accounts at balance 0. The login
    // "maria" is what ends up in the USUARIO column.
    Shop()
    {
        server.open(file.params());
        server.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) values "
                                      "(1, 'BANCO UM', '12345-6', '0001', 0)"));
        server.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) values "
                                      "(2, 'BANCO DOIS', '98765-4', '0002', 0)"));
        session.setLogin(QStringLiteral("maria"));
    }

    // The clock is injected so the stamps in DTCAD and HRCAD are known. It defaults to Booked.
    finance::BankEntries entries(const QDateTime& now = Booked)
    {
        return finance::BankEntries(server, session, rights, [now] { return now; });
    }
    // The text of the refusal, or empty when it was done.
    QString attempt(const std::function<void(finance::BankEntries&)>& work, data::Connection* on = nullptr,
                    platform::Rights* as = nullptr)
    {
        // on and as let another connection or rights object stand in for the shop's own, as the
        // concurrency and failure tests need. The clock is fixed at Booked. Both error kinds
        // become their text; any other exception propagates.
        finance::BankEntries e(on ? *on : server, session, as ? *as : rights, [] { return Booked; });
        try {
            work(e);
        } catch (const platform::OperationError& error) {
            return error.text();
        } catch (const data::DbError& error) {
            return error.text();
        }
        return {};
    }

    Money balance(qint64 account)
    {
        return data::moneyOf(
            checker().queryValue(QStringLiteral("select SALDO from CB where ID_CONTA = ?"), {account}));
    }
    // What the entries of an account add up to.
    Money booked(qint64 account)
    {
        // Entrada rows add and all other types subtract. With no entries coalesce yields 0, so a
        // fresh shop's balance of 0 matches.
        return data::moneyOf(checker().queryValue(
            QStringLiteral("select coalesce(sum(iif(TP_LANC = 'Entrada', VL_LANC, -VL_LANC)), 0) from LANCCB "
                           "where ID_CONTA = ?"),
            {account}));
    }
    int count() { return checker().queryValue(QStringLiteral("select count(*) from LANCCB")).toInt(); }
    // This is the invariant every test ends on: each stored balance equals what its entries add up
    // to.
    bool balancesMatchEntries() { return balance(Checking) == booked(Checking) && balance(Savings) == booked(Savings); }
    // The columns come back in select order: 0 type, 1 value, 2 account number, 3 bank, 4 branch,
    // 5 date, 6 time, 7 user, 8 shift, 9 description. An id with no row gives an empty list.
    QVariantList row(qint64 id)
    {
        data::Statement read(checker().readTransaction(),
                             QStringLiteral("select TP_LANC, VL_LANC, NR_CONTA, NM_BANCO, AGENCIA, DTCAD, HRCAD, "
                                            "USUARIO, NRAFCAIXA, DESCR_LANC from LANCCB where ID_LANC = ?"));
        read.bindAll({id});
        read.execute();
        QVariantList values;
        if (read.next()) {
            for (int c = 0; c < read.columnCount(); ++c)
                values << read.value(c);
        }
        return values;
    }
    void reconnect()
    {
        // Closing and reopening gives the program's connection a fresh attachment to the same
        // file.
        server.close();
        server.open(file.params());
    }

    ScratchDatabase file{ScratchDatabase::Schema::Server, QStringLiteral("server.fdb")};
    data::Connection server{Role::Server};
    platform::Session session;
    platform::testing::ScriptedRights rights;

private:
    // Its own attachment, so nothing the program's connection cached hides a row.
    data::Connection& checker()
    {
        // The checker is reopened for every query, so each check starts on a new attachment.
        if (m_checker.isOpen())
            m_checker.close();
        m_checker.open(file.params());
        return m_checker;
    }
    data::Connection m_checker{Role::Server};
};

} // namespace

class TstBankEntries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FaultInjection::disarm(); }

    void bookingMovesTheBalance_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("balance");
        QTest::newRow("deposit") << EntryIn << "150,00"
                                 << "150,00";
        QTest::newRow("payment") << EntryOut << "40,25"
                                 << "-40,25";
        // Values are kept to two decimals, so 10,005 is stored and moves the balance as 10,01.
        QTest::newRow("stored at two decimals") << EntryIn << "10,005"
                                                << "10,01";
    }
    void bookingMovesTheBalance()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, balance);
        Shop shop;
        // book returns the id of the new row, which row() reads back.
        const qint64 id = shop.entries().book(entry(Savings, type, value.toUtf8().constData()));
        QCOMPARE(shop.balance(Savings), money(balance.toUtf8().constData()));
        QCOMPARE(shop.balance(Checking), Money());
        const QVariantList row = shop.row(id);
        // The account's number, bank and branch are copied into the entry row from CB at booking.
        QCOMPARE(row.value(2).toString(), QStringLiteral("98765-4")); // the account's number, bank and branch
        QCOMPARE(row.value(3).toString(), QStringLiteral("BANCO DOIS"));
        QCOMPARE(row.value(4).toString(), QStringLiteral("0002"));
        QCOMPARE(row.value(5).toDate(), Booked.date());
        // Only whole seconds of Booked's time are stored.
        QCOMPARE(row.value(6).toTime(), QTime(9, 15, 40));
        QCOMPARE(row.value(7).toString(), QStringLiteral("maria"));
        QCOMPARE(row.value(8).toInt(), 7);
    }

    void changingMovesTheBalancesByTheDifference()
    {
        Shop shop;
        const qint64 id = shop.entries().book(entry(Checking, EntryIn, "100,00"));
        // Changing reverses the old +100,00 and applies −30,00. From 100,00 the balance goes to
        // −30,00.
        shop.entries(Changed).change(id, entry(Checking, EntryOut, "30,00"));
        QCOMPARE(shop.balance(Checking), money("-30,00"));
        const QVariantList row = shop.row(id);
        QCOMPARE(row.value(0).toString(), EntryOut);
        QCOMPARE(row.value(5).toDate(), Changed.date()); // stamped again
        QCOMPARE(row.value(6).toTime(), Changed.time());

        // Moving the entry to Savings reverses −30,00 on Checking, giving 0, and adds 10,00 to
        // Savings. The row now copies Savings' number. count stays 1 because the change updates
        // the same row.
        shop.entries(Changed).change(id, entry(Savings, EntryIn, "10,00"));
        QCOMPARE(shop.balance(Checking), Money());
        QCOMPARE(shop.balance(Savings), money("10,00"));
        QCOMPARE(shop.row(id).value(2).toString(), QStringLiteral("98765-4"));
        QCOMPARE(shop.count(), 1);
    }

    void deletingTakesTheEntryBack()
    {
        Shop shop;
        const qint64 kept = shop.entries().book(entry(Checking, EntryIn, "80,00"));
        const qint64 id = shop.entries().book(entry(Checking, EntryOut, "25,50"));
        shop.entries().remove(id);
        QCOMPARE(shop.balance(Checking), money("80,00"));
        QVERIFY(shop.row(id).isEmpty());
        QVERIFY(!shop.row(kept).isEmpty());
        // Removing an id already gone is refused with the "deleted at another terminal" text, and
        // the balance is not moved a second time.
        QCOMPARE(shop.attempt([&](auto& e) { e.remove(id); }),
                 QStringLiteral("Este lançamento foi excluído em outro terminal!"));
        QCOMPARE(shop.balance(Checking), money("80,00"));
    }

    void eachWorkAsksItsOwnRight_data()
    {
        QTest::addColumn<int>("work"); // 0 book, 1 change, 2 delete
        QTest::addColumn<RightKind>("right");
        QTest::newRow("booking") << 0 << RightKind::Insert;
        QTest::newRow("changing") << 1 << RightKind::Change;
        // The insert right alone does not let a user delete entries.
        QTest::newRow("deleting") << 2 << RightKind::Delete;
    }
    void eachWorkAsksItsOwnRight()
    {
        QFETCH(int, work);
        QFETCH(RightKind, right);
        Shop shop;
        // The entry is booked while every right is still granted. Only the work under test is
        // refused.
        const qint64 id = shop.entries().book(entry(Checking, EntryIn, "50,00"));
        shop.rights.refuse(right);
        const QString refusal = shop.attempt([&](finance::BankEntries& e) {
            if (work == 0)
                e.book(entry(Checking, EntryIn, "1,00"));
            else if (work == 1)
                e.change(id, entry(Checking, EntryIn, "2,00"));
            else
                e.remove(id);
        });
        QCOMPARE(refusal, platform::accessDeniedText());
        // The last right asked must be the work's own, asked for the form name "FCadLancCB".
        QCOMPARE(shop.rights.asked().last(), qMakePair(right, QStringLiteral("FCadLancCB")));
        // A refused work leaves the single prepared entry and its 50,00 as they were.
        QCOMPARE(shop.count(), 1);
        QCOMPARE(shop.balance(Checking), money("50,00"));
    }

    void incompleteEntriesAreRefused_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("refusal");
        // Account 0 counts as none given. A value of 0,004 rounds to zero at two decimals and is
        // refused like 0,00. Account 9 was never inserted.
        QTest::newRow("no account") << qint64(0) << EntryIn << "1,00"
                                    << "X"
                                    << "Informe o Número da Conta!";
        QTest::newRow("no type") << Checking << ""
                                 << "1,00"
                                 << "X"
                                 << "Informe o tipo de lançamento!";
        QTest::newRow("a type that is neither") << Checking << "Transf."
                                                << "1,00"
                                                << "X"
                                                << "Informe o tipo de lançamento!";
        QTest::newRow("value zero") << Checking << EntryIn << "0,00"
                                    << "X"
                                    << "Informe o valor do lançamento!";
        QTest::newRow("value rounding to zero") << Checking << EntryIn << "0,004"
                                                << "X"
                                                << "Informe o valor do lançamento!";
        QTest::newRow("no description") << Checking << EntryOut << "1,00"
                                        << "  "
                                        << "Informe o motivo/descrição do lançamento!";
        QTest::newRow("account no longer there") << qint64(9) << EntryIn << "1,00"
                                                 << "X"
                                                 << "A conta bancária deste lançamento não está mais cadastrada!";
    }
    void incompleteEntriesAreRefused()
    {
        QFETCH(qint64, account);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, description);
        QFETCH(QString, refusal);
        Shop shop;
        BankEntry e = entry(account, type, value.toUtf8().constData());
        e.description = description;
        // Each refusal text must match exactly, and nothing may be written or moved.
        QCOMPARE(shop.attempt([&](auto& entries) { entries.book(e); }), refusal);
        QCOMPARE(shop.count(), 0);
        QCOMPARE(shop.balance(Checking), Money());
    }

    void failureAtAnyStepLeavesNothingOrAll_data()
    {
        QTest::addColumn<int>("work"); // 0 book, 1 change, 2 delete
        QTest::addColumn<Step>("step");
        QTest::addColumn<Error>("error");
        QTest::addColumn<bool>("afterStep");
        // Each of the three works meets five kinds of failure, plus a commit that succeeds while
        // the connection is then lost.
        const char* works[] = {"booking", "changing", "deleting"};
        for (int work = 0; work < 3; ++work) {
            const QByteArray w = works[work];
            QTest::newRow(w + ", execute, lost connection") << work << Step::Execute << Error::ConnectionLost << false;
            QTest::newRow(w + ", execute, lock conflict") << work << Step::Execute << Error::LockConflict << false;
            QTest::newRow(w + ", fetch, lost connection") << work << Step::Fetch << Error::ConnectionLost << false;
            QTest::newRow(w + ", commit, lost connection") << work << Step::Commit << Error::ConnectionLost << false;
            QTest::newRow(w + ", commit, lock conflict") << work << Step::Commit << Error::LockConflict << false;
            // Committed, but the program never heard so.
            QTest::newRow(w + ", commit, lost after it") << work << Step::Commit << Error::ConnectionLost << true;
        }
    }
    void failureAtAnyStepLeavesNothingOrAll()
    {
        QFETCH(int, work);
        QFETCH(Step, step);
        QFETCH(Error, error);
        QFETCH(bool, afterStep);
        // A shop with one deposit of 500,00, and the work under test on it.
        const auto prepared = [](Shop& shop) { return shop.entries().book(entry(Checking, EntryIn, "500,00")); };
        const auto run = [work](finance::BankEntries& e, qint64 id) {
            if (work == 0)
                e.book(entry(Checking, EntryOut, "120,00"));
            else if (work == 1)
                e.change(id, entry(Savings, EntryOut, "120,00"));
            else
                e.remove(id);
        };
        // A clean run first counts how many times the work takes this step. Each occurrence is
        // then failed in turn, so no point in the work goes untested.
        int steps = 0;
        {
            Shop counting;
            const qint64 id = prepared(counting);
            // Counts are reset after the 500,00 deposit is prepared, so only the work's own steps
            // are counted.
            FaultInjection::resetCounts();
            QCOMPARE(counting.attempt([&](auto& e) { run(e, id); }), QString());
            steps = FaultInjection::count(Role::Server, step);
        }
        QVERIFY2(steps > 0, "the work never takes this step");

        for (int n = 1; n <= steps; ++n) {
            const QByteArray where = "failed at step " + QByteArray::number(n);
            Shop shop;
            const qint64 id = prepared(shop);
            // The fault is armed only after the deposit is prepared, on a fresh shop for each
            // occurrence n.
            FaultInjection::fail(
                {.role = Role::Server, .step = step, .occurrence = n, .error = error, .afterStep = afterStep});
            const QString refusal = shop.attempt([&](auto& e) { run(e, id); });
            // This proves the fault really fired, so a pass cannot come from a run that simply
            // succeeded.
            QVERIFY2(FaultInjection::fired(), where);
            FaultInjection::disarm();
            // Untouched or complete, the balances always those of the entries.
            QVERIFY2(shop.balancesMatchEntries(), where + ": " + refusal.toUtf8());
            // Untouched means Checking at 500,00, Savings at 0 and the single prepared entry.
            const bool untouched =
                shop.balance(Checking) == money("500,00") && shop.balance(Savings) == Money() && shop.count() == 1;
            // A refused work must leave the shop untouched. The one exception is a loss after the
            // commit: there the work is complete even though a refusal was reported.
            QVERIFY2(untouched || refusal.isEmpty() || afterStep, where + ": " + refusal.toUtf8());
            // Another terminal meets a sound account afterwards.
            data::Connection other(Role::Server);
            // A separate connection stands for another terminal. Its booking succeeding shows no
            // lock or half-written state was left behind.
            other.open(shop.file.params());
            QVERIFY2(shop.attempt([](auto& e) { e.book(entry(Checking, EntryIn, "1,00")); }, &other).isEmpty(), where);
            QVERIFY2(shop.balancesMatchEntries(), where);
        }
    }

    void twoTerminalsBookToOneAccountAtOnce()
    {
        Shop shop;
        data::Connection terminalA(Role::Server);
        data::Connection terminalB(Role::Server);
        terminalA.open(shop.file.params());
        terminalB.open(shop.file.params());
        // Each terminal books 500 entries.
        constexpr int Each = 500;
        std::atomic<int> ready{0};
        QString failureA;
        QString failureB;
        // Terminal A deposits 1,01 + i cents, B pays 0,37.
        const auto booking = [&](data::Connection& connection, bool deposits, QString& failure) {
            // Each thread gets its own rights object, so the two threads share nothing.
            platform::testing::ScriptedRights rights;
            // Both threads spin until both have arrived, so their bookings overlap instead of
            // running one after the other.
            ++ready;
            while (ready < 2) {
            }
            // A thread stops at its first refusal. The text is kept for the checks after join.
            for (int i = 0; i < Each && failure.isEmpty(); ++i) {
                BankEntry e = deposits ? entry(Checking, EntryIn, "1,01") : entry(Checking, EntryOut, "0,37");
                if (deposits)
                    e.value += Money::fromUnits(i * 100);
                failure = shop.attempt([&](auto& entries) { entries.book(e); }, &connection, &rights);
            }
        };
        std::thread a(booking, std::ref(terminalA), true, std::ref(failureA));
        std::thread b(booking, std::ref(terminalB), false, std::ref(failureB));
        a.join();
        b.join();
        QCOMPARE(failureA, QString());
        QCOMPARE(failureB, QString());
        QCOMPARE(shop.count(), 2 * Each);
        // 500 × 1,01 + (0 + … + 499) cents − 500 × 0,37
        QCOMPARE(shop.balance(Checking), money("505,00") + money("1247,50") - money("185,00"));
        QVERIFY(shop.balancesMatchEntries());
    }
};

QTEST_MAIN(TstBankEntries)
#include "tst_bank_entries.moc"
