// The exchange killed (kill -9) at random moments while it exchanges an
// item of each of 100 recorded sales, started again each time: every sale's
// item is given back once, and stock, TROCADO, the new sales, cash entries
// and receivables add up.
#include "pos/recording_fixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

// Each line of this slot's output is checked against an exact number, so changing the stock, the
// sale count or the payment amounts means changing the expected strings too.
class TstExchangeRecordingCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyExchangeOnceAfterKills()
    {
        // Every expected count below is built from this number, so changing it changes all of
        // them.
        constexpr int Sales = 100;
        RecordingShop c;
        // Stock starts at 10000 so 100 sales never run either product short. ARROZ ends at 10000 -
        // 100*10 + 100*3 = 9300 and FEIJAO at 10000 - 100*5 = 9500, as checked below.
        c.server.execute(QStringLiteral("update PRODUTO set QTDESTATU = 10000"));
        // Credit used is reset to zero, so at the end CREDUS equals only what the credit exchanges
        // charged.
        c.server.execute(QStringLiteral("update CLIENTE set CREDUS = 0, CREDREST = LIMCRED where CODCLI = 1"));
        const pos::SalePayment cash{.kind = pos::PaymentKind::Cash,
                                    .total = money("100,00"),
                                    .split = {money("100,00"), {}, {}},
                                    .tendered = money("100,00"),
                                    .customer = {},
                                    .credit = std::nullopt,
                                    .card = std::nullopt};
        for (int i = 0; i < Sales; ++i)
            c.recordSale({QStringLiteral("10*789")}, cash);
        // Both connections are closed and the files detached before the driver starts, so this
        // process holds nothing open on the databases the driver works on.
        c.server.close();
        c.local.close();
        c.serverFile.db.detach();
        c.localFile.db.detach();

        // The seed is logged so a failing run's kill delays can be tied to it; all of them come
        // from `random`.
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        QElapsedTimer spent;
        spent.start();
        int kills = 0;
        for (;;) {
            // A fresh lock directory for each start, given to Firebird through FIREBIRD_LOCK, so
            // lock files left by a killed driver are never picked up by the next run.
            QTemporaryDir locks;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
            QProcess driver;
            driver.setProcessEnvironment(env);
            driver.start(QStringLiteral(BALCORA_EXCHANGE_RECORDING_DRIVER),
                         {c.serverFile.params().database, c.localFile.params().database});
            QVERIFY(driver.waitForStarted());
            // For the first 15 seconds each run is killed after 20 to 119 ms, since `bounded`
            // excludes the upper bound. After that one run gets 120 s to finish every exchange
            // that is left.
            const bool kill = spent.elapsed() < 15000;
            if (!driver.waitForFinished(kill ? int(random.bounded(20, 120)) : 120000)) {
                // A timeout is only allowed on a run that was meant to be killed.
                QVERIFY2(kill, "the driver did not finish");
                driver.kill();
                QVERIFY(driver.waitForFinished());
                ++kills;
                continue;
            }
            // The loop ends only on the first run that exits normally with code 0. Otherwise the
            // driver's stderr is shown.
            QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
                     driver.readAllStandardError().constData());
            break;
        }
        qInfo("%d kills", kills);

        // The server file is opened again only after the driver has finished, to read what it
        // left.
        c.server.open(c.serverFile.params());
        const auto value = [&](const char* sql) { return c.table(c.server, QString::fromUtf8(sql)); };
        const QString n = QString::number(Sales);
        QCOMPARE(value("select count(*), min(TROCADO), max(TROCADO) from VENDAS where CODPROD = 5"),
                 QStringList{n + QStringLiteral("|3,000|3,000")});
        // One DEVOLUCOES row, one TROCA row and one new sale per exchange.
        QCOMPARE(value("select count(*), count(distinct NRTROCA), count(distinct NRVENDA) from DEVOLUCOES"),
                 QStringList{n + QLatin1Char('|') + n + QLatin1Char('|') + n});
        QCOMPARE(value("select count(*), count(distinct NRTROCA), count(distinct NRVENDA_TROCA) from TROCA"),
                 QStringList{n + QLatin1Char('|') + n + QLatin1Char('|') + n});
        QCOMPARE(value("select count(*), count(distinct NRVENDA) from VENDAS where CODPROD = 6"),
                 QStringList{n + QLatin1Char('|') + n});
        QCOMPARE(
            value(
                "select count(*) from TROCA t where not exists (select 1 from DEVOLUCOES d where d.NRTROCA = t.NRTROCA)"),
            QStringList{QStringLiteral("0")});
        // Stock: 10 ARROZ sold and 3 back per sale; 5 FEIJAO out per exchange.
        QCOMPARE(value("select CODPROD, QTDESTATU, QTDVENDIDA from PRODUTO where CODPROD in (5, 6) order by CODPROD"),
                 (QStringList{QStringLiteral("5|9.300,000|700,000"), QStringLiteral("6|9.500,000|500,000")}));
        // The difference once per exchange: a cash entry or 3 instalments.
        const QStringList paid =
            value("select (select count(*) from CAIXA where OBS starting with 'Diferença'), "
                  "(select count(distinct NRDOC) from CAR where DESCRCAR = 'VENDA CREDIÁRIO'), "
                  "(select count(*) from CAR where DESCRCAR = 'VENDA CREDIÁRIO') from RDB$DATABASE")
                .first()
                .split(QLatin1Char('|'));
        // Each exchange's difference is paid once, either as a 'Diferença' cash entry or as one
        // credit document, so the two counts add up to 100.
        QCOMPARE(paid[0].toInt() + paid[1].toInt(), Sales);
        QCOMPARE(paid[2].toInt(), 3 * paid[1].toInt());
        // Each credit exchange charges 13,00. For example, 40 credit documents give 520,00 in CAR
        // and 520,00 in CREDUS.
        QCOMPARE(value("select sum(VLCOBRADO) from CAR"),
                 QStringList{core::ptbr::money(money("13,00") * qint64(paid[1].toInt()))});
        QCOMPARE(value("select CREDUS from CLIENTE where CODCLI = 1"),
                 QStringList{core::ptbr::money(money("13,00") * qint64(paid[1].toInt()))});
    }
};

QTEST_GUILESS_MAIN(TstExchangeRecordingCrash)
#include "tst_exchange_recording_crash.moc"
