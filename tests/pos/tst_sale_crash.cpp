// The program killed mid-sale, also between the server's commit of an item's
// stock and the commit of its row: the next start takes the sale up with its
// number, shift, items and reservations, the stock held for no row given
// back, and cancelling it returns the rest.
#include "checkout_fixture.h"

#include <QProcess>
#include <QTest>

class TstSaleCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resumeAfterKill_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<QByteArray>("heldBeforeResume"); // by 789 and 791 on the server
        QTest::newRow("after two items") << QString() << QByteArray("3 0");
        QTest::newRow("a new item between its commits") << QStringLiteral("new") << QByteArray("3 4");
        QTest::newRow("a re-entry between its commits") << QStringLiteral("again") << QByteArray("7 0");
    }
    void resumeAfterKill()
    {
        QFETCH(QString, between);
        QFETCH(QByteArray, heldBeforeResume);
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.addProduct({.code = 6, .name = QStringLiteral("FEIJAO"), .barcode = QStringLiteral("790"), .stock = "10"});
        c.addProduct({.code = 7, .name = QStringLiteral("MILHO"), .barcode = QStringLiteral("791"), .stock = "10"});
        c.local.execute(QStringLiteral("update NRVENDA set NRVENDA = 304"));
        // The databases are the killed program's alone while it runs.
        c.server.close();
        c.local.close();
        c.serverFile.db.detach();
        c.localFile.db.detach();

        // A killed engine may leave its shared lock state behind: the driver
        // keeps its lock files apart.
        QTemporaryDir locks;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
        QProcess driver;
        driver.setProcessEnvironment(env);
        QStringList args{c.serverFile.params().database, c.localFile.params().database, c.root.path()};
        if (!between.isEmpty())
            args << between;
        driver.start(QStringLiteral(BALCORA_SALE_CRASH_DRIVER), args);
        QVERIFY(driver.waitForStarted());
        QVERIFY2(driver.waitForReadyRead(60000), qPrintable(driver.readAllStandardError()));
        QCOMPARE(driver.readAllStandardOutput().trimmed(), QByteArray("pronto"));
        driver.kill();
        QVERIFY(driver.waitForFinished());

        c.server.open(c.serverFile.params());
        c.local.open(c.localFile.params());
        const QList<QByteArray> held = heldBeforeResume.split(' ');
        QCOMPARE(c.stock(c.server, 5), qty("10") - qty(held[0].constData()));
        QCOMPARE(c.stock(c.server, 7), qty("10") - qty(held[1].constData()));
        auto sale = c.newSale();
        QVERIFY(sale->resume());
        QCOMPARE(sale->number(), 127305);
        QCOMPARE(sale->shift(), 41);
        QCOMPARE(sale->items().size(), 2);
        QCOMPARE(c.stock(c.server, 5) + c.inSale(5), qty("10"));
        QCOMPARE(c.stock(c.server, 6) + c.inSale(6), qty("10"));
        QCOMPARE(c.stock(c.server, 7), qty("10"));
        QCOMPARE(c.inSale(5), qty("3"));
        QCOMPARE(c.journal(), c.heldOnServer());
        QCOMPARE(sale->receiptNumber(), QStringLiteral("127305"));
        sale->cancel();
        QCOMPARE(c.stock(c.server, 5), qty("10"));
        QCOMPARE(c.stock(c.server, 6), qty("10"));
        QCOMPARE(c.rows(), 0);
        QVERIFY(c.journal().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstSaleCrash)
#include "tst_sale_crash.moc"
