// A client terminal whose server goes silent in the middle of a call (its
// machine powered off, a cable pulled: nothing resets the connection). The
// call fails within seconds instead of waiting for TCP to give up, the sale
// in progress stays as it was, and once the server is back the work is
// finished there exactly once.
#include "../pos/recording_fixture.h"
#include "loopback_relay.h"

#include "data/db_error.h"
#include "data/server_watchdog.h"
#include "platform/reachability_probe.h"
#include "sync/offline_handback.h"
#include "sync/sync_progress.h"
#include "support/server_database_under_test.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

using pos::PaymentKind;

namespace {

// The longest a terminal may stay frozen once its server is gone.
constexpr qint64 FrozenAtMostMs = 15000;

pos::SalePayment paidInCash(const char* total)
{
    return {.kind = PaymentKind::Cash,
            .total = money(total),
            .split = {money(total), {}, {}},
            .tendered = money(total),
            .customer = {},
            .credit = std::nullopt,
            .card = std::nullopt};
}

void handBack(RecordingShop& shop)
{
    synchronization::SilentProgress silent;
    synchronization::OfflineHandback(shop.server, shop.local, 12, silent).run();
}

} // namespace

class TstSilentServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void callEndsAndWorkIsDoneOnce_data()
    {
        QTest::addColumn<QString>("during");
        QTest::newRow("scan") << "scan";
        QTest::newRow("recording") << "recording";
        QTest::newRow("hand-back") << "hand-back";
    }

    void callEndsAndWorkIsDoneOnce()
    {
        QFETCH(QString, during);
        const bool scan = during == QLatin1String("scan");
        ServerDatabaseUnderTest serverDb(QStringLiteral("silent.fdb"));
        if (!serverDb.onServer())
            QSKIP("no Firebird server for tests (BALCORA_TEST_SERVER_DIR, BALCORA_TEST_DB_PASSWORD)");
        LoopbackRelay relay(serverDb.serverPort());
        data::ConnectionParams throughRelay = serverDb.params();
        throughRelay.database = serverDb.throughPort(relay.port());
        RecordingShop shop(platform::InstallationMode::Client, throughRelay);
        // As the monitor finds it: the server's port no longer answers.
        platform::SystemReachabilityProbe probe;
        const QString target = QStringLiteral("127.0.0.1:%1").arg(relay.port());
        data::ServerWatchdog watchdog(shop.server.database(),
                                      [&] { return !probe.answers(target, std::chrono::milliseconds(1000)); });

        shop.sell({QStringLiteral("2*789")});
        const qint32 number = shop.sale->number();
        if (during == QLatin1String("hand-back")) {
            shop.online = false;
            shop.newRecording()->record(shop.finished(paidInCash("20,00")));
            shop.online = true;
        }
        const int itemsBefore = shop.rows();

        relay.silence();
        QElapsedTimer frozen;
        frozen.start();
        // Should the call stay blocked, a reset ends it so the test can fail.
        std::atomic<bool> ended{false};
        std::thread backstop([&] {
            for (int waited = 0; waited < 2 * FrozenAtMostMs && !ended; waited += 50)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!ended)
                relay.cut();
        });
        QString failure;
        try {
            if (scan)
                shop.sale->addItem(QStringLiteral("1"), QStringLiteral("790"), pos::LookupKey::Barcode);
            else if (during == QLatin1String("recording"))
                shop.newRecording()->record(shop.finished(paidInCash("20,00")));
            else
                handBack(shop);
        } catch (const data::DbError& e) {
            failure = e.text();
        }
        const qint64 ms = frozen.elapsed();
        ended = true;
        backstop.join();
        qInfo("%s: the call ended %lld ms after the server went silent", qPrintable(during), ms);
        QVERIFY2(!failure.isEmpty(), "the call went through a silent server");
        QVERIFY2(ms < FrozenAtMostMs, qPrintable(QStringLiteral("frozen for %1 ms").arg(ms)));
        QCOMPARE(shop.rows(), itemsBefore);

        // The server is back: the terminal attaches again and finishes the work.
        relay.restore();
        QTRY_VERIFY(probe.answers(target, std::chrono::milliseconds(1000)));
        shop.server.close();
        shop.server.open(throughRelay);
        if (scan) {
            const auto added = shop.sale->addItem(QStringLiteral("1"), QStringLiteral("790"), pos::LookupKey::Barcode);
            QVERIFY(added);
            QCOMPARE(shop.rows(), itemsBefore + 1);
            shop.newRecording()->record(shop.finished(paidInCash("28,60")));
        } else if (during == QLatin1String("recording")) {
            // The commit may have reached the server before the silence.
            if (pos::checkSentSale(shop.databases, number) != pos::SentSale::Recorded)
                shop.newRecording()->record(shop.finished(paidInCash("20,00")));
        } else {
            handBack(shop);
        }
        shop.newSale()->settle();
        QCOMPARE(shop.rows(), 0);
        QCOMPARE(RecordingShop::table(
                     shop.server, QStringLiteral("select CODPROD, QTD from VENDAS where NRVENDA = ? order by CODPROD"),
                     {number}),
                 scan ? QStringList({QStringLiteral("5|2,000"), QStringLiteral("6|1,000")})
                      : QStringList({QStringLiteral("5|2,000")}));
        QCOMPARE(
            shop.server
                .queryValue(QStringLiteral("select count(*) from CAIXA where NRDOC = ?"), {QString::number(number)})
                .toInt(),
            1);
        QCOMPARE(
            RecordingShop::table(shop.server, QStringLiteral("select CODPROD, QTDESTATU from PRODUTO where CODPROD "
                                                             "in (5, 6) order by CODPROD")),
            scan ? QStringList({QStringLiteral("5|98,000"), QStringLiteral("6|99,000")})
                 : QStringList({QStringLiteral("5|98,000"), QStringLiteral("6|100,000")}));
        QCOMPARE(shop.server.queryValue(QStringLiteral("select count(*) from RESERVAS_ESTQ")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstSilentServer)
#include "tst_silent_server.moc"
