// An item row and its stock reservation never part: entering or removing an
// item failed at any step leaves both or neither once settled, and two
// terminals reserving the same product at once lose no reservation.
#include "checkout_fixture.h"

#include "data/db_error.h"
#include "data/fault_injection.h"

#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>

using data::FaultInjection;
using data::Role;
using data::Step;
using pos::LookupKey;

Q_DECLARE_METATYPE(data::Role)
Q_DECLARE_METATYPE(data::Step)

enum class Operation { NewRow, ReEntry, Removal };
Q_DECLARE_METATYPE(Operation)

class TstSaleReservations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FaultInjection::disarm(); }

    // Every step of entering or removing an item fails in turn, once before
    // it and, for commits, once after it (committed, but the answer lost); a
    // failed removal is tried again at once. Settled as the program started
    // again would, the server's stock and the items reserved there add up to
    // the start, and its journal holds each item's quantity.
    void failedEntryKeepsRowAndStockTogether_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Role>("role");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::addColumn<bool>("offline"); // a client reserving in its own database
        for (Operation op : {Operation::NewRow, Operation::ReEntry, Operation::Removal}) {
            const char* what = op == Operation::NewRow ? "new row" : op == Operation::ReEntry ? "re-entry" : "removal";
            for (Role role : {Role::Server, Role::Local}) {
                const char* where = role == Role::Server ? "server" : "local";
                QTest::addRow("%s execute, %s", where, what) << op << role << Step::Execute << false << false;
                QTest::addRow("%s commit, %s", where, what) << op << role << Step::Commit << false << false;
                QTest::addRow("%s commit answer lost, %s", where, what) << op << role << Step::Commit << true << false;
            }
            QTest::addRow("offline execute, %s", what) << op << Role::Local << Step::Execute << false << true;
            QTest::addRow("offline commit, %s", what) << op << Role::Local << Step::Commit << false << true;
            QTest::addRow("offline commit answer lost, %s", what) << op << Role::Local << Step::Commit << true << true;
        }
    }
    void failedEntryKeepsRowAndStockTogether()
    {
        QFETCH(Operation, operation);
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        QFETCH(bool, offline);
        Checkout c(offline ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        c.online = !offline;
        data::Connection& products = offline ? c.local : c.server;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "100"});
        c.sale->start();
        const auto enter = [&](const char* q) {
            c.sale->addItem(QString::fromLatin1(q), QStringLiteral("789"), LookupKey::Barcode);
        };
        if (operation != Operation::NewRow)
            enter("1");
        const core::Quantity change = operation == Operation::Removal ? qty("-1") : qty("2");

        for (int occurrence = 1;; ++occurrence) {
            const QByteArray where = "occurrence " + QByteArray::number(occurrence);
            if (operation == Operation::Removal && c.rows() == 0)
                enter("1");
            const core::Quantity before = c.inSale(5);
            FaultInjection::fail({.role = role,
                                  .step = step,
                                  .occurrence = occurrence,
                                  .error = FaultInjection::Error::ConnectionLost,
                                  .afterStep = afterStep});
            bool failed = false;
            try {
                if (operation == Operation::Removal)
                    c.sale->removeItem(c.sale->items().value(0).row);
                else
                    enter("2");
            } catch (const data::DbError&) {
                failed = true;
            }
            const bool fired = FaultInjection::fired();
            FaultInjection::disarm();
            QCOMPARE(failed, fired);
            // The operator tries a failed removal again at once.
            const bool retried = failed && operation == Operation::Removal && c.rows() == 1;
            if (retried)
                c.sale->removeItem(c.sale->items().value(0).row);
            QVERIFY2(c.newSale()->resume() || c.rows() == 0, where);

            QVERIFY2(c.stock(products, 5) + c.inSale(5) == qty("100"), where);
            QCOMPARE(c.journal(), c.heldOnServer());
            QCOMPARE(c.rows(), c.inSale(5).isZero() ? 0 : 1);
            // A removal whose stock was back on the server when the
            // terminal's database failed is finished by settling.
            const bool finishedBySettling = operation == Operation::Removal && role == Role::Local && !offline;
            if (retried)
                QCOMPARE(c.inSale(5), before + change);
            else if (!afterStep && !finishedBySettling)
                QCOMPARE(c.inSale(5), failed ? before : before + change);
            else
                QVERIFY2(c.inSale(5) == before || c.inSale(5) == before + change, where);
            if (!fired)
                break;
            QVERIFY(occurrence < 50);
        }
        // Whatever was left in the sale goes back whole, once.
        c.sale->cancel();
        QCOMPARE(c.stock(products, 5), qty("100"));
        QVERIFY(c.journal().isEmpty());
    }

    // A sale taken up after the upgrade holds rows reserved before the server
    // kept its journal: settling leaves them and their stock alone, a new
    // entry of the product is journalled in a row of its own, and cancelling
    // returns both once.
    void rowsReservedBeforeTheJournalKeepTheirStock()
    {
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.sale->start();
        QVERIFY(c.sale->addItem(QStringLiteral("3"), QStringLiteral("789"), LookupKey::Barcode));
        c.local.execute(QStringLiteral("update VENDASTMP set ID_RESERVA = null"));
        c.server.execute(QStringLiteral("delete from RESERVAS_ESTQ"));

        auto resumed = c.newSale();
        QVERIFY(resumed->resume());
        QCOMPARE(c.rows(), 1);
        QCOMPARE(c.stock(c.server, 5), qty("7"));
        const auto again = resumed->addItem(QStringLiteral("2"), QStringLiteral("789"), LookupKey::Barcode);
        QVERIFY(again && !again->merged);
        QCOMPARE(c.stock(c.server, 5), qty("5"));
        QCOMPARE(c.journal(), (QMap<qint64, qint64>{{again->row, qty("2").units()}}));
        resumed->cancel();
        QCOMPARE(c.stock(c.server, 5), qty("10"));
        QVERIFY(c.journal().isEmpty());
    }

    // Two terminals sharing the server's database sell the same product at
    // the same time, each through its own attachment.
    void twoTerminalsLoseNoReservation()
    {
        Checkout first;
        first.addProduct(
            {.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "5000"});
        Checkout second;
        second.server.close();
        second.server.open(first.serverFile.params());
        first.sale->start();
        second.local.execute(QStringLiteral("update NRVENDA set NRVENDA = 500"));
        second.sale->start();

        std::atomic<int> failures{0};
        QMutex reasonLock;
        QString reason;
        const auto fail = [&](const QString& why) {
            ++failures;
            const QMutexLocker locked(&reasonLock);
            reason = why;
        };
        const auto sell = [&](pos::SaleInProgress* sale) {
            for (int i = 0; i < 1000; ++i) {
                try {
                    if (!sale->addItem(QStringLiteral("1"), QStringLiteral("789"), LookupKey::Barcode))
                        fail(QStringLiteral("product not found"));
                } catch (const std::exception& e) {
                    fail(QString::fromUtf8(e.what()));
                }
            }
        };
        QThread* a = QThread::create(sell, first.sale.get());
        QThread* b = QThread::create(sell, second.sale.get());
        a->start();
        b->start();
        QVERIFY(a->wait(QDeadlineTimer(300000)));
        QVERIFY(b->wait(QDeadlineTimer(300000)));
        delete a;
        delete b;
        QVERIFY2(failures.load() == 0, qPrintable(reason));
        QCOMPARE(first.inSale(5), qty("1000"));
        QCOMPARE(second.inSale(5), qty("1000"));
        QCOMPARE(first.stock(first.server, 5), qty("3000"));
    }
};

QTEST_GUILESS_MAIN(TstSaleReservations)
#include "tst_sale_reservations.moc"
