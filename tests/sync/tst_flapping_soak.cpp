// Two terminal processes sell while the server keeps going out of reach and
// coming back (a relay between them and the server ends every connection and
// refuses new ones for a while): at the end every sale is on the server once,
// its stock taken once and its cash entry booked once.
#include "data/connection.h"
#include "loopback_relay.h"
#include "support/product_rows.h"
#include "support/server_database_under_test.h"
#include "support/template_database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Terminals times SalesEach (500) is the row count every final check expects.
constexpr int Terminals = 2;
constexpr int SalesEach = 250;
constexpr int Products = 20;
// The stock check near the end writes 1000 as a literal, so it must change together with this
// constant.
constexpr int StartingStock = 1000;
// Selling does not count as over until the relay has cut the server off at least this many times.
constexpr int MinimumOutages = 5;

// Where each thread of a process that stopped answering is waiting, for the log.
QString whereBlocked(qint64 pid)
{
    QString out;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto read = [&](const char* name) {
            QFile f(tasks + QLatin1Char('/') + task + QLatin1Char('/') + QLatin1String(name));
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
        };
        out += QStringLiteral("  thread %1: wchan %2, syscall %3\n").arg(task, read("wchan"), read("syscall"));
    }
    return out;
}

} // namespace

class TstFlappingSoak : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySaleReachesTheServerOnce()
    {
        // The soak needs a real server reached over TCP, because the relay sits on its port.
        ServerDatabaseUnderTest serverDb(QStringLiteral("soak.fdb"));
        if (!serverDb.onServer())
            QSKIP("no Firebird server for tests (BALCORA_TEST_SERVER_DIR, BALCORA_TEST_DB_PASSWORD)");
        const data::ConnectionParams& direct = serverDb.params();
        {
            // The products are written over a direct connection that closes at the end of this
            // block, before any terminal starts.
            data::Connection server(data::Role::Server);
            server.open(direct);
            for (int code = 1; code <= Products; ++code)
                insertProduct(server, {code,
                                       QStringLiteral("PRODUTO %1").arg(code),
                                       {},
                                       "2,00",
                                       QByteArray::number(StartingStock).constData()});
        }
        QTemporaryDir locals;
        QStringList localFiles;
        // Each terminal gets its own local database, copied from the local template.
        for (int t = 1; t <= Terminals; ++t) {
            localFiles << locals.filePath(QStringLiteral("local%1.fdb").arg(t));
            test_support::copyTemplateDatabase(data::SchemaKind::Local, localFiles.last());
        }

        // The terminals connect through the relay's port. The final checks connect directly.
        LoopbackRelay relay(serverDb.serverPort());
        const QString throughRelay = serverDb.throughPort(relay.port());
        QList<QProcess*> terminals;
        int sold = 0;
        int failures = 0; // hand-backs the terminals saw fail
        for (int t = 1; t <= Terminals; ++t) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Selling counts as over when sold equals Terminals, so each terminal is expected to
            // print "sold" once. A "done N" line adds the N hand-backs it saw fail.
            connect(p, &QProcess::readyReadStandardOutput, this, [p, &sold, &failures] {
                while (p->canReadLine()) {
                    const QByteArray line = p->readLine().trimmed();
                    if (line == "sold")
                        ++sold;
                    else if (line.startsWith("done "))
                        failures += line.mid(5).toInt();
                }
            });
            // Arguments are the connection through the relay, the terminal's file, machine number
            // 11 or 12, the sale count and the product count.
            p->start(QStringLiteral(BALCORA_FLAPPING_TERMINAL),
                     {throughRelay, localFiles[t - 1], QString::number(10 + t), QString::number(SalesEach),
                      QString::number(Products)});
            terminals << p;
        }
        // While the terminals sell (and until the server has been out of reach
        // a few times), it is reachable for 0,3 to 1,5 s and then out of reach
        // for 0,1 to 0,8 s, again and again.
        QRandomGenerator random(19);
        int outages = 0;
        QTimer flap;
        flap.setSingleShot(true);
        // Once selling is over and enough outages have happened, the handler restores the relay
        // and does not start the timer again. The hand-back then runs with the server reachable.
        connect(&flap, &QTimer::timeout, this, [&] {
            if (sold == Terminals && outages >= MinimumOutages) {
                relay.restore();
                return;
            }
            if (relay.isUp()) {
                relay.cut();
                ++outages;
                // bounded(100, 800) yields 100 to 799 ms of outage. The reachable spans below are
                // 300 to 1499 ms.
                flap.start(random.bounded(100, 800));
            } else {
                relay.restore();
                flap.start(random.bounded(300, 1500));
            }
        });
        // The first cut comes 500 ms after the terminals start.
        flap.start(500);
        // qWait runs the event loop, so the flap timer and the output slots keep firing while this
        // polls every 50 ms. On timeout it logs where each still-running terminal is blocked.
        const auto waitFor = [&](const std::function<bool()>& done, int ms, const char* what) {
            const QDeadlineTimer deadline(ms);
            while (!done() && !deadline.hasExpired())
                QTest::qWait(50);
            if (done())
                return true;
            for (QProcess* p : terminals)
                if (p->state() != QProcess::NotRunning)
                    qWarning("%s: terminal %lld still running\n%s", what, p->processId(),
                             qPrintable(whereBlocked(p->processId())));
            return false;
        };
        // Selling may take up to 5 minutes, and handing back up to 90 seconds after that.
        QVERIFY(waitFor([&] { return sold == Terminals && outages >= MinimumOutages; }, 300000, "selling"));
        QVERIFY(waitFor(
            [&] {
                return std::all_of(terminals.begin(), terminals.end(),
                                   [](QProcess* p) { return p->state() == QProcess::NotRunning; });
            },
            90000, "handing back"));
        for (QProcess* p : terminals)
            QCOMPARE(p->exitCode(), 0);
        flap.stop();
        qInfo("%d outages, %d connections cut, %d hand-backs broken off", outages, relay.cutConnections(), failures);
        // Both counts must be non-zero, which shows the outages actually broke connections and
        // hand-backs.
        QVERIFY(relay.cutConnections() > 0);
        QVERIFY(failures > 0);

        data::Connection server(data::Role::Server);
        server.open(direct);
        const auto value = [&](const char* sql) { return server.queryValue(QString::fromUtf8(sql)).toString(); };
        const QString total = QString::number(Terminals * SalesEach);
        // Equal total and distinct counts mean each sale number appears in exactly one VENDAS row.
        QCOMPARE(value("select count(*) || '' from VENDAS"), total);
        QCOMPARE(value("select count(distinct NRVENDA) || '' from VENDAS"), total);
        // One CAIXA row per sale document, with no document booked twice.
        QCOMPARE(value("select count(distinct NRDOC) || '/' || count(*) from CAIXA"), total + QLatin1Char('/') + total);
        // The cash booked must equal the amount charged, to the cent, so no entry was lost or
        // duplicated.
        QCOMPARE(value("select ((select sum(VLLANC) from CAIXA) - (select sum(VLTOTALCOBRADO) from VENDAS)) || '' "
                       "from RDB$DATABASE"),
                 QStringLiteral("0.00"));
        // Stock = start - sold, product by product.
        QCOMPARE(
            value("select count(*) || '' from PRODUTO P where P.QTDESTATU + coalesce((select sum(V.QTD) from "
                  "VENDAS V where V.CODPROD = P.CODPROD), 0) <> 1000 or P.QTDVENDIDA <> coalesce((select sum(V.QTD) "
                  "from VENDAS V where V.CODPROD = P.CODPROD), 0)"),
            QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TstFlappingSoak)
#include "tst_flapping_soak.moc"
