// Two terminal processes sell while the server keeps dropping them (every
// other attachment ended on the server, as when the server machine goes away
// and comes back): at the end every sale is on the server once, its stock
// taken once and its cash entry booked once.
#include "data/database.h"
#include "data/database_setup.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "support/product_rows.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace {

constexpr int Terminals = 2;
constexpr int SalesEach = 250;
constexpr int Products = 20;
constexpr int StartingStock = 1000;

} // namespace

class TstFlappingSoak : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySaleReachesTheServerOnce()
    {
        const QString serverDir = qEnvironmentVariable("BALCORA_TEST_SERVER_DIR");
        const QString password = qEnvironmentVariable("BALCORA_TEST_DB_PASSWORD");
        if (serverDir.isEmpty() || password.isEmpty())
            QSKIP("no Firebird server for tests (BALCORA_TEST_SERVER_DIR, BALCORA_TEST_DB_PASSWORD)");
        const int port = qEnvironmentVariableIntValue("BALCORA_TEST_SERVER_PORT");
        const quint16 serverPort = quint16(port > 0 ? port : 3050);
        const QString file = QDir(serverDir).absoluteFilePath(
            QStringLiteral("soak-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
        const data::ConnectionParams direct{QStringLiteral("127.0.0.1/%1:%2").arg(serverPort).arg(file),
                                            QStringLiteral("SYSDBA"), password};
        data::createMigratedDatabase(direct, data::SchemaKind::Server);
        {
            data::Connection server(data::Role::Server);
            server.open(direct);
            for (int code = 1; code <= Products; ++code)
                insertProduct(server, {code, QStringLiteral("PRODUTO %1").arg(code), {}, "2,00",
                                       QByteArray::number(StartingStock).constData()});
        }
        QTemporaryDir locals;
        QStringList localFiles;
        for (int t = 1; t <= Terminals; ++t) {
            localFiles << locals.filePath(QStringLiteral("local%1.fdb").arg(t));
            data::createMigratedDatabase({localFiles.last(), QStringLiteral("SYSDBA"), QString()}, data::SchemaKind::Local);
        }

        QList<QProcess*> terminals;
        int sold = 0;
        int failures = 0; // hand-backs the terminals saw fail
        for (int t = 1; t <= Terminals; ++t) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            connect(p, &QProcess::readyReadStandardOutput, this, [p, &sold, &failures] {
                while (p->canReadLine()) {
                    const QByteArray line = p->readLine().trimmed();
                    if (line == "sold")
                        ++sold;
                    else if (line.startsWith("done "))
                        failures += line.mid(5).toInt();
                }
            });
            p->start(QStringLiteral(BALCORA_FLAPPING_TERMINAL),
                     {direct.database, localFiles[t - 1], QString::number(10 + t), QString::number(SalesEach),
                      QString::number(Products)});
            terminals << p;
        }
        // Every 1,5 s while the terminals sell, the server ends their attachments.
        data::Connection admin(data::Role::Server);
        admin.open(direct);
        int drops = 0;
        QTimer flap;
        connect(&flap, &QTimer::timeout, this, [&] {
            if (sold == Terminals)
                return;
            drops += int(admin.execute(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                                      "current_connection and MON$SYSTEM_FLAG = 0")));
        });
        flap.start(1500);
        QTRY_VERIFY_WITH_TIMEOUT(sold == Terminals, 300000);
        for (QProcess* p : terminals) {
            QTRY_VERIFY_WITH_TIMEOUT(p->state() == QProcess::NotRunning, 90000);
            QCOMPARE(p->exitCode(), 0);
        }
        flap.stop();
        admin.close();
        QVERIFY(drops >= 3);
        QVERIFY(failures > 0);

        data::Connection server(data::Role::Server);
        server.open(direct);
        const auto value = [&](const char* sql) { return server.queryValue(QString::fromUtf8(sql)).toString(); };
        const QString total = QString::number(Terminals * SalesEach);
        QCOMPARE(value("select count(*) || '' from VENDAS"), total);
        QCOMPARE(value("select count(distinct NRVENDA) || '' from VENDAS"), total);
        QCOMPARE(value("select count(distinct NRDOC) || '/' || count(*) from CAIXA"), total + QLatin1Char('/') + total);
        QCOMPARE(value("select ((select sum(VLLANC) from CAIXA) - (select sum(VLTOTALCOBRADO) from VENDAS)) || '' "
                       "from RDB$DATABASE"),
                 QStringLiteral("0.00"));
        // Stock = start - sold, product by product.
        QCOMPARE(value("select count(*) || '' from PRODUTO P where P.QTDESTATU + coalesce((select sum(V.QTD) from "
                       "VENDAS V where V.CODPROD = P.CODPROD), 0) <> 1000 or P.QTDVENDIDA <> coalesce((select sum(V.QTD) "
                       "from VENDAS V where V.CODPROD = P.CODPROD), 0)"),
                 QStringLiteral("0"));
        server.close();
        data::Database db;
        db.attach(direct);
        db.drop();
    }
};

QTEST_GUILESS_MAIN(TstFlappingSoak)
#include "tst_flapping_soak.moc"
