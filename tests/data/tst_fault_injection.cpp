// Injected failures look like the engine's own, hit only the connection and
// step they were armed for, and let an operation that spans both databases
// be failed at every step in turn.
#include "core/money.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/statement.h"
#include "data/write_error_message.h"
#include "support/scratch_database.h"

#include <functional>
#include <optional>

using core::Money;
using data::DbError;
using data::FaultInjection;
using data::Role;
using data::Step;
using Error = data::FaultInjection::Error;

// Tests that faults armed through FaultInjection surface as DbError exceptions matching those the
// engine raises, fire only on the role, step and occurrence they name, and can be placed at every
// step of movePayment in turn. TwoDatabases owns a server and a local scratch file, each reached
// through a program Connection for the move and through the file's own database for setup and
// checks. Each test arms a fault with fail(), runs some work, then reads fired() and count();
// cleanup() disarms after every test. The Q_DECLARE_METATYPE lines let these enums travel in QTest
// data columns.
Q_DECLARE_METATYPE(Role)
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)
Q_DECLARE_METATYPE(data::DbError::Kind)

namespace {

// The one payment every TwoDatabases test moves; reset() inserts it and rows() counts it by this
// id.
const QString PaymentId = QStringLiteral("7f0c2a4e-0001");
// The amount stored with the payment; rows() treats any read amount that differs from it as a
// damaged row.
const Money Amount = Money::fromScaled(12345, 2);

// Moves a payment taken offline from the local database to the server. The
// two writes cannot share a transaction, so the payment carries its identity:
// an attempt that finds it on the server does not insert it again, and one
// that finds nothing left locally has nothing to do.
void movePayment(data::Connection& server, data::Connection& local, const QString& id)
{
    // An invalid value means no local row: an earlier attempt already deleted it after reaching
    // the server, so there is nothing left to move.
    const QVariant amount = local.queryValue(QStringLiteral("select VALOR from PAGAMENTO where ID = ?"), {id});
    if (!amount.isValid())
        return;
    // The server insert goes first and the local delete last, so a failure between them leaves the
    // payment on both sides rather than on neither; the next attempt then finds it on the server
    // and only deletes the local row.
    server.write([&](data::Transaction& tr) {
        // Checking inside the same server transaction keeps a retry from inserting a second row,
        // which UNQ1_RECEBIMENTO would refuse, when an earlier attempt committed but failed
        // afterwards.
        if (!tr.queryValue(QStringLiteral("select 1 from RECEBIMENTO where ID = ?"), {id}).isValid())
            tr.execute(QStringLiteral("insert into RECEBIMENTO (ID, VALOR) values (?, ?)"), {id, amount});
    });
    // Reached only if the server write returned without throwing; any DbError before this leaves
    // the local row for the retry.
    local.execute(QStringLiteral("delete from PAGAMENTO where ID = ?"), {id});
}

// The two databases the payment moves between, reached through the
// program's own connections (which the faults are armed for) and checked
// through attachments of their own.
class TwoDatabases {
public:
    TwoDatabases()
    {
        // Schema goes in through each file's own database before reopen() opens the Connections;
        // the unique constraint is the one the step test names when it injects a unique violation.
        run(serverFile.db, "create table RECEBIMENTO (ID VARCHAR(36) not null, VALOR NUMERIC(18,2) not null, "
                           "constraint UNQ1_RECEBIMENTO unique (ID))");
        run(localFile.db, "create table PAGAMENTO (ID VARCHAR(36) not null primary key, VALOR NUMERIC(18,2) not null)");
        reopen();
    }

    // A payment waiting on the local database and nothing on the server yet.
    void reset()
    {
        // Clears both sides through the files' own databases rather than the program's
        // Connections.
        run(serverFile.db, "delete from RECEBIMENTO");
        run(localFile.db, "delete from PAGAMENTO");
        // The payment is committed before any move starts, so the move reads it as another
        // attachment would.
        data::Transaction tr(localFile.db);
        tr.execute(QStringLiteral("insert into PAGAMENTO (ID, VALOR) values (?, ?)"),
                   {PaymentId, QVariant::fromValue(Amount)});
        tr.commit();
    }

    // As after a restart: nothing cached from the failed attempt.
    void reopen()
    {
        // Opened again before each attempt and each retry in the step test, so no attempt works on
        // the connections of one that failed.
        server.open(serverFile.params());
        local.open(localFile.params());
    }

    // The database's text when the move failed, else empty.
    QString move()
    {
        try {
            // Only DbError is caught; anything else the move throws escapes and fails the test.
            movePayment(server, local, PaymentId);
        } catch (const DbError& e) {
            return e.text();
        }
        return {};
    }

    // Rows of the payment on each side, each checked to hold the amount.
    int rows(data::Database& db, const char* table)
    {
        data::Transaction tr(db);
        // The table name is spliced in, but only from the two fixed names onServer() and pending()
        // pass.
        data::Statement st(tr, QStringLiteral("select VALOR from %1 where ID = ?").arg(QLatin1String(table)));
        st.bind(0, PaymentId);
        st.execute();
        int n = 0;
        while (st.next()) {
            ++n;
            // A row with a different amount returns -1, which the callers' 0-or-1 checks reject,
            // so a damaged copy counts as a failure rather than as a found payment.
            if (st.value(0).value<Money>() != Amount)
                return -1;
        }
        return n;
    }
    int onServer() { return rows(serverFile.db, "RECEBIMENTO"); }
    int pending() { return rows(localFile.db, "PAGAMENTO"); }

    // Neither scratch file gets a schema of its own; the constructor creates the single table each
    // side needs.
    ScratchDatabase serverFile{ScratchDatabase::Schema::None, QStringLiteral("server.fdb")};
    ScratchDatabase localFile{ScratchDatabase::Schema::None, QStringLiteral("local.fdb")};
    // These Connections carry the roles the faults are armed for.
    data::Connection server{Role::Server};
    data::Connection local{Role::Local};

private:
    static void run(data::Database& db, const char* sql)
    {
        // Each statement commits in a transaction of its own, so a table created here is visible
        // to the next run() and to the Connections.
        data::Transaction tr(db);
        tr.execute(QString::fromUtf8(sql));
        tr.commit();
    }
};

} // namespace

class TstFaultInjection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and data row, so a fault armed, or left unfired, by one
    // cannot fire in the next.
    void cleanup() { FaultInjection::disarm(); }

    void injectedErrorsAreTakenForRealOnes_data()
    {
        // Each row pairs an injectable error with the DbError kind it must be classified as.
        QTest::addColumn<Error>("error");
        QTest::addColumn<DbError::Kind>("kind");
        QTest::newRow("lock conflict") << Error::LockConflict << DbError::Kind::LockConflict;
        QTest::newRow("unique violation") << Error::UniqueViolation << DbError::Kind::UniqueViolation;
        QTest::newRow("lost connection") << Error::ConnectionLost << DbError::Kind::ConnectionLost;
    }
    void injectedErrorsAreTakenForRealOnes()
    {
        QFETCH(Error, error);
        QFETCH(DbError::Kind, kind);
        ScratchDatabase file(ScratchDatabase::Schema::Server);
        data::Connection server(Role::Server);
        server.open(file.params());
        const QString insertGroup = QStringLiteral(
            "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (?, 'BEBIDAS', current_timestamp, 'adm')");
        // Group 1 is the row the real errors below collide with.
        server.execute(insertGroup, {1});

        // Turns a thrown DbError into a value so the real and injected errors can be compared
        // afterwards; no throw gives nullopt.
        auto caught = [](const std::function<void()>& fn) -> std::optional<DbError> {
            try {
                fn();
            } catch (const DbError& e) {
                return e;
            }
            return std::nullopt;
        };

        // The engine's own error of that kind, where one can be caused here.
        std::optional<DbError> real;
        // A transaction of its own on the connection's database: in the lock case it holds the
        // updated rows so the connection's own update meets a real lock conflict.
        data::Transaction holder(server.database());
        if (error == Error::LockConflict) {
            holder.execute(QStringLiteral("update GRUPO set NMGRUPO = 'X'"));
            real = caught([&] { server.execute(QStringLiteral("update GRUPO set NMGRUPO = 'Y'")); });
        } else if (error == Error::UniqueViolation) {
            // Group 2 repeats group 1's row but for its code, so the engine itself refuses it; a
            // lost connection cannot be caused here, so for that row real stays empty.
            real = caught([&] { server.execute(insertGroup, {2}); });
        }
        // Rolling back releases the lock before the fault is armed, so the injected run is not
        // blocked by it.
        holder.rollback();

        // The constraint and table given here are what the injected error reports; they must equal
        // what the engine named in the real error for the field comparisons below to pass.
        FaultInjection::fail({.role = Role::Server,
                              .step = Step::Execute,
                              .occurrence = 1,
                              .error = error,
                              .constraint = QStringLiteral("UNQ1_GRUPO"),
                              .table = QStringLiteral("GRUPO")});
        // This insert repeats group 1's name too, so fired() is what shows the failure came from
        // the armed fault.
        const std::optional<DbError> injected = caught([&] { server.execute(insertGroup, {3}); });
        QVERIFY(FaultInjection::fired());
        QVERIFY(injected);
        QCOMPARE(injected->kind(), kind);
        // An injected failure at the execute step must leave no group 3 behind.
        QVERIFY(!server.queryValue(QStringLiteral("select 1 from GRUPO where CODGRUPO = 3")).isValid());
        // The lost-connection row ends here, with only its kind checked.
        if (!real)
            return;
        QCOMPARE(real->kind(), kind);
        QCOMPARE(injected->sqlCode(), real->sqlCode());
        QCOMPARE(injected->engineCodes(), real->engineCodes());
        QCOMPARE(injected->constraintName(), real->constraintName());
        QCOMPARE(injected->tableName(), real->tableName());
        // The message the user would see for a failed post must also match, or be absent for both.
        const auto shown =
            data::writeErrorMessage(*injected, data::WriteOperation::Post, Role::Server, QStringLiteral("GRUPO"));
        const auto realShown =
            data::writeErrorMessage(*real, data::WriteOperation::Post, Role::Server, QStringLiteral("GRUPO"));
        QCOMPARE(shown.has_value(), realShown.has_value());
        if (shown)
            QCOMPARE(shown->text, realShown->text);
    }

    void faultHitsOnlyItsConnectionAndStep()
    {
        TwoDatabases dbs;
        dbs.reset();
        // Counting starts after reset(), so only the reads and writes below are tallied.
        FaultInjection::resetCounts();
        // Only the second fetch on the local connection fails.
        FaultInjection::fail({.role = Role::Local, .step = Step::Fetch, .occurrence = 2, .error = Error::LockConflict});
        // Server fetch 1 and local fetch 1: neither matches, so nothing fires yet.
        QCOMPARE(dbs.server.queryValue(QStringLiteral("select count(*) from RECEBIMENTO")).toInt(), 0);
        QCOMPARE(dbs.local.queryValue(QStringLiteral("select count(*) from PAGAMENTO")).toInt(), 1);
        QVERIFY(!FaultInjection::fired());
        // Local fetch 2 throws.
        QVERIFY_THROWS_EXCEPTION(DbError, dbs.local.queryValue(QStringLiteral("select count(*) from PAGAMENTO")));
        QVERIFY(FaultInjection::fired());
        // Fires once.
        QCOMPARE(dbs.local.queryValue(QStringLiteral("select count(*) from PAGAMENTO")).toInt(), 1);

        // The failed fetch is tallied too: the server ran one query, execute 1 and fetch 1; the
        // local connection ran three, execute 3 and fetch 3. Reads commit nothing, so local
        // commits stay at 0 until the delete adds 1.
        QCOMPARE(FaultInjection::count(Role::Server, Step::Execute), 1);
        QCOMPARE(FaultInjection::count(Role::Server, Step::Fetch), 1);
        QCOMPARE(FaultInjection::count(Role::Local, Step::Execute), 3);
        QCOMPARE(FaultInjection::count(Role::Local, Step::Fetch), 3);
        QCOMPARE(FaultInjection::count(Role::Local, Step::Commit), 0);
        dbs.local.execute(QStringLiteral("delete from PAGAMENTO"));
        QCOMPARE(FaultInjection::count(Role::Local, Step::Commit), 1);
        QCOMPARE(FaultInjection::count(Role::Server, Step::Commit), 0);
    }

    // A lasting fault keeps its connection lost after it fired, whatever
    // step comes next, until disarmed; the other connection goes on.
    void lastingFaultKeepsTheConnectionLost()
    {
        TwoDatabases dbs;
        dbs.reset();
        // afterStep lets the commit reach the server before the lost connection is reported, and
        // lasting keeps every later server call failing.
        FaultInjection::fail({.role = Role::Server,
                              .step = Step::Commit,
                              .occurrence = 1,
                              .error = Error::ConnectionLost,
                              .afterStep = true,
                              .lasting = true});
        // The move fails at the server commit, so its local delete never runs.
        QVERIFY(!dbs.move().isEmpty()); // the answer to its commit lost
        QVERIFY(FaultInjection::fired());
        const auto lost = [](const std::function<void()>& fn) {
            try {
                fn();
            } catch (const DbError& e) {
                return e.kind() == DbError::Kind::ConnectionLost;
            }
            return false;
        };
        QVERIFY(lost([&] { dbs.server.queryValue(QStringLiteral("select count(*) from RECEBIMENTO")); }));
        QVERIFY(lost([&] { dbs.server.execute(QStringLiteral("delete from RECEBIMENTO")); }));
        // The local connection is unaffected and still holds the payment.
        QCOMPARE(dbs.local.queryValue(QStringLiteral("select count(*) from PAGAMENTO")).toInt(), 1);
        FaultInjection::disarm();
        // After disarming, the server shows the row its lost commit did write.
        QCOMPARE(dbs.server.queryValue(QStringLiteral("select count(*) from RECEBIMENTO")).toInt(), 1);
    }

    void movedPaymentSurvivesAFailureAtEveryStep_data()
    {
        // Two roles times nine step-and-error pairs, plus one commit lost after it succeeds for
        // each role: 20 rows.
        QTest::addColumn<Role>("role");
        QTest::addColumn<Step>("step");
        QTest::addColumn<Error>("error");
        QTest::addColumn<bool>("afterStep");
        const std::pair<Role, const char*> roles[] = {{Role::Server, "server"}, {Role::Local, "local"}};
        const std::pair<Step, const char*> steps[] = {
            {Step::Execute, "execute"}, {Step::Fetch, "fetch"}, {Step::Commit, "commit"}};
        const std::pair<Error, const char*> errors[] = {{Error::LockConflict, "lock conflict"},
                                                        {Error::ConnectionLost, "lost connection"},
                                                        {Error::UniqueViolation, "unique violation"}};
        for (const auto& [role, roleName] : roles) {
            for (const auto& [step, stepName] : steps)
                for (const auto& [error, errorName] : errors)
                    QTest::addRow("%s %s, %s", roleName, stepName, errorName) << role << step << error << false;
            // Committed, but the program never heard so.
            QTest::addRow("%s commit, lost connection after it", roleName)
                << role << Step::Commit << Error::ConnectionLost << true;
        }
    }
    void movedPaymentSurvivesAFailureAtEveryStep()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(Error, error);
        QFETCH(bool, afterStep);
        TwoDatabases dbs;

        dbs.reset();
        FaultInjection::resetCounts();
        // An unarmed run with fresh counts measures how many times the move takes this step on
        // this role; that count bounds the loop below.
        QCOMPARE(dbs.move(), QString());
        const int steps = FaultInjection::count(role, step);
        QVERIFY2(steps > 0, "the move never takes this step");

        // Fails the n-th occurrence of the step in turn, each time from a fresh payment and
        // freshly opened connections.
        for (int n = 1; n <= steps; ++n) {
            const QByteArray where = "failed at step " + QByteArray::number(n);
            dbs.reset();
            dbs.reopen();
            FaultInjection::fail({.role = role,
                                  .step = step,
                                  .occurrence = n,
                                  .error = error,
                                  .afterStep = afterStep,
                                  .constraint = QStringLiteral("UNQ1_RECEBIMENTO"),
                                  .table = QStringLiteral("RECEBIMENTO")});
            // Whether the attempt reports failure is left unchecked; only the firing and the
            // resulting state matter.
            dbs.move();
            QVERIFY2(FaultInjection::fired(), where);
            // Disarmed before the checks and the retries, which must run without any fault.
            FaultInjection::disarm();

            // Each side untouched or complete, and the payment still somewhere.
            const int onServer = dbs.onServer();
            const int pending = dbs.pending();
            // rows() returns -1 for a wrong amount, so these bounds also catch a damaged copy; the
            // sum proves the payment was never lost.
            QVERIFY2(onServer == 0 || onServer == 1, where);
            QVERIFY2(pending == 0 || pending == 1, where);
            QVERIFY2(onServer + pending > 0, where);

            dbs.reopen();
            // Two retries: the first completes the move, the second finds nothing left locally and
            // must still succeed without a second server row.
            for (int retry = 0; retry < 2; ++retry) {
                const QString failure = dbs.move();
                QVERIFY2(failure.isEmpty(), where + ", retried: " + failure.toUtf8());
                QVERIFY2(dbs.onServer() == 1 && dbs.pending() == 0, where);
            }
        }
        // One more than it takes: the move then completes untouched.
        dbs.reset();
        // Occurrence steps+1 is never reached, confirming the measured count is exact and that the
        // move completes with a fault still armed.
        FaultInjection::fail({.role = role, .step = step, .occurrence = steps + 1, .error = error});
        QCOMPARE(dbs.move(), QString());
        QVERIFY(!FaultInjection::fired());
        QCOMPARE(dbs.onServer(), 1);
        QCOMPARE(dbs.pending(), 0);
    }
};

QTEST_GUILESS_MAIN(TstFaultInjection)
#include "tst_fault_injection.moc"
