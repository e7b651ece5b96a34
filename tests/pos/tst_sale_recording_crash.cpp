// The checkout killed (kill -9) at random moments while it sells and records
// 200 scripted sales, started again each time: every sale is recorded exactly
// once, and stock, cash and receivables add up.
#include "recording_fixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

class TstSaleRecordingCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySaleOnceAfterKills()
    {
        const int target = 200;
        RecordingShop c;
        c.server.execute(QStringLiteral("update CLIENTE set CREDUS = 0, CREDREST = LIMCRED where CODCLI = 1"));
        c.server.execute(QStringLiteral("update PRODUTO set QTDESTATU = 10000"));
        c.server.close();
        c.local.close();
        c.serverFile.db.detach();
        c.localFile.db.detach();

        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        QElapsedTimer spent;
        spent.start();
        int kills = 0;
        for (;;) {
            // A killed engine may leave its lock state behind: each run keeps
            // its lock files apart.
            QTemporaryDir locks;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
            QProcess driver;
            driver.setProcessEnvironment(env);
            driver.start(QStringLiteral(BALCORA_SALE_RECORDING_DRIVER),
                         {c.serverFile.params().database, c.localFile.params().database, c.root.path(),
                          QString::number(target)});
            QVERIFY(driver.waitForStarted());
            // Killing stops after a bounded time so the run ends.
            const bool kill = spent.elapsed() < 20000;
            if (!driver.waitForFinished(kill ? int(random.bounded(20, 200)) : 120000)) {
                QVERIFY2(kill, "the driver did not finish");
                driver.kill();
                QVERIFY(driver.waitForFinished());
                ++kills;
                continue;
            }
            QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
                     driver.readAllStandardError().constData());
            break;
        }
        qInfo("%d kills", kills);

        c.server.open(c.serverFile.params());
        c.local.open(c.localFile.params());
        const auto value = [&](data::Connection& db, const char* sql) { return c.table(db, QString::fromUtf8(sql)); };
        QCOMPARE(value(c.server, "select count(distinct NRVENDA) from VENDAS"), QStringList{QString::number(target)});
        // No sale has an item twice, a cash entry twice or an instalment twice.
        QCOMPARE(value(c.server, "select NRVENDA from VENDAS group by NRVENDA, CODPROD having count(*) > 1"),
                 QStringList());
        QCOMPARE(value(c.server, "select NRDOC from CAIXA group by NRDOC having count(*) > 1"), QStringList());
        QCOMPARE(value(c.server, "select NRDOC from CAR group by NRDOC, DESCRCAR, NRPARC having count(*) > 1"),
                 QStringList());
        QCOMPARE(value(c.local, "select count(*) from VENDASTMP"), QStringList{QStringLiteral("0")});
        QCOMPARE(value(c.server, "select count(*) from RESERVAS_ESTQ"), QStringList{QStringLiteral("0")});
        // Stock taken = quantities sold; statistics grew once per item.
        QCOMPARE(value(c.server,
                       "select p.CODPROD from PRODUTO p where p.QTDESTATU + p.QTDVENDIDA <> 10000 "
                       "or p.QTDVENDIDA <> (select coalesce(sum(v.QTD), 0) from VENDAS v where v.CODPROD = p.CODPROD)"),
                 QStringList());
        // Cash entries, receivables and the customer's totals match the sales.
        const char* parts =
            "select sum(VLPGDIN), sum(VLPGCREDIARIO + VLPGCARTAO), sum(TOTAL) from "
            "(select NRVENDA, max(VLPGDIN) VLPGDIN, max(VLPGCREDIARIO) VLPGCREDIARIO, max(VLPGCARTAO) VLPGCARTAO, "
            "sum(VLTOTALCOBRADO) TOTAL from VENDAS group by NRVENDA)";
        const QStringList sums = value(c.server, parts).first().split(QLatin1Char('|'));
        QCOMPARE(value(c.server, "select sum(VLLANC) from CAIXA"), QStringList{sums[0]});
        QCOMPARE(value(c.server, "select sum(VLCOBRADO) from CAR"), QStringList{sums[1]});
        QCOMPARE(value(c.server, "select CREDUS from CLIENTE where CODCLI = 1"), QStringList{sums[1]});
        QCOMPARE(value(c.server,
                       "select sum(VLPGDIN + VLPGCREDIARIO + VLPGCARTAO) from "
                       "(select max(VLPGDIN) VLPGDIN, max(VLPGCREDIARIO) VLPGCREDIARIO, max(VLPGCARTAO) VLPGCARTAO "
                       "from VENDAS group by NRVENDA)"),
                 QStringList{sums[2]});
    }
};

QTEST_GUILESS_MAIN(TstSaleRecordingCrash)
#include "tst_sale_recording_crash.moc"
