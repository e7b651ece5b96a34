// An item row and its stock reservation never part: entering an item failed
// at any step leaves both or neither, and two terminals reserving the same
// product at once lose no reservation.
#include "checkout_fixture.h"

#include "data/db_error.h"
#include "data/fault_injection.h"

#include <QTest>
#include <QThread>

#include <atomic>

using data::FaultInjection;
using data::Role;
using data::Step;
using pos::LookupKey;

Q_DECLARE_METATYPE(data::Role)
Q_DECLARE_METATYPE(data::Step)

class TstSaleReservations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FaultInjection::disarm(); }

    void failedEntryKeepsRowAndStockTogether_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("alreadyInSale");
        for (bool merged : {false, true}) {
            const char* what = merged ? "re-entry" : "new row";
            QTest::addRow("server execute, %s", what) << Role::Server << Step::Execute << merged;
            QTest::addRow("server commit, %s", what) << Role::Server << Step::Commit << merged;
            QTest::addRow("local execute, %s", what) << Role::Local << Step::Execute << merged;
            QTest::addRow("local commit, %s", what) << Role::Local << Step::Commit << merged;
        }
    }
    void failedEntryKeepsRowAndStockTogether()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, alreadyInSale);
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "100"});
        c.sale->start();
        if (alreadyInSale)
            QVERIFY(c.sale->addItem(QStringLiteral("1"), QStringLiteral("789"), LookupKey::Barcode));
        const auto consistent = [&] { return c.stock(c.server, 5) + c.inSale(5) == qty("100"); };

        for (int occurrence = 1;; ++occurrence) {
            const core::Quantity before = c.inSale(5);
            FaultInjection::fail({.role = role, .step = step, .occurrence = occurrence,
                                  .error = FaultInjection::Error::ConnectionLost});
            bool failed = false;
            try {
                c.sale->addItem(QStringLiteral("2"), QStringLiteral("789"), LookupKey::Barcode);
            } catch (const data::DbError&) {
                failed = true;
            }
            const bool fired = FaultInjection::fired();
            FaultInjection::disarm();
            QVERIFY2(consistent(), qPrintable(QStringLiteral("occurrence %1").arg(occurrence)));
            QCOMPARE(failed, fired);
            QCOMPARE(c.inSale(5), failed ? before : before + qty("2"));
            QCOMPARE(c.rows(), c.inSale(5).isZero() ? 0 : 1);
            if (!fired)
                break;
            QVERIFY(occurrence < 50);
        }
    }

    // Two terminals sharing the server's database sell the same product at
    // the same time, each through its own attachment.
    void twoTerminalsLoseNoReservation()
    {
        Checkout first;
        first.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "5000"});
        Checkout second;
        second.server.close();
        second.server.open(first.serverFile.params());
        first.sale->start();
        second.local.execute(QStringLiteral("update NRVENDA set NRVENDA = 500"));
        second.sale->start();

        std::atomic<int> failures{0};
        const auto sell = [&failures](pos::SaleInProgress* sale) {
            for (int i = 0; i < 1000; ++i) {
                try {
                    if (!sale->addItem(QStringLiteral("1"), QStringLiteral("789"), LookupKey::Barcode))
                        ++failures;
                } catch (...) {
                    ++failures;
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
        QCOMPARE(failures.load(), 0);
        QCOMPARE(first.inSale(5), qty("1000"));
        QCOMPARE(second.inSale(5), qty("1000"));
        QCOMPARE(first.stock(first.server, 5), qty("3000"));
    }
};

QTEST_GUILESS_MAIN(TstSaleReservations)
#include "tst_sale_reservations.moc"
