// The terminal's copy of the server's tables: replaced whole, table by table,
// its generators continuing after the highest key, the sale counter never
// lowered and the offline work left alone.
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "sync/local_mirror.h"
#include "sync/sync_progress.h"
#include "sync_fixture.h"

#include <QTest>

using synchronization::LocalMirror;

namespace {

// Keeps only the status texts, in order. Range and position are ignored.
struct RecordedProgress final : synchronization::SyncProgress {
    void setStatus(const QString& text) override { statuses << text; }
    void setRange(int) override {}
    void setPosition(int) override {}
    QStringList statuses;
};

// Advances the generator by one and returns the new value, so each call uses up a key.
qint64 nextLocalKey(data::Connection& local, const QString& table)
{
    qint64 key = 0;
    local.write([&](data::Transaction& tr) {
        key = tr.queryValue(QStringLiteral("select gen_id(") + table + QStringLiteral(", 1) from RDB$DATABASE"))
                  .toLongLong();
    });
    return key;
}

} // namespace

class TstLocalMirror : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Disarmed after every test, so a fault that never fired cannot leak into the next one.
    void cleanup() { data::FaultInjection::disarm(); }

    void tablesAreReplacedByTheServersRows()
    {
        SyncDatabases dbs;
        insertCustomer(dbs.server, 3, "ANA", "500,00", "120,00");
        insertCustomer(dbs.server, 8, "BRUNO", "0", "0");
        // A customer and a product that exist only in the terminal must be gone after the copy.
        insertCustomer(dbs.local, 5, "VELHO", "0", "0");
        insertProduct(dbs.local, {4, QStringLiteral("SOMENTE LOCAL"), {}});
        insertProduct(dbs.server, {2, QStringLiteral("ARROZ"), QStringLiteral("7891000100103"), "21,90", "12"});
        dbs.server.execute(QStringLiteral("insert into MSGCF (NRCAD, MSG, ATIVO) values (1, 'Volte sempre', 1)"));
        // The bank accounts go with the card operators; the terminal's old
        // account 9 had the number the server now gives account 3.
        dbs.server.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) values "
                                          "(3, 'BANCO CENTRAL', '1234-5', '0001', 250)"));
        dbs.server.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) values "
                                          "(7, 'BANCO NORTE', '777-1', '0200', 0)"));
        dbs.local.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) values "
                                         "(9, 'BANCO VELHO', '1234-5', '0009', 0)"));
        // Work done offline is not the mirror's.
        writeOfflineSale(dbs.local, {.number = 700, .items = {{2, "1", "21,90"}}, .cash = "11,90", .debit = "10,00"});

        RecordedProgress progress;
        LocalMirror(dbs.server, dbs.local, progress).run();

        QCOMPARE(dbs.local
                     .queryValue(QStringLiteral("select list(CODCLI || ':' || NMCLI || ':' || CREDREST, ',') from "
                                                "(select CODCLI, NMCLI, CREDREST from CLIENTE order by CODCLI)"))
                     .toString(),
                 QStringLiteral("3:ANA:380.00,8:BRUNO:0.00"));
        QCOMPARE(dbs.local
                     .queryValue(QStringLiteral("select list(NMPROD || ':' || QTDESTATU || ':' || CODBARRAS) "
                                                "from PRODUTO"))
                     .toString(),
                 QStringLiteral("ARROZ:12.000:7891000100103"));
        QCOMPARE(dbs.local.queryValue(QStringLiteral("select MSG from MSGCF")).toString(),
                 QStringLiteral("Volte sempre"));
        QCOMPARE(dbs.local.queryValue(QStringLiteral("select COD_AFCAIXA from AFCAIXA_TMP")).toInt(), 41);
        QCOMPARE(countRows(dbs.local, QStringLiteral("VENDAS")), 1);
        QCOMPARE(countRows(dbs.local, QStringLiteral("CAIXA")), 1);
        QCOMPARE(countRows(dbs.local, QStringLiteral("LANCCB")), 1);
        QCOMPARE(dbs.local
                     .queryValue(QStringLiteral("select list(ID_CONTA || ':' || NM_BANCO || ':' || NR_CONTA || ':' || "
                                                "AGENCIA, ',') from (select * from CB order by ID_CONTA)"))
                     .toString(),
                 QStringLiteral("3:BANCO CENTRAL:1234-5:0001,7:BANCO NORTE:777-1:0200"));
        // The highest account key copied is 7, so the next is 8. The old local account 9 does not
        // keep the generator higher.
        QCOMPARE(nextLocalKey(dbs.local, QStringLiteral("CB")), 8);

        // Ten tables are numbered in the statuses, and the last status reports completion.
        QCOMPARE(progress.statuses.first(), QStringLiteral("Tabela 1 de 10"));
        QVERIFY(progress.statuses.contains(QStringLiteral("Excluindo Clientes")));
        QVERIFY(progress.statuses.contains(QStringLiteral("Sincronizando Mensagem Cupom")));
        QVERIFY(progress.statuses.contains(QStringLiteral("Tabela 10 de 10")));
        // The accounts are copied within the step of the card operators.
        QCOMPARE(progress.statuses.filter(QStringLiteral("Tabela ")).size(), 10);
        QVERIFY(progress.statuses.filter(QStringLiteral("CB")).isEmpty());
        QCOMPARE(progress.statuses.last(), QStringLiteral("Sincronização concluída."));
    }

    // Rows the terminal has under the same key are brought in line, even when
    // the server swapped unique names between them.
    void changedRowsFollowTheServer_data()
    {
        QTest::addColumn<bool>("swapNames");
        QTest::newRow("price changed") << false;
        QTest::newRow("names swapped") << true;
    }
    void changedRowsFollowTheServer()
    {
        QFETCH(bool, swapNames);
        SyncDatabases dbs;
        // Both sides start with the same two products.
        for (data::Connection* c : {&dbs.local, &dbs.server}) {
            insertProduct(*c, {1, QStringLiteral("ARROZ"), {}, "10,00", "5"});
            insertProduct(*c, {2, QStringLiteral("FEIJAO"), {}, "8,00", "5"});
        }
        dbs.server.execute(QStringLiteral("update PRODUTO set VLVENDA = 11.50, QTDESTATU = 3 where CODPROD = 1"));
        // The swap goes through a temporary name, so no single update leaves two products with the
        // same name.
        if (swapNames) {
            dbs.server.execute(QStringLiteral("update PRODUTO set NMPROD = 'X' where CODPROD = 1"));
            dbs.server.execute(QStringLiteral("update PRODUTO set NMPROD = 'ARROZ' where CODPROD = 2"));
            dbs.server.execute(QStringLiteral("update PRODUTO set NMPROD = 'FEIJAO' where CODPROD = 1"));
        }
        synchronization::SilentProgress silent;
        // Copies just the product table, given its table name and its display label.
        LocalMirror(dbs.server, dbs.local, silent).copyTable({QStringLiteral("PRODUTO"), QStringLiteral("Produtos")});
        const QString sql =
            QStringLiteral("select list(CODPROD || ':' || NMPROD || ':' || VLVENDA || ':' || QTDESTATU, ',') "
                           "from (select * from PRODUTO order by CODPROD)");
        QCOMPARE(dbs.local.queryValue(sql).toString(), dbs.server.queryValue(sql).toString());
        QCOMPARE(dbs.local.queryValue(sql).toString().section(QLatin1Char(','), 0, 0),
                 swapNames ? QStringLiteral("1:FEIJAO:11.50:3.000") : QStringLiteral("1:ARROZ:11.50:3.000"));
    }

    // The generator continues after the highest key copied, whatever the
    // name order; an empty server table empties the copy and starts at 1.
    void generatorContinuesAfterTheHighestKey()
    {
        SyncDatabases dbs;
        // The names sort in the opposite order to the keys, so the generator must follow the
        // highest key, not the last row.
        insertProduct(dbs.server, {9, QStringLiteral("ABACAXI"), {}});
        insertProduct(dbs.server, {2, QStringLiteral("ZIMBRO"), {}});
        insertCustomer(dbs.local, 40, "LOCAL", "0", "0");
        // The local customer is inserted with key 40 directly, and this call moves the generator
        // on. With no customers on the server, the copy must still restart it at 1.
        nextLocalKey(dbs.local, QStringLiteral("CLIENTE"));
        synchronization::SilentProgress silent;
        LocalMirror(dbs.server, dbs.local, silent).run();
        QCOMPARE(nextLocalKey(dbs.local, QStringLiteral("PRODUTO")), 10);
        QCOMPARE(countRows(dbs.local, QStringLiteral("CLIENTE")), 0);
        QCOMPARE(nextLocalKey(dbs.local, QStringLiteral("CLIENTE")), 1);
    }

    void saleCounterIsNeverLowered_data()
    {
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("server");
        QTest::addColumn<int>("expected");
        QTest::newRow("local ahead") << 120 << 95 << 120;
        QTest::newRow("server ahead") << 95 << 120 << 120;
        // -1 leaves the terminal with no counter row, so the server's 37 is taken.
        QTest::newRow("local has no row") << -1 << 37 << 37;
    }
    void saleCounterIsNeverLowered()
    {
        QFETCH(int, local);
        QFETCH(int, server);
        QFETCH(int, expected);
        SyncDatabases dbs;
        dbs.local.execute(QStringLiteral("delete from NRVENDA"));
        if (local >= 0)
            dbs.local.execute(QStringLiteral("insert into NRVENDA (NRVENDA) values (?)"), {local});
        dbs.server.execute(QStringLiteral("delete from NRVENDA"));
        dbs.server.execute(QStringLiteral("insert into NRVENDA (NRVENDA) values (?)"), {server});
        synchronization::SilentProgress silent;
        LocalMirror(dbs.server, dbs.local, silent).run();
        // A single value must remain, the larger of the two counters.
        QCOMPARE(dbs.local.queryValue(QStringLiteral("select list(NRVENDA) from NRVENDA")).toString(),
                 QString::number(expected));
    }

    // A copy failing half-way leaves the terminal's table as it was.
    void failedCopyLeavesTheTableAsItWas()
    {
        SyncDatabases dbs;
        for (int code = 1; code <= 5; ++code)
            insertProduct(dbs.server, {code, QStringLiteral("NOVO %1").arg(code), {}});
        insertProduct(dbs.local, {77, QStringLiteral("ANTIGO"), {}});
        synchronization::SilentProgress silent;
        LocalMirror mirror(dbs.server, dbs.local, silent);
        // The fourth Execute on the terminal's connection fails as a lost connection, part-way
        // through the copy.
        data::FaultInjection::fail({.role = data::Role::Local,
                                    .step = data::Step::Execute,
                                    .occurrence = 4,
                                    .error = data::FaultInjection::Error::ConnectionLost});
        QVERIFY_THROWS_EXCEPTION(data::DbError,
                                 mirror.copyTable({QStringLiteral("PRODUTO"), QStringLiteral("Produtos")}));
        QVERIFY(data::FaultInjection::fired());
        // Only the old row remains, so the partial replacement did not persist.
        QCOMPARE(dbs.local.queryValue(QStringLiteral("select list(NMPROD) from PRODUTO")).toString(),
                 QStringLiteral("ANTIGO"));
        // The same mirror tried again copies all five rows and returns that count.
        QCOMPARE(mirror.copyTable({QStringLiteral("PRODUTO"), QStringLiteral("Produtos")}), 5);
        QCOMPARE(countRows(dbs.local, QStringLiteral("PRODUTO")), 5);
    }
};

QTEST_GUILESS_MAIN(TstLocalMirror)
#include "tst_local_mirror.moc"
