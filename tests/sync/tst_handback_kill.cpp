// The program killed at any moment of a hand-back and started again: each
// sale reaches the server once, with its receivable and cash entry, and its
// stock is taken once.
#include "sync_fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each sale writes two item rows, one cash entry, one receivable and one bank entry.
constexpr int Sales = 600;

} // namespace

class TstHandbackKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedAnywhereThenRunAgainMovesEachSaleOnce()
    {
        SyncDatabases dbs;
        insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", "10000"});
        insertProduct(dbs.server, {2, QStringLiteral("FEIJAO"), {}, "8,00", "10000"});
        // Sale numbers run from 5000 to 5599. Items 20,00 and 8,00, cash 5,00, one instalment of
        // 20,00 and debit 3,00.
        for (int i = 0; i < Sales; ++i)
            writeOfflineSale(dbs.local, {.number = 5000 + i,
                                         .items = {{1, "2", "20,00"}, {2, "1", "8,00"}},
                                         .cash = "5,00",
                                         .instalments = 1,
                                         .instalment = "20,00",
                                         .debit = "3,00"});
        // The databases are the driver's alone while it runs.
        dbs.server.close();
        dbs.local.close();
        // The fixture lets go of the files so the driver can open them. The connections are
        // reopened after the loop.
        dbs.serverFile.release();
        dbs.localFile.db.detach();

        int kills = 0;
        bool finished = false;
        // At most 100 runs. The wait grows from 40 ms on the first run to 1525 ms on the
        // hundredth.
        for (int attempt = 0; attempt < 100 && !finished; ++attempt) {
            // A killed engine may leave its lock state behind: each run keeps its own.
            QTemporaryDir locks;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
            QProcess driver;
            driver.setProcessEnvironment(env);
            driver.setProcessChannelMode(QProcess::ForwardedChannels);
            driver.start(QStringLiteral(BALCORA_HANDBACK_KILL_DRIVER),
                         {dbs.serverFile.params().database, dbs.localFile.params().database});
            QVERIFY(driver.waitForStarted());
            // Later and later, so runs end inside the hand-back and one finishes.
            if (!driver.waitForFinished(40 + attempt * 15)) {
                // A run still going at its deadline is killed and reaped before the next one
                // starts.
                driver.kill();
                QVERIFY(driver.waitForFinished());
                ++kills;
            } else {
                // The run that finishes must exit normally with code 0. That ends the loop.
                QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
                QCOMPARE(driver.exitCode(), 0);
                finished = true;
            }
        }
        QVERIFY(finished);
        QVERIFY(kills > 0);

        dbs.server.open(dbs.serverFile.params());
        dbs.local.open(dbs.localFile.params());
        const auto value = [&](const char* sql) { return dbs.server.queryValue(QString::fromUtf8(sql)).toString(); };
        // Expects 1200 rows for 600 distinct sale numbers, two items per sale.
        QCOMPARE(value("select count(*) || '/' || count(distinct NRVENDA) from VENDAS"),
                 QStringLiteral("%1/%2").arg(2 * Sales).arg(Sales));
        QCOMPARE(value("select count(*) || '/' || count(distinct NRDOC) from CAIXA"),
                 QStringLiteral("%1/%1").arg(Sales));
        QCOMPARE(value("select count(*) || '/' || count(distinct NR_DOC) from LANCCB"),
                 QStringLiteral("%1/%1").arg(Sales));
        // Each receivable must point at its own sale's cash entry as "CX<key>".
        QCOMPARE(value("select count(*) from CAR C join CAIXA X on C.CODLANCCAIXA = 'CX' || X.CODLANC "
                       "and X.NRDOC = C.NRDOC"),
                 QString::number(Sales));
        QCOMPARE(value("select count(*) from CAR"), QString::number(Sales));
        // Product 1 ends at 8800 in stock with 1200 sold, and product 2 at 9400 with 600 sold,
        // printed with three decimals.
        QCOMPARE(value("select list(QTDESTATU || '/' || QTDVENDIDA) from (select QTDESTATU, QTDVENDIDA from PRODUTO "
                       "order by CODPROD)"),
                 QStringLiteral("%1.000/%2.000,%3.000/%4.000")
                     .arg(10000 - 2 * Sales)
                     .arg(2 * Sales)
                     .arg(10000 - Sales)
                     .arg(Sales));
        // After the hand-back the terminal keeps none of the offline rows.
        for (const char* table : {"CAIXA", "CAR", "VENDAS", "LANCCB"})
            QCOMPARE(countRows(dbs.local, QString::fromLatin1(table)), 0);
    }
};

QTEST_GUILESS_MAIN(TstHandbackKill)
#include "tst_handback_kill.moc"
