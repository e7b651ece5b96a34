// The hand-back of a terminal's offline work: each sale whole, once, with its
// receivables pointing at the server's cash entry, every column carried, the
// stock taken where it was not taken already, customers' totals added to
// theirs, and work of a closed shift reported.
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "sync/offline_handback.h"
#include "sync/sync_progress.h"
#include "sync_fixture.h"

#include <QTest>

using data::FaultInjection;
using data::Role;
using data::Step;
using synchronization::OfflineHandback;

Q_DECLARE_METATYPE(Role)
Q_DECLARE_METATYPE(Step)

namespace {

// Runs one complete hand-back from the terminal's database to the server's as the given terminal
// number (12 unless told otherwise), with a progress sink that shows nothing, and returns the
// run's counts. A DbError thrown by run() is not caught here, so the interruption test sees it.
OfflineHandback::Result handBack(SyncDatabases& dbs, int machine = 12)
{
    synchronization::SilentProgress silent;
    return OfflineHandback(dbs.server, dbs.local, machine, silent).run();
}

// Reads the first column of the first row as text; the queries concatenate several columns with
// separators so that one comparison checks them all.
QString text(data::Connection& c, const QString& sql) { return c.queryValue(sql).toString(); }

// Once a hand-back has completed, none of these terminal tables may keep a row; the failure
// message names the table that did.
void expectLocalEmpty(SyncDatabases& dbs)
{
    for (const char* table : {"CAIXA", "CAR", "VENDAS", "VENDAS_CLIENTE", "LANCCB"})
        QVERIFY2(countRows(dbs.local, QString::fromLatin1(table)) == 0, table);
}

// Three sales of products 1 (stock 50) and 2 (stock 20): the first two with
// a cash entry and two receivables each, the third in cash and by debit card.
void writeThreeSales(SyncDatabases& dbs)
{
    // Worked totals for the interruption test: 1201 is 28,00 (8,00 cash plus two receivables of
    // 10,00), 1202 is 30,00 (10,00 plus two of 10,00), and 1203 is 32,00 (20,00 cash plus 12,00 by
    // debit card). Product 1 loses 2 + 3 and product 2 loses 1 + 4, so their stock ends at 45 and
    // 15.
    insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
    insertProduct(dbs.server, {2, QStringLiteral("FEIJAO"), {}, "8,00", "20"});
    writeOfflineSale(dbs.local, {.number = 1201,
                                 .items = {{1, "2", "20,00"}, {2, "1", "8,00"}},
                                 .cash = "8,00",
                                 .instalments = 2,
                                 .instalment = "10,00"});
    writeOfflineSale(
        dbs.local,
        {.number = 1202, .items = {{1, "3", "30,00"}}, .cash = "10,00", .instalments = 2, .instalment = "10,00"});
    writeOfflineSale(dbs.local, {.number = 1203, .items = {{2, "4", "32,00"}}, .cash = "20,00", .debit = "12,00"});
}

} // namespace

class TstOfflineHandback : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a fault left armed by a failed check cannot fire in the
    // next test.
    void cleanup() { FaultInjection::disarm(); }

    void twoSalesOfOneProductMoveWithItsStatistics()
    {
        SyncDatabases dbs;
        // CAFE starts with 30 in stock; the two sales below take 2 + 3 = 5 of it, leaving 25.
        insertProduct(dbs.server, {5, QStringLiteral("CAFE"), {}, "12,00", "30"});
        // This per-unit value, times the 5 units sold, gives the 21,25 part of the booked
        // VLLUCROVENDIDO.
        dbs.server.execute(QStringLiteral("update PRODUTO set VLPU = 4.25 where CODPROD = 5"));
        writeOfflineSale(dbs.local, {.number = 1201, .items = {{5, "2", "24,00"}}, .cash = "24,00"});
        // The second item has the mark "L" and no reservation, so its stock is taken on the
        // server. Its last two amounts reappear as SOMADESCAPLIC 1.50 and SOMAACRESAPLIC 0.50, and
        // their difference moves the profit.
        writeOfflineSale(
            dbs.local,
            {.number = 1202, .items = {{5, "3", "35,00", QStringLiteral("L"), {}, "1,50", "0,50"}}, .cash = "35,00"});
        // Sold at the price of table I, whose profit per unit is booked.
        dbs.local.execute(QStringLiteral("update VENDAS set VLPROD = 12"));

        const OfflineHandback::Result result = handBack(dbs);

        // Both sales were paid in cash, so two sales bring two cash entries.
        QCOMPARE(result.sales, 2);
        QCOMPARE(result.cashEntries, 2);
        QVERIFY(result.closedShifts.isEmpty());
        // 30 - 5; profit 5 x 4,25 + (0,50 - 1,50).
        QCOMPARE(
            text(dbs.server, QStringLiteral("select QTDESTATU || ' ' || QTDVENDIDA || ' ' || VLVZSVENDIDO || ' ' || "
                                            "SOMADESCAPLIC || ' ' || SOMAACRESAPLIC || ' ' || VLLUCROVENDIDO "
                                            "from PRODUTO where CODPROD = 5")),
            QStringLiteral("25.000 5.000 59.00 1.50 0.50 20.25"));
        // The inner ordered select fixes the order in which list() concatenates, so the expected
        // string does not depend on row order.
        QCOMPARE(text(dbs.server, QStringLiteral("select list(NRVENDA || ':' || QTD) from "
                                                 "(select NRVENDA, QTD from VENDAS order by NRVENDA)")),
                 QStringLiteral("1201:2.000,1202:3.000"));
        // The terminal's copies are deleted once the server holds them, which is why the second
        // run below finds nothing.
        expectLocalEmpty(dbs);
        // Nothing is left to move: a second run changes nothing.
        QVERIFY(!OfflineHandback::pending(dbs.local));
        // A run with nothing pending reports zero sales and leaves the stock at 25, not 20.
        QCOMPARE(handBack(dbs).sales, 0);
        QCOMPARE(text(dbs.server, QStringLiteral("select QTDESTATU || '' from PRODUTO where CODPROD = 5")),
                 QStringLiteral("25.000"));
    }

    // Every column both tables have reaches the server, and a receivable's
    // cash entry is named by the server's key.
    void everyColumnAndTheCashLinkAreCarried()
    {
        SyncDatabases dbs;
        insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
        // Server keys ahead of the terminal's.
        dbs.server.execute(QStringLiteral("alter sequence CAIXA restart with 500"));
        dbs.server.execute(QStringLiteral("alter sequence LANCCB restart with 70"));
        // The 10,00 total is split into 2,00 cash, two receivables of 3,00 and 2,00 by debit card;
        // only the debit part makes a bank entry.
        writeOfflineSale(dbs.local, {.number = 1201,
                                     .items = {{1, "1", "10,00"}},
                                     .cash = "2,00",
                                     .instalments = 2,
                                     .instalment = "3,00",
                                     .debit = "2,00"});
        QCOMPARE(handBack(dbs).bankEntries, 1);
        QCOMPARE(
            text(dbs.server, QStringLiteral("select VLPGCARTAODEB || ' ' || CODHIST || ' ' || TPPGTO from VENDAS")),
            QStringLiteral("2.00 9 À VISTA"));
        // Every shared LANCCB column is carried. ID_LANC is the server's own key, 71, and the
        // other values are the ones writeOfflineSale put in the terminal's row.
        QCOMPARE(
            text(dbs.server, QStringLiteral("select ID_LANC || '|' || TP_LANC || '|' || VL_LANC || '|' || DESCR_LANC "
                                            "|| '|' || TP_DOC || '|' || NR_DOC || '|' || OBS || '|' || DTCAD || '|' "
                                            "|| HRCAD || '|' || USUARIO || '|' || NRAFCAIXA || '|' || ID_CONTA || '|' "
                                            "|| NM_BANCO || '|' || NR_CONTA || '|' || AGENCIA from LANCCB")),
            QStringLiteral("71|Entrada|2.00|VENDA CARTÃO DÉBITO|Nº da Venda|1201|AUT-5|2026-03-10|11:00:00.0000|"
                           "caixa|41|1|BANCO CENTRAL|1234-5|0001"));
        // SINC_ORIGEM lists 71 under LANCCB, the server key that the bank entry received.
        QCOMPARE(text(dbs.server, QStringLiteral("select list(CODSERV) from SINC_ORIGEM where TABELA = 'LANCCB'")),
                 QStringLiteral("71"));
        // The cash entry was given the server key 501.
        QCOMPARE(text(dbs.server, QStringLiteral("select CODLANC || ' ' || NRDOC || ' ' || VLLANC from CAIXA")),
                 QStringLiteral("501 1201 2.00"));
        // Both receivables name the cash entry as "CX" plus the server key, that is CX501, and not
        // the terminal's key. Their card operation number is carried unchanged.
        QCOMPARE(
            text(dbs.server, QStringLiteral("select list(NRPARC || ':' || CODLANCCAIXA || ':' || NROPERACARTAO) from "
                                            "(select NRPARC, CODLANCCAIXA, NROPERACARTAO from CAR order by NRPARC)")),
            QStringLiteral("1:CX501:OP-77,2:CX501:OP-77"));
    }

    // The server's stock is taken for an item only where it was not taken
    // already: an item the server still holds reserved for this terminal
    // ends its entry instead.
    void stockIsTakenWhereItWasNotReserved_data()
    {
        // mark is the item's reservation mark (null for none). entryOnServer says whether the
        // server still holds this terminal's entry. stockBefore is the server stock before the
        // hand-back.
        QTest::addColumn<QVariant>("mark");
        QTest::addColumn<bool>("entryOnServer");
        QTest::addColumn<QString>("stockBefore");
        // 50 at first: whichever way the item's 3 were held, 47 remain.
        QTest::newRow("reserved on the server") << QVariant(QStringLiteral("S")) << true << QStringLiteral("47");
        // Marked as held on the server, but no entry is left there, so the stock stands at 50 and
        // the hand-back has to take the 3 itself.
        QTest::newRow("server entry given back meanwhile")
            << QVariant(QStringLiteral("S")) << false << QStringLiteral("50");
        // Held only in the terminal's copy ("L"), or not marked at all: the server never took the
        // 3, so the hand-back takes them.
        QTest::newRow("reserved here") << QVariant(QStringLiteral("L")) << false << QStringLiteral("50");
        QTest::newRow("no mark") << QVariant() << false << QStringLiteral("50");
    }
    void stockIsTakenWhereItWasNotReserved()
    {
        QFETCH(QVariant, mark);
        QFETCH(bool, entryOnServer);
        QFETCH(QString, stockBefore);
        SyncDatabases dbs;
        // The QByteArray is kept in a named variable so that the pointer from constData() stays
        // valid while insertProduct uses it.
        const QByteArray stock = stockBefore.toLatin1();
        insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", stock.constData()});
        // The entry that terminal 12 made for sale 1201, with ID_RESERVA 6 and quantity 3,
        // matching the item written below.
        if (entryOnServer)
            dbs.server.execute(
                QStringLiteral("insert into RESERVAS_ESTQ (NRMAQ, NRVENDA, ID_RESERVA, CODPROD, QTD, DTCAD) "
                               "values (12, 1201, 6, 1, 3, current_timestamp)"));
        // Another terminal's entry of the same number stays.
        dbs.server.execute(QStringLiteral("insert into RESERVAS_ESTQ (NRMAQ, NRVENDA, ID_RESERVA, CODPROD, QTD, DTCAD) "
                                          "values (13, 1201, 6, 1, 1, current_timestamp)"));
        // The item carries the row's mark and reservation ID 6.
        writeOfflineSale(dbs.local, {.number = 1201, .items = {{1, "3", "30,00", mark, 6}}, .cash = "30,00"});
        handBack(dbs);
        // The result is 47 in every row: either 50 − 3 taken by the hand-back, or the 47 already
        // there when the server's entry is ended.
        QCOMPARE(text(dbs.server, QStringLiteral("select QTDESTATU || '' from PRODUTO where CODPROD = 1")),
                 QStringLiteral("47.000"));
        // Only terminal 13's entry is left, so the hand-back removes entries by its own terminal
        // number, not by sale number and reservation ID alone.
        QCOMPARE(text(dbs.server, QStringLiteral("select list(NRMAQ) from RESERVAS_ESTQ")), QStringLiteral("13"));
    }

    // What a sale added to its customer is added to the server's values,
    // changed meanwhile by another terminal.
    void customerTotalsMoveAsAmountsAdded()
    {
        SyncDatabases dbs;
        insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
        insertCustomer(dbs.server, 3, "ANA", "500,00", "150,00", "900,00");
        // 40,00 sold to customer 3 on credit, as two receivables of 20,00 with no cash.
        writeOfflineSale(
            dbs.local,
            {.number = 1201, .items = {{1, "4", "40,00"}}, .instalments = 2, .instalment = "20,00", .customer = 3});
        handBack(dbs);
        // The sale's 40,00 is added to the server's values: 150,00 becomes 190,00 and 900,00
        // becomes 940,00. CREDREST ends at 310,00, which is 500,00 minus the new 190,00.
        QCOMPARE(text(dbs.server, QStringLiteral("select CREDUS || ' ' || CREDREST || ' ' || VL_PG_EM_COMPRAS "
                                                 "from CLIENTE where CODCLI = 3")),
                 QStringLiteral("190.00 310.00 940.00"));
        // Both receivables carry the customer's code.
        QCOMPARE(text(dbs.server, QStringLiteral("select list(CODCLI) from CAR")), QStringLiteral("3,3"));
    }

    // Work of a shift closed on the server meanwhile is booked and reported.
    void workOfAClosedShiftIsReported()
    {
        SyncDatabases dbs;
        insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
        // Sales 1201 and 1202 are written in shift 40; 1203 keeps writeOfflineSale's default
        // shift.
        writeOfflineSale(dbs.local, {.number = 1201, .items = {{1, "1", "10,00"}}, .cash = "10,00", .shift = 40});
        writeOfflineSale(
            dbs.local, {.number = 1202, .items = {{1, "2", "20,00"}, {1, "1", "7,50"}}, .cash = "27,50", .shift = 40});
        writeOfflineSale(dbs.local, {.number = 1203, .items = {{1, "1", "10,00"}}, .cash = "10,00"});
        const OfflineHandback::Result result = handBack(dbs);
        QCOMPARE(result.sales, 3);
        // Shift 40's amount is 10,00 + 27,50 = 37,50; nothing from 1203 is reported.
        QCOMPARE(result.closedShifts, (QList<OfflineHandback::ClosedShift>{{40, money("37,50")}}));
        // closedShiftsText joins the reported shifts into one message with CRLF line breaks, one
        // line per shift with its amount.
        QCOMPARE(OfflineHandback::closedShiftsText(result),
                 QStringLiteral("Foram enviados ao servidor lançamentos feitos sem conexão em turnos que já estavam "
                                "fechados:\r\nTurno 40: 37,50\r\nConfira o fechamento desses turnos."));
        // There is one VENDAS row per item, 1 + 2 + 1 = 4, so the closed shift's sales are booked
        // and not held back.
        QCOMPARE(countRows(dbs.server, QStringLiteral("VENDAS")), 4);
    }

    // The cash entry and receivables of the sale still being finished stay
    // with it; a product gone from the server does not stop its item.
    void unfinishedSaleStaysAndAGoneProductIsSkipped()
    {
        SyncDatabases dbs;
        // Sale 1299 is still being entered: its item sits in VENDASTMP, and its cash and bank
        // entries already exist in the terminal's tables.
        dbs.local.execute(
            QStringLiteral("insert into VENDASTMP (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                           "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO) values "
                           "(1, 1299, 1, 'ARROZ', 'UN', 1, 10, 10, 0, 10, '2026-03-10', '11:00', 'caixa')"));
        dbs.local.execute(
            QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, "
                           "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (gen_id(CAIXA, 1), 'Entrada', "
                           "10, 'VENDA A VISTA', 'Nº da Venda', '1299', '2026-03-10', '11:00', 'caixa', 41, "
                           "'CAIXA 01')"));
        dbs.local.execute(
            QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, DTCAD, "
                           "HRCAD, USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) values "
                           "(gen_id(LANCCB, 1), 'Entrada', 5, 'VENDA CARTÃO DÉBITO', 'Nº da Venda', '1299', "
                           "'2026-03-10', '11:00', 'caixa', 41, 1, 'BANCO CENTRAL', '1234-5', '0001')"));
        // Product 99 was never inserted on the server.
        writeOfflineSale(dbs.local, {.number = 1201, .items = {{99, "1", "10,00"}}, .cash = "10,00"});
        // Only 1201 is counted; 1299 is not handed back while its item is in VENDASTMP.
        QCOMPARE(handBack(dbs).sales, 1);
        // Cash and bank entries are picked by sale number: 1201's cash entry moves, and 1299's
        // entries stay on the terminal.
        QCOMPARE(text(dbs.server, QStringLiteral("select list(NRDOC) from CAIXA")), QStringLiteral("1201"));
        QCOMPARE(text(dbs.local, QStringLiteral("select list(NRDOC) from CAIXA")), QStringLiteral("1299"));
        QCOMPARE(text(dbs.local, QStringLiteral("select list(NR_DOC) from LANCCB")), QStringLiteral("1299"));
        QCOMPARE(countRows(dbs.server, QStringLiteral("LANCCB")), 0);
        // The item whose product the server lacks is still booked as a sale row.
        QCOMPARE(countRows(dbs.server, QStringLiteral("VENDAS")), 1);
    }

    // Two terminals' databases number their rows alike; each one's work
    // reaches the server.
    void twoTerminalsWithTheSameLocalKeysBothMove()
    {
        SyncDatabases dbs;
        insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
        // A second terminal database in its own file, written as terminal 13; both local databases
        // start their keys alike.
        ScratchDatabase otherFile(ScratchDatabase::Schema::Local, QStringLiteral("other.fdb"));
        data::Connection other(Role::Local);
        other.open(otherFile.params());
        writeOfflineSale(dbs.local, {.number = 1201, .items = {{1, "2", "20,00"}}, .cash = "20,00"});
        // writeOfflineSale's last argument makes this terminal 13's sale.
        writeOfflineSale(other, {.number = 1301, .items = {{1, "3", "30,00"}}, .cash = "30,00"}, 13);
        handBack(dbs);
        synchronization::SilentProgress silent;
        // Terminal 12 hands back first; terminal 13's later run still counts its own one sale.
        QCOMPARE(OfflineHandback(dbs.server, other, 13, silent).run().sales, 1);
        QCOMPARE(text(dbs.server, QStringLiteral("select list(NRVENDA) from (select NRVENDA from VENDAS order by 1)")),
                 QStringLiteral("1201,1301"));
        // 50 − 2 − 3 = 45, so each terminal's stock was taken once.
        QCOMPARE(text(dbs.server, QStringLiteral("select QTDESTATU || '' from PRODUTO")), QStringLiteral("45.000"));
    }

    // Failed at every statement and commit of either database, then run
    // again to its end: each sale is on the server once, with its
    // receivables and cash entry, and the stock is taken once.
    void interruptedAnywhereThenRunAgainMovesEachRowOnce_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::newRow("server statement") << Role::Server << Step::Execute << false;
        QTest::newRow("server commit") << Role::Server << Step::Commit << false;
        // With afterStep true, the commit is carried out and only its answer is lost, so the
        // database keeps the change while the caller sees a failure.
        QTest::newRow("server commit answer lost") << Role::Server << Step::Commit << true;
        QTest::newRow("local statement") << Role::Local << Step::Execute << false;
        QTest::newRow("local commit") << Role::Local << Step::Commit << false;
        QTest::newRow("local commit answer lost") << Role::Local << Step::Commit << true;
    }
    void interruptedAnywhereThenRunAgainMovesEachRowOnce()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        // First pass: a clean run on fresh databases counts how often the chosen role and step
        // occur. The inner scope drops those databases before the loop starts.
        int steps = 0;
        {
            SyncDatabases dbs;
            writeThreeSales(dbs);
            FaultInjection::resetCounts();
            handBack(dbs);
            steps = FaultInjection::count(role, step);
        }
        QVERIFY(steps > 0);
        // Each occurrence gets fresh databases, a fault at exactly that occurrence, and then an
        // unfaulted run that must reach the same end as a clean one.
        for (int occurrence = 1; occurrence <= steps; ++occurrence) {
            SyncDatabases dbs;
            writeThreeSales(dbs);
            // Account 1 starts at 0, so its balance afterwards shows whether the 12,00 debit entry
            // was applied once.
            dbs.server.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) "
                                              "values (1, 'BANCO CENTRAL', '1234-5', '0001', 0)"));
            FaultInjection::fail({.role = role,
                                  .step = step,
                                  .occurrence = occurrence,
                                  .error = FaultInjection::Error::ConnectionLost,
                                  .afterStep = afterStep});
            bool failed = false;
            try {
                handBack(dbs);
            } catch (const data::DbError&) {
                failed = true;
            }
            // The run must have thrown DbError and the fault must have fired; otherwise this
            // occurrence exercised nothing.
            QVERIFY2(failed && FaultInjection::fired(), qPrintable(QStringLiteral("step %1").arg(occurrence)));
            FaultInjection::disarm();
            // This run starts from whatever the interruption left on either side.
            handBack(dbs);

            const QString at = QStringLiteral("failed at step %1").arg(occurrence);
            // Rows are ordered by product as well, so 1201's product 1 row (2 units) comes before
            // its product 2 row (1 unit).
            QCOMPARE(text(dbs.server, QStringLiteral("select list(NRVENDA || ':' || QTD) from (select NRVENDA, QTD "
                                                     "from VENDAS order by NRVENDA, CODPROD)")),
                     QStringLiteral("1201:2.000,1201:1.000,1202:3.000,1203:4.000"));
            QCOMPARE(text(dbs.server, QStringLiteral("select list(NRDOC || ':' || VLLANC) from (select NRDOC, VLLANC "
                                                     "from CAIXA order by NRDOC)")),
                     QStringLiteral("1201:8.00,1202:10.00,1203:20.00"));
            // The only bank entry is 1203's 12,00 debit, booked once to account 1.
            QCOMPARE(text(dbs.server,
                          QStringLiteral("select list(NR_DOC || ':' || VL_LANC || ':' || ID_CONTA) from LANCCB")),
                     QStringLiteral("1203:12.00:1"));
            // The debit entry raised its account's balance once, however often the hand-back started.
            QCOMPARE(text(dbs.server, QStringLiteral("select cast(SALDO as varchar(20)) from CB where ID_CONTA = 1")),
                     QStringLiteral("12.00"));
            QCOMPARE(text(dbs.server,
                          QStringLiteral("select list(distinct VLPGCARTAODEB) from VENDAS where NRVENDA = 1203")),
                     QStringLiteral("12.00"));
            // Each receivable once, pointing at its own sale's cash entry.
            QCOMPARE(text(dbs.server, QStringLiteral("select list(R.NRDOC || ':' || R.NRPARC) from (select C.NRDOC, "
                                                     "C.NRPARC from CAR C join CAIXA X on C.CODLANCCAIXA = 'CX' || "
                                                     "X.CODLANC and X.NRDOC = C.NRDOC order by C.NRDOC, C.NRPARC) R")),
                     QStringLiteral("1201:1,1201:2,1202:1,1202:2"));
            // The join above drops any receivable whose CODLANCCAIXA does not point at its own
            // sale's cash entry; this count rules out such extra rows.
            QVERIFY2(countRows(dbs.server, QStringLiteral("CAR")) == 4, qPrintable(at));
            // 45/5 and 15/5: each item's stock was taken once, however many runs began.
            QCOMPARE(
                text(dbs.server, QStringLiteral("select list(QTDESTATU || '/' || QTDVENDIDA) from (select QTDESTATU, "
                                                "QTDVENDIDA from PRODUTO order by CODPROD)")),
                QStringLiteral("45.000/5.000,15.000/5.000"));
            expectLocalEmpty(dbs);
        }
    }
};

// QTEST_GUILESS_MAIN provides main() without a GUI application object. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstOfflineHandback)
#include "tst_offline_handback.moc"
