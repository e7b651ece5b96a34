// Consignments: goods leave stock as each item is confirmed, the stock trail
// follows every movement, and the settlement returns what was not sold and
// books what was, once, whole or not at all, whatever fails or however many
// terminals try.
#include "pos/recording_fixture.h"

#include "data/search_query.h"
#include "purchasing/consignment_registry.h"
#include "purchasing/consignment_search.h"
#include "purchasing/consignment_settlement.h"
#include "support/fault_sweep.h"

#include <QTest>

using purchasing::ConsignmentInput;
using purchasing::ConsignmentItemInput;
using purchasing::SettlementOutcome;

namespace {

// The shop of the sale tests (shift 41 open, ARROZ 10,00 and FEIJAO 8,60 in
// stock, the customer MARIA SILVA) with 12 ARROZ and an address for MARIA.
struct ConsignmentShop : RecordingShop {
    // ARROZ is set to 12 so the rows of takesTheStockAsEachItemIsConfirmed can ask for all of it
    // or more. MARIA gets an address because a consignment copies the consignee's address fields.
    ConsignmentShop()
    {
        server.execute(QStringLiteral("update PRODUTO set QTDESTATU = 12 where CODPROD = 5"));
        server.execute(
            QStringLiteral("update CLIENTE set ENDERECO = 'RUA A', NUMERO = '10', CIDADE = 'LAGES', UF = 'SC' "
                           "where CODCLI = 1"));
    }

    // Built before the registry and settlement, which follow it in declaration order. Only the
    // settlement takes the cash status, as only a settlement writes cash entries.
    platform::AllowAllRights rights;
    purchasing::ConsignmentRegistry registry{server, session, rights, [this] { return now; }};
    purchasing::ConsignmentSettlement settlement{server, session, rights, cash, [this] { return now; }};

    qint64 create()
    {
        // An internal consignment to customer 1, dated 10/03/2026 and due 10/04/2026.
        return registry.create({purchasing::internalConsignment(), 1, QDate(2026, 3, 10), QDate(2026, 4, 10)});
    }
    qint64 consign(qint64 consignment, int product, const char* quantity)
    {
        // With no key, each call adds a fresh item.
        ConsignmentItemInput in{consignment, product, qty(quantity), std::nullopt};
        return registry.addItem(in);
    }
    // 5 ARROZ and 2 FEIJAO consigned to MARIA, the registration finished;
    // the items' keys.
    QList<qint64> consignedAndFinished(qint64 consignment)
    {
        // ARROZ is always the first key and FEIJAO the second, and tests index them that way.
        const QList<qint64> items{consign(consignment, 5, "5"), consign(consignment, 6, "2")};
        registry.finishRegistration(consignment);
        return items;
    }

    // Reads the first column of the first row as an int.
    int count(const char* sql) { return server.queryValue(QString::fromUtf8(sql)).toInt(); }
    QString stockOf(int product) { return core::ptbr::quantity(stock(server, product)); }
    QStringList movements()
    {
        return table(
            server, QStringLiteral("select TPMOV, CODPROD, QTD, TPDOC, NRDOC, MOTIVO, OBS from AJESTQ order by NRCAD"));
    }
    QStringList cashEntries()
    {
        return table(server, QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, USUARIO, NRAFCAIXA, "
                                            "NM_CADCAIXAS from CAIXA order by CODLANC"));
    }
    // Everything a settlement writes.
    QStringList state()
    {
        // Settlement status, product sales totals, the stock trail and cash in one list, so one
        // comparison shows whether anything moved.
        return table(server, QStringLiteral("select CODCAD, STATUS, DTBAIXA, HRBAIXA, USUARIODABAIXA, VLTOTALVENDIDO "
                                            "from CONSIG")) +
               table(server, QStringLiteral("select CODPROD, QTDESTATU, QTDVENDIDA, VLVZSVENDIDO, SOMADESCAPLIC, "
                                            "SOMAACRESAPLIC, VLLUCROVENDIDO from PRODUTO order by CODPROD")) +
               movements() + cashEntries();
    }
};

} // namespace

// Each test builds its own ConsignmentShop, so no rows carry from one test to the next.
class TstConsignment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The consignment copies its consignee and starts with nothing charged,
    // its registration not finished.
    void registersAConsignment()
    {
        ConsignmentShop c;
        const qint64 code = c.create();
        // HRCAD 10:30:00 comes from the shop's clock, and settles moves that clock an hour to
        // expect 11:30:00. VLCOBRADO starts at 0,000, CADFINALIZD at Não and STATUS at "-".
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select CODCAD, CODCLI, NMCLI, ENDERECO, NUMERO, CIDADE, UF, TPCLIENTE, "
                                        "TPCONSIG, VLCOBRADO, DTCAD, HRCAD, USUARIO, VENCIMENTO, CADFINALIZD, STATUS "
                                        "from CONSIG")),
                 QStringList{QString::number(code) +
                             "|1|MARIA SILVA|RUA A|10|LAGES|SC|Cliente|Interna|0,000|10/03/2026|"
                             "10:30:00|caixa|10/04/2026|Não|-"});
    }

    void refusesAnIncompleteConsignment_data()
    {
        // Each of the four required fields gives the same message; only a customer that does not
        // exist gets its own.
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("text");
        QTest::newRow("customer") << "customer"
                                  << "Campos em destaque obrigatórios!";
        QTest::newRow("type") << "type"
                              << "Campos em destaque obrigatórios!";
        QTest::newRow("date") << "date"
                              << "Campos em destaque obrigatórios!";
        QTest::newRow("due date") << "due"
                                  << "Campos em destaque obrigatórios!";
        QTest::newRow("unknown customer") << "unknown"
                                          << "Cliente não localizado!";
    }
    void refusesAnIncompleteConsignment()
    {
        QFETCH(QString, missing);
        QFETCH(QString, text);
        ConsignmentShop c;
        ConsignmentInput in{purchasing::internalConsignment(), 1, QDate(2026, 3, 10), QDate(2026, 4, 10)};
        // Each row takes away exactly one field of an otherwise complete input; the last row keeps
        // them all but names customer 99.
        if (missing == QLatin1String("customer"))
            in.customer = 0;
        else if (missing == QLatin1String("type"))
            in.type.clear();
        else if (missing == QLatin1String("date"))
            in.date.reset();
        else if (missing == QLatin1String("due"))
            in.due.reset();
        else
            in.customer = 99;
        QCOMPARE(failureOf([&] { c.registry.create(in); }), text);
        // A refused create must leave no consignment row behind.
        QCOMPARE(c.count("select count(*) from CONSIG"), 0);
    }

    // Confirming an item takes its quantity from stock at once; a quantity
    // the stock does not hold is refused with what is available, and nothing
    // is written.
    void takesTheStockAsEachItemIsConfirmed_data()
    {
        // The amount charged is quantity times ARROZ's price of 10,00: 5 gives 50,000 and 12 gives
        // 120,000. 15 exceeds the 12 in stock and 0 is no quantity, so both are refused and stock
        // and charge stay as they were.
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("stockAfter");
        QTest::addColumn<QString>("charged");
        QTest::newRow("5 of 12") << "5"
                                 << ""
                                 << "7,000"
                                 << "50,000";
        QTest::newRow("all 12") << "12"
                                << ""
                                << "0,000"
                                << "120,000";
        QTest::newRow("15 of 12") << "15"
                                  << "Quantidade solicitada indisponível no estoque!\r\rQuantidade disponível: 12,000"
                                  << "12,000"
                                  << "0,000";
        QTest::newRow("no quantity") << "0"
                                     << "Informe a quantidade solicitada!"
                                     << "12,000"
                                     << "0,000";
    }
    void takesTheStockAsEachItemIsConfirmed()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, failure);
        QFETCH(QString, stockAfter);
        QFETCH(QString, charged);
        ConsignmentShop c;
        const qint64 code = c.create();
        // failureOf yields an empty text when the call succeeds, which is why the accepted rows
        // carry "".
        QCOMPARE(failureOf([&] { c.consign(code, 5, quantity.toLatin1().constData()); }), failure);
        QCOMPARE(c.stockOf(5), stockAfter);
        QCOMPARE(c.table(c.server, QStringLiteral("select VLCOBRADO from CONSIG")), QStringList{charged});
        // One item row on success and none on a refusal.
        QCOMPARE(c.count("select count(*) from ITENSCONSIG"), failure.isEmpty() ? 1 : 0);
        // REGNOESTQ is Não because the item's leaving is not yet in the trail.
        if (failure.isEmpty())
            QCOMPARE(c.table(c.server, QStringLiteral("select CODCONSIG, CODPROD, CODBARRAS, NMPROD, UN, QTD, VLVENDA, "
                                                      "VLCOBRADO, REGNOESTQ, PCTDESC, VLTOTDESC from ITENSCONSIG")),
                     QStringList{QString::number(code) + "|5|789|ARROZ|UN|" + quantity + ",000|10,000|" + charged +
                                 "|Não|0,000|0,000"});
        QVERIFY(c.movements().isEmpty()); // the trail starts when the registration is finished
    }

    // Finishing the registration writes each item's leaving once; an item
    // added afterwards has its leaving written at once; an item taken back
    // returns its quantity, with an entry when its leaving was written.
    void keepsTheStockTrailOfTheRegistration()
    {
        ConsignmentShop c;
        const qint64 code = c.create();
        // Finishing an empty registration is refused before anything else is tried.
        QCOMPARE(failureOf([&] { c.registry.finishRegistration(code); }),
                 QStringLiteral("Não é possível finalizar uma consignação sem itens adicionados!"));
        // An item confirmed and taken back before finishing returns MILHO's 4 to stock without
        // ever reaching the trail.
        const qint64 beforeFinishing = c.consign(code, 7, "4");
        c.registry.removeItem(beforeFinishing);
        QCOMPARE(c.stockOf(7), QStringLiteral("100,000"));
        QVERIFY(c.movements().isEmpty());

        const QList<qint64> items = c.consignedAndFinished(code);
        // A second finish must not write the two leavings again, as the comparison below shows
        // exactly two.
        c.registry.finishRegistration(code);
        // doc stands for TPDOC, NRDOC and MOTIVO; a leaving adds the due date as OBS, and a
        // cancellation adds "Cancelamento de Item".
        const QString doc = QStringLiteral("|Código da Consignação|%1|Consignação Interna|").arg(code);
        const QString leaving = doc + QStringLiteral("Vencimento da Consignação: 10/04/2026");
        QCOMPARE(c.movements(), (QStringList{"Saída|5|5,000" + leaving, "Saída|6|2,000" + leaving}));

        // After finishing, a new item's leaving is written at once, and taking back FEIJAO writes
        // its return because its leaving was written.
        c.consign(code, 7, "3");
        c.registry.removeItem(items[1]);
        QCOMPARE(c.movements(),
                 (QStringList{"Saída|5|5,000" + leaving, "Saída|6|2,000" + leaving, "Saída|7|3,000" + leaving,
                              "Entrada|6|2,000" + doc + "Cancelamento de Item"}));
        // 67,200 for 5 ARROZ and 2 FEIJAO, less FEIJAO's 17,200, plus the MILHO line gives 60,500.
        QCOMPARE(c.table(c.server, QStringLiteral("select VLCOBRADO, CADFINALIZD from CONSIG")),
                 QStringList{QStringLiteral("60,500|Sim")});
        // ARROZ is 12 less 5, FEIJAO is back to 100 after its return, and MILHO is 100 less the 3
        // consigned after finishing.
        QCOMPARE(c.stockOf(5), QStringLiteral("7,000"));
        QCOMPARE(c.stockOf(6), QStringLiteral("100,000"));
        QCOMPARE(c.stockOf(7), QStringLiteral("97,000"));

        // Deleting the whole consignment leaves the stock as it stands.
        c.registry.remove(code);
        // Removing a consignment deletes it and its items but moves no stock, so the figures above
        // stand.
        QCOMPARE(c.count("select count(*) from CONSIG") + c.count("select count(*) from ITENSCONSIG"), 0);
        QCOMPARE(c.stockOf(5), QStringLiteral("7,000"));
        QCOMPARE(c.stockOf(7), QStringLiteral("97,000"));
    }

    // Consign → partial return → settle: every product ends at its stock
    // less what was sold, the unsold part has its "Devolução" entry, the sold
    // part its sales totals, and the cash entry holds the value sold when
    // there is one.
    void settles_data()
    {
        // Each row sells some of the 5 ARROZ and 2 FEIJAO that consignedAndFinished consigns.
        QTest::addColumn<QString>("riceSold");
        QTest::addColumn<QString>("riceDiscount");
        QTest::addColumn<QString>("beansSold");
        QTest::addColumn<QStringList>("items"); // QTDVENDIDA, PCTDESC, VLTOTDESC, VLQTDVENDIDA
        QTest::addColumn<QStringList>("returns");
        QTest::addColumn<QStringList>("cash");
        QTest::addColumn<QStringList>("products"); // stock, QTDVENDIDA, VLVZSVENDIDO, SOMADESCAPLIC, VLLUCROVENDIDO
        // 3 ARROZ at 10,00 with 10 % off gives 3,00 of discount and 27,00 sold; 2 ARROZ and both
        // FEIJAO return. Stock is 12 less 5 plus 2, which is 9. Profit is 27,00 less 3 at cost
        // 6,00, which is 9,00.
        QTest::newRow("3 of 5 at 10 %, no beans")
            << "3"
            << "10"
            << "0" << QStringList{"3,000|10,000|3,000|27,000", "0,000|0,000|0,000|0,000"}
            << QStringList{"Entrada|5|2,000|Devolução", "Entrada|6|2,000|Devolução"}
            << QStringList{"Entrada|27,00|Recebimento de Consignação|Código da Consignação|%1|caixa|41|CAIXA 01"}
            << QStringList{"5|9,000|3,000|27,00|3,00|9,00", "6|100,000|0,000|0,00|0,00|0,00"};
        // With nothing sold everything returns, stock is restored and no cash entry is written.
        QTest::newRow("nothing sold") << "0"
                                      << "0"
                                      << "0" << QStringList{"0,000|0,000|0,000|0,000", "0,000|0,000|0,000|0,000"}
                                      << QStringList{"Entrada|5|5,000|Devolução", "Entrada|6|2,000|Devolução"}
                                      << QStringList{}
                                      << QStringList{"5|12,000|0,000|0,00|0,00|0,00", "6|100,000|0,000|0,00|0,00|0,00"};
        // Nothing returns. 50,00 less 5 at 6,00 gives 20,00 of profit, and 17,20 less 2 at 5,00
        // gives 7,20; the cash entry takes 67,20.
        QTest::newRow("everything sold")
            << "5"
            << "0"
            << "2" << QStringList{"5,000|0,000|0,000|50,000", "2,000|0,000|0,000|17,200"} << QStringList{}
            << QStringList{"Entrada|67,20|Recebimento de Consignação|Código da Consignação|%1|caixa|41|CAIXA 01"}
            << QStringList{"5|7,000|5,000|50,00|0,00|20,00", "6|98,000|2,000|17,20|0,00|7,20"};
    }
    void settles()
    {
        QFETCH(QString, riceSold);
        QFETCH(QString, riceDiscount);
        QFETCH(QString, beansSold);
        QFETCH(QStringList, items);
        QFETCH(QStringList, returns);
        QFETCH(QStringList, cash);
        QFETCH(QStringList, products);
        ConsignmentShop c;
        const qint64 code = c.create();
        const QList<qint64> keys = c.consignedAndFinished(code);
        c.settlement.recordSold(keys[0], qty(riceSold.toLatin1().constData()),
                                money(riceDiscount.toLatin1().constData()));
        c.settlement.recordSold(keys[1], qty(beansSold.toLatin1().constData()), money("0"));
        // Settling an hour later makes the settlement time, 11:30:00, differ from the registration
        // time.
        c.now = c.now.addSecs(3600);
        QCOMPARE(c.settlement.settle(code), SettlementOutcome::Settled);

        QCOMPARE(
            c.table(c.server, QStringLiteral("select QTDVENDIDA, PCTDESC, VLTOTDESC, VLQTDVENDIDA from ITENSCONSIG "
                                             "order by CODCAD")),
            items);
        // mid(2) drops the two leavings written at finishing. Each remaining entry keeps TPMOV,
        // CODPROD and QTD and then OBS, leaving out the document fields.
        QStringList movements = c.movements().mid(2);
        for (QString& m : movements)
            m = m.section(QLatin1Char('|'), 0, 2) + QLatin1Char('|') + m.section(QLatin1Char('|'), 6);
        QCOMPARE(movements, returns);
        // %1 in the expected cash row is the consignment code, known only at run time.
        for (QString& row : cash)
            row = row.arg(code);
        QCOMPARE(c.cashEntries(), cash);
        QCOMPARE(
            c.table(c.server, QStringLiteral("select CODPROD, QTDESTATU, QTDVENDIDA, VLVZSVENDIDO, SOMADESCAPLIC, "
                                             "VLLUCROVENDIDO from PRODUTO where CODPROD in (5, 6) order by CODPROD")),
            products);
        QCOMPARE(c.table(c.server, QStringLiteral("select STATUS, DTBAIXA, HRBAIXA, USUARIODABAIXA from CONSIG")),
                 QStringList{QStringLiteral("Finalizada|10/03/2026|11:30:00|caixa")});
    }

    // A settled consignment is not changed, extended, taken from or settled
    // again; an unfinished registration is not settled; a quantity sold
    // beyond the consigned one is refused. Nothing is written.
    void refusesOnAConsignmentThatCannotTakeIt_data()
    {
        // Each work names one action tried on a consignment that cannot take it.
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("text");
        QTest::newRow("change settled") << "change"
                                        << "Consignação finalizada!";
        QTest::newRow("add to settled") << "add"
                                        << "Consignação finalizada!";
        QTest::newRow("take from settled") << "remove item"
                                           << "Consignação finalizada!";
        QTest::newRow("sell from settled") << "sold"
                                           << "Consignação finalizada!";
        QTest::newRow("settle again") << "settle"
                                      << "Consignação finalizada!";
        QTest::newRow("settle unfinished")
            << "unfinished"
            << "O cadastro da consignação não foi finalizado!\rFinalize o cadastro antes "
               "de finalizar a consignação.";
        QTest::newRow("sold beyond consigned") << "beyond"
                                               << "Quantidade maior que consignada!";
        QTest::newRow("no consignment chosen") << "no consignment"
                                               << "Selecione ou cadastre uma consignação antes de prosseguir!";
        // Emptying AFCAIXA_TMP makes the settlement find shift 41 closed.
        QTest::newRow("settle without the shift") << "shift"
                                                  << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser "
                                                     "lançado nele. Efetue a abertura do caixa para continuar.";
    }
    void refusesOnAConsignmentThatCannotTakeIt()
    {
        QFETCH(QString, work);
        QFETCH(QString, text);
        ConsignmentShop c;
        const qint64 code = c.create();
        QList<qint64> items;
        // Only "unfinished" leaves the registration open. Every other row finishes it with 1 ARROZ
        // sold, and all but shift, beyond and no consignment then settle it, so the action meets a
        // settled consignment.
        if (work == QLatin1String("unfinished")) {
            items << c.consign(code, 5, "5");
        } else {
            items = c.consignedAndFinished(code);
            c.settlement.recordSold(items[0], qty("1"), money("0"));
            if (work == QLatin1String("shift"))
                c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
            else if (work != QLatin1String("beyond") && work != QLatin1String("no consignment"))
                c.settlement.settle(code);
        }
        // All ITENSCONSIG columns join the snapshot, so a change to any item field is caught.
        const QStringList before = c.state() + c.table(c.server, QStringLiteral("select * from ITENSCONSIG"));
        QCOMPARE(failureOf([&] {
                     if (work == QLatin1String("change"))
                         c.registry.change(
                             code, {purchasing::internalConsignment(), 2, QDate(2026, 3, 11), QDate(2026, 4, 11)});
                     else if (work == QLatin1String("add"))
                         c.consign(code, 7, "1");
                     else if (work == QLatin1String("no consignment"))
                         c.consign(0, 7, "1");
                     else if (work == QLatin1String("remove item"))
                         c.registry.removeItem(items[1]);
                     else if (work == QLatin1String("sold"))
                         c.settlement.recordSold(items[1], qty("1"), money("0"));
                     else if (work == QLatin1String("beyond"))
                         c.settlement.recordSold(items[1], qty("2,001"), money("0"));
                     else
                         c.settlement.settle(code);
                 }),
                 text);
        QCOMPARE(c.state() + c.table(c.server, QStringLiteral("select * from ITENSCONSIG")), before);
    }

    // Every execute and commit of a settlement with returns and a sale
    // failing in turn: nothing settled, or all of it once; settling again
    // afterwards settles once.
    void failureAtEveryStep_data() { addFaultSweepRows(); }
    void failureAtEveryStep()
    {
        // Each round builds a fresh shop, sells 3 ARROZ at 10 % off and settles with one fault
        // injected.
        sweepEveryOccurrence([](const FaultRound& round) {
            ConsignmentShop c;
            const qint64 code = c.create();
            const QList<qint64> items = c.consignedAndFinished(code);
            c.settlement.recordSold(items[0], qty("3"), money("10"));
            const QStringList untouched = c.state();
            const QString failed = round.attempt([&] { c.settlement.settle(code); });
            // A consignment with no DTBAIXA was not settled. The state must be exactly the
            // snapshot, the failure must have been reported, and settling again must succeed.
            if (c.count("select count(*) from CONSIG where DTBAIXA is not null") == 0) {
                QVERIFY2(c.state() == untouched, round.where);
                QVERIFY2(!failed.isEmpty(), round.where);
                QCOMPARE(c.settlement.settle(code), SettlementOutcome::Settled);
            } else {
                // Settled means all of it was written, so the attempt must not have reported a
                // failure, and a second settle is refused.
                QVERIFY2(failed.isEmpty(), round.where + " " + failed.toUtf8()); // a lost answer is found settled
                QCOMPARE(failureOf([&] { c.settlement.settle(code); }), QStringLiteral("Consignação finalizada!"));
            }
            // Either path ends the same way: ARROZ at 12 less 5 plus 2, which is 9, FEIJAO back at
            // 100, two returns and one cash entry of 27,00.
            QCOMPARE(c.stockOf(5), QStringLiteral("9,000"));
            QCOMPARE(c.stockOf(6), QStringLiteral("100,000"));
            QCOMPARE(c.count("select count(*) from AJESTQ where OBS = 'Devolução'"), 2);
            QCOMPARE(c.table(c.server, QStringLiteral("select count(*), sum(VLLANC) from CAIXA")),
                     QStringList{QStringLiteral("1|27,00")});
        });
    }

    // Every execute and commit of the registry's stock movements failing in
    // turn: confirming an item, finishing the registration and taking an
    // item back each leave the stock and its trail untouched or complete,
    // and trying again completes them once.
    void registryFailureAtEveryStep_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QStringList>("complete"); // ARROZ's stock, the trail, the amount consigned
        // completes lines up with works by index.
        const QStringList works{"confirm", "finish", "take back"};
        // Confirm leaves 50,000 and no trail, since the registration is unfinished. Finish writes
        // both leavings against 67,200. Take back returns the 5 ARROZ, leaving 17,200.
        const QStringList completes[] = {
            {"7,000", "50,000"},
            {"7,000", "Saída|5|5,000", "Saída|6|2,000", "67,200"},
            {"12,000", "Saída|5|5,000", "Saída|6|2,000", "Entrada|5|5,000", "17,200"},
        };
        using data::FaultInjection;
        using data::Step;
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::addColumn<FaultInjection::Error>("error");
        for (int w = 0; w < works.size(); ++w) {
            const QByteArray name = works[w].toLatin1();
            // Every work meets a lost connection and a lock conflict on execute, a failed commit,
            // and a commit whose answer is lost after it took effect.
            QTest::newRow(name + ", execute lost")
                << works[w] << completes[w] << Step::Execute << false << FaultInjection::Error::ConnectionLost;
            QTest::newRow(name + ", execute lock conflict")
                << works[w] << completes[w] << Step::Execute << false << FaultInjection::Error::LockConflict;
            QTest::newRow(name + ", commit")
                << works[w] << completes[w] << Step::Commit << false << FaultInjection::Error::ConnectionLost;
            QTest::newRow(name + ", commit answer lost")
                << works[w] << completes[w] << Step::Commit << true << FaultInjection::Error::ConnectionLost;
        }
    }
    void registryFailureAtEveryStep()
    {
        QFETCH(QString, work);
        QFETCH(QStringList, complete);
        sweepEveryOccurrence([&](const FaultRound& round) {
            ConsignmentShop c;
            const qint64 code = c.create();
            ConsignmentItemInput rice{code, 5, qty("5"), std::nullopt};
            // For finish and take back, rice is added first, which gives it a key before the
            // attempt. Take back also finishes so that removing rice writes an entry.
            if (work != QLatin1String("confirm")) {
                c.registry.addItem(rice);
                c.consign(code, 6, "2");
            }
            if (work == QLatin1String("take back"))
                c.registry.finishRegistration(code);
            // The trail is cut to TPMOV, CODPROD and QTD, so each movement's text does not enter
            // the comparison.
            const auto state = [&c] {
                QStringList trail;
                for (const QString& m : c.movements())
                    trail << m.section(QLatin1Char('|'), 0, 2);
                return QStringList{c.stockOf(5)} + trail +
                       c.table(c.server, QStringLiteral("select CODCAD, VLCOBRADO, CADFINALIZD from CONSIG")) +
                       c.table(c.server,
                               QStringLiteral("select CODCAD, QTD, REGNOESTQ from ITENSCONSIG order by CODCAD"));
            };
            const QStringList untouched = state();
            const auto attempt = [&] {
                if (work == QLatin1String("confirm"))
                    c.registry.addItem(rice); // the same key: once recorded, not again
                else if (work == QLatin1String("finish"))
                    c.registry.finishRegistration(code);
                else
                    c.registry.removeItem(*rice.key);
            };
            const QString failed = round.attempt(attempt);
            // An untouched state must come with a reported failure, and one retry must complete
            // the work.
            if (state() == untouched) {
                QVERIFY2(!failed.isEmpty(), round.where);
                attempt();
            } else if (work != QLatin1String("take back")) {
                // Take back is not retried once it has changed the state.
                attempt(); // found done: nothing more
            }
            QStringList done{c.stockOf(5)};
            for (const QString& m : c.movements())
                done << m.section(QLatin1Char('|'), 0, 2);
            QCOMPARE(done + c.table(c.server, QStringLiteral("select VLCOBRADO from CONSIG")), complete);
        });
    }

    // Two terminals settle the same consignment at once: one does, the other
    // is told it is settled; the stock and the cash move once.
    void twoTerminalsSettleTheSameConsignment()
    {
        ConsignmentShop c;
        // 100 ARROZ gives room for ten rounds of 5 consigned.
        c.server.execute(QStringLiteral("update PRODUTO set QTDESTATU = 100 where CODPROD = 5"));
        constexpr int Rounds = 10;
        for (int round = 0; round < Rounds; ++round) {
            const qint64 code = c.create();
            const QList<qint64> items = c.consignedAndFinished(code);
            // Each round sells 1 ARROZ and returns the other 4 and both FEIJAO, so ARROZ drops by
            // 1 a round and two returns are written.
            c.settlement.recordSold(items[0], qty("1"), money("0"));
            const QStringList outcomes = c.atOnceOnTwoTerminals(
                [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                    purchasing::ConsignmentSettlement(connection, c.session, rights, status, [&c] {
                        return c.now;
                    }).settle(code);
                });
            // One terminal settles and the other is refused, whichever runs first.
            QCOMPARE(outcomes, (QStringList{QString(), QStringLiteral("Consignação finalizada!")}));
        }
        // Ten rounds of 1 ARROZ at 10,00 give ten cash entries summing 100,00.
        QCOMPARE(c.table(c.server, QStringLiteral("select count(*), sum(VLLANC) from CAIXA")),
                 QStringList{QStringLiteral("%1|%2,00").arg(Rounds).arg(Rounds * 10)});
        QCOMPARE(c.stockOf(5), QStringLiteral("%1,000").arg(100 - Rounds));
        QCOMPARE(c.stockOf(6), QStringLiteral("100,000"));
        QCOMPARE(c.count("select count(*) from AJESTQ where OBS = 'Devolução'"), Rounds * 2);
    }

    // Two terminals consign the last units of a product at once: one gets
    // them, the other is told what is left.
    void twoTerminalsConsignTheLastUnits()
    {
        ConsignmentShop c;
        const qint64 first = c.create();
        const qint64 second = c.create();
        // The counter sends the first caller to one consignment and the second to the other, so
        // both ask for 8 of the 12 ARROZ.
        std::atomic<int> turn{0};
        const QStringList outcomes = c.atOnceOnTwoTerminals(
            [&](data::Connection& connection, cash::CashRegisterStatus&, platform::Rights& rights) {
                ConsignmentItemInput in{turn++ == 0 ? first : second, 5, qty("8"), std::nullopt};
                purchasing::ConsignmentRegistry(connection, c.session, rights, [&c] { return c.now; }).addItem(in);
            });
        // One gets its 8; the other is refused with the 4 left, and stock ends at 4.
        QCOMPARE(outcomes, (QStringList{QString(), QStringLiteral("Quantidade solicitada indisponível no estoque!\r\r"
                                                                  "Quantidade disponível: 4,000")}));
        QCOMPARE(c.stockOf(5), QStringLiteral("4,000"));
    }

    // "Situação:" finds what its options say: pending ones are those not
    // settled, settled ones those marked "Finalizada".
    void searchesBySituation_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<QStringList>("found");
        // The rows list MARIA's two consignments: one settled, shown as Finalizada, and one
        // pending, shown as "-".
        QTest::newRow("0-Pendente") << 0 << QStringList{"MARIA SILVA|-"};
        QTest::newRow("1-Finalizado") << 1 << QStringList{"MARIA SILVA|Finalizada"};
        QTest::newRow("2-Ignorar") << 2 << QStringList{"MARIA SILVA|Finalizada", "MARIA SILVA|-"};
    }
    void searchesBySituation()
    {
        QFETCH(int, situation);
        QFETCH(QStringList, found);
        ConsignmentShop c;
        const qint64 settled = c.create();
        c.consignedAndFinished(settled);
        c.settlement.settle(settled);
        c.create();
        // ANA MARIA holds MARIA but does not start with it, so StartsWith must leave her
        // consignment out.
        c.server.execute(QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, DTCAD, HRCAD, USUARIO) "
                                        "values (3, 'ANA MARIA', '2026-01-01', '09:00', 'adm')"));
        c.registry.create({purchasing::internalConsignment(), 3, QDate(2026, 3, 10), QDate(2026, 4, 10)});
        const data::SearchQuery query(c.server.metadata(QStringLiteral("CONSIG")),
                                      purchasing::consignmentSearchColumns());
        data::SearchCriteria criteria;
        criteria.column = 2; // "2-Nome do Consignatário"
        criteria.option = data::MatchOption::StartsWith;
        criteria.value = QStringLiteral("MARIA");
        criteria.order = 0;
        data::SearchStatement s = query.build(criteria);
        purchasing::narrowToSituation(s, static_cast<purchasing::ConsignmentSituation>(situation));
        // QString::replace changes s.select in place to pick only the name and status; the count
        // statement, sharing the same params, must agree with the row count.
        QCOMPARE(c.table(c.server, s.select.replace(QStringLiteral("select *"), QStringLiteral("select NMCLI, STATUS")),
                         s.params),
                 found);
        QCOMPARE(c.server.queryValue(s.count, s.params).toInt(), found.size());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstConsignment)
#include "tst_consignment.moc"
