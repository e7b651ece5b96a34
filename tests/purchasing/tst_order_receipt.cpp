// The receipt of purchase orders: what was delivered goes into stock once,
// with the order closed and its cash payment in the same transaction,
// whatever step fails, however often "Confirmar" is pressed or however many
// terminals try; credit and bank payments hand their terms on.
#include "purchasing_fixture.h"

#include "support/fault_sweep.h"

#include <QTest>

using purchasing::ClosingInput;
using purchasing::PaymentForm;

namespace {

// Every closing is dated 10/03/2026 with Nota Fiscal NF 4410; only the payment form varies, and
// refusedClosings may clear the date.
ClosingInput closingWith(const QString& form)
{
    return {.deliveryDate = QDate(2026, 3, 10),
            .documentKind = QStringLiteral("Nota Fiscal"),
            .documentNumber = QStringLiteral("NF 4410"),
            .paymentForm = form};
}

} // namespace

class TstOrderReceipt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deliveryValues_data()
    {
        // Worked cases: 8 × 3,00 = 24,00, 10 % off is 2,40, leaving 21,60; 0,333 × 2,00 = 0,666, 5
        // % off shown as 0,03, leaving 0,63; nothing delivered gives zeros whatever the percent.
        QTest::addColumn<QString>("delivered");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("value");
        QTest::newRow("8 at 3,00 less 10 %") << "8"
                                             << "3,00"
                                             << "10"
                                             << "2,40"
                                             << "21,60";
        QTest::newRow("no discount") << "10"
                                     << "3,00"
                                     << "0"
                                     << "0,00"
                                     << "30,00";
        QTest::newRow("fraction rounded to cents") << "0,333"
                                                   << "2,00"
                                                   << "5"
                                                   << "0,03"
                                                   << "0,63";
        QTest::newRow("nothing delivered") << "0"
                                           << "3,00"
                                           << "10"
                                           << "0,00"
                                           << "0,00";
    }
    void deliveryValues()
    {
        QFETCH(QString, delivered);
        QFETCH(QString, cost);
        QFETCH(QString, percent);
        QFETCH(QString, discount);
        QFETCH(QString, value);
        // The quantity is parsed in Brazilian format; cost and percent are both passed as Money.
        const purchasing::DeliveryValues v =
            purchasing::deliveryValues(*core::ptbr::parseQuantity(delivered), money(cost.toLatin1().constData()),
                                       money(percent.toLatin1().constData()));
        QCOMPARE(core::ptbr::money(v.discount), discount);
        QCOMPARE(core::ptbr::money(v.value), value);
    }

    // Up to the ordered quantity is accepted; more is refused and leaves the
    // item as it was. The order's delivered total is the sum of its items'.
    void deliveryWithinTheOrderedQuantity()
    {
        PurchasingShop c;
        // Each string is product*quantity: 10 of product 9 and 2 of product 8.
        const qint64 code = c.orderOf({"9*10", "8*2"});
        const QList<purchasing::OrderItem> items = c.orders.items(code);
        // The first item gets 8 at 10 % off, the second 2 with an empty percent, which gives its
        // 0,00 discount.
        c.receipt.recordDelivery(items[0].key, core::Quantity::fromInt(8), money("10"));
        c.receipt.recordDelivery(items[1].key, core::Quantity::fromInt(2), {});
        // 11 is above the 10 ordered and is refused; the table check shows the first item still at
        // 8 with its discount.
        QCOMPARE(failureOf([&] { c.receipt.recordDelivery(items[0].key, core::Quantity::fromInt(11), {}); }),
                 QStringLiteral("Quantidade maior que solicitada!"));
        // First item 8 × 3,00 less 2,40 = 21,60, second 2 × 4,00 = 8,00.
        QCOMPARE(c.table(c.server, QStringLiteral("select QTDFORN, PCT_DESC, VL_DESC, VLQTDFORN from LISTAPEDCOMPRAS "
                                                  "order by NRCAD")),
                 (QStringList{"8,000|10,00|2,40|21,60", "2,000|0,00|0,00|8,00"}));
        // The order total is 21,60 + 8,00 = 29,60.
        QCOMPARE(c.orders.order(code)->deliveredTotal, money("29,60"));
        // Recording 10 with an empty percent replaces the earlier delivery and drops its discount:
        // 30,00 + 8,00 = 38,00.
        c.receipt.recordDelivery(items[0].key, core::Quantity::fromInt(10), {});
        QCOMPARE(c.orders.order(code)->deliveredTotal, money("38,00"));
    }

    // Full, partial and empty deliveries paid each way: the question asked,
    // the stock raised by what was delivered (two items of one product add
    // up), the cash "Saída" only for cash, and the terms handed on.
    void closing_data()
    {
        QTest::addColumn<QStringList>("deliveries"); // per item of CAFE 10, OLEO 2, CAFE 5
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("stock"); // OLEO, CAFE
        QTest::addColumn<QStringList>("cash");
        QTest::addColumn<QString>("handedOn"); // plan or bank entry: value, document
        // A delivery written "8/10" is 8 at 10 % off; the partial question is shared by both
        // partial rows.
        const QString partial =
            QStringLiteral("O total fornecido é inferior ao total solicitado.\r\nConfirma o fechamento?");
        // Full cash: 30,00 + 8,00 + 15,00 = 53,00; OLEO rises from 10 to 12, and CAFE from 0 to 15
        // as its two items add up.
        QTest::newRow("full, cash")
            << QStringList{"10", "2", "5"} << "Dinheiro"
            << "" << QStringList{"12,000", "15,000"}
            << QStringList{"Saída|53,00|PEDIDO DE COMPRA|Código do Pedido|%1|10/03/2026|10:30:00|"
                           "caixa|41|CAIXA 01"}
            << "";
        QTest::newRow("partial with a discount, cash")
            << QStringList{"8/10", "0", "0"} << "Dinheiro" << partial << QStringList{"10,000", "8,000"}
            << QStringList{"Saída|21,60|PEDIDO DE COMPRA|Código do Pedido|%1|10/03/2026|10:30:00|caixa|41|CAIXA 01"}
            << "";
        // Credit: 21,60 + 4,00 + 6,00 = 31,60 goes into the plan, with no cash row.
        QTest::newRow("partial, credit") << QStringList{"8/10", "1", "2"} << "Crediário" << partial
                                         << QStringList{"11,000", "10,000"} << QStringList{}
                                         << "plan 31,60 Código do Pedido %1 PEDIDO DE COMPRA 3 DISTRIBUIDORA SUL";
        QTest::newRow("full, bank") << QStringList{"10", "2", "5"} << "Conta Bancária"
                                    << "" << QStringList{"12,000", "15,000"} << QStringList{}
                                    << "bank Saída 53,00 Código do Pedido %1 PEDIDO DE COMPRA 41";
        // With nothing delivered, the stock is untouched and no money moves, yet the order is
        // still closed.
        QTest::newRow("nothing delivered") << QStringList{} << "Dinheiro"
                                           << "Nenhuma entrega foi efetuada.\r\nConfirma o fechamento do pedido?"
                                           << QStringList{"10,000", "0,000"} << QStringList{} << "";
    }
    void closing()
    {
        QFETCH(QStringList, deliveries);
        QFETCH(QString, form);
        QFETCH(QString, question);
        QFETCH(QStringList, stock);
        QFETCH(QStringList, cash);
        QFETCH(QString, handedOn);
        PurchasingShop c;
        const qint64 code = c.orderOf({"9*10", "8*2", "9*5"});
        c.deliver(code, deliveries);
        // A full delivery yields no question, compared here as an empty string.
        QCOMPARE(purchasing::closingQuestion(*c.orders.order(code)).value_or(QString()), question);
        const purchasing::ReceiptOutcome outcome = c.receipt.close(code, closingWith(form));
        QCOMPARE(c.stockOf({8, 9}), stock);
        // The expected rows carry %1 for the order code, known only once the order exists.
        for (QString& row : cash)
            row = row.arg(code);
        QCOMPARE(c.cashEntries(), cash);
        QCOMPARE(c.orderRow(code).first().section(QLatin1Char('|'), 0, 0), QStringLiteral("FECHADO"));
        // A cash entry is returned exactly when a cash row is expected.
        QCOMPARE(outcome.cashEntry.has_value(), !cash.isEmpty());
        QString got;
        // Builds one text from the plan or the bank entry; with neither it stays empty, matching
        // the rows that hand nothing on.
        if (outcome.plan)
            got = QStringLiteral("plan %1 %2 %3 %4 %5 %6")
                      .arg(core::ptbr::money(outcome.plan->instalmentValue), outcome.plan->documentKind,
                           outcome.plan->documentNumber, outcome.plan->history)
                      .arg(outcome.plan->supplier)
                      .arg(outcome.plan->supplierName);
        if (outcome.bankEntry)
            got = QStringLiteral("bank %1 %2 %3 %4 %5 %6")
                      .arg(outcome.bankEntry->type, core::ptbr::money(outcome.bankEntry->value),
                           outcome.bankEntry->documentType, outcome.bankEntry->documentNumber,
                           outcome.bankEntry->description)
                      .arg(outcome.bankEntry->shift);
        QCOMPARE(got, handedOn.contains(QLatin1String("%1")) ? handedOn.arg(code) : handedOn);
    }

    // What "Confirmar Fechamento" refuses moves nothing: no stock, the order open.
    void refusedClosings_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<QString>("text");
        QTest::newRow("no delivery date") << "Dinheiro" << false << "Informe a Data da Entrega!";
        QTest::newRow("no payment form") << "" << true << "Informe a forma de pagamento!";
        QTest::newRow("a payment form typed by hand")
            << "Cheque" << true << "Forma de pagamento inválida!\r\nEscolha Dinheiro, Crediário ou Conta Bancária.";
    }
    void refusedClosings()
    {
        QFETCH(QString, form);
        QFETCH(bool, withDate);
        QFETCH(QString, text);
        PurchasingShop c;
        const qint64 code = c.orderOf({"9*10"});
        c.deliver(code, {"4"});
        // Snapshot of the delivered order; a refused closing must leave it exactly as it was.
        const QStringList before = c.state(code);
        ClosingInput in = closingWith(form);
        // withDate false clears the delivery date from the input.
        if (!withDate)
            in.deliveryDate.reset();
        QCOMPARE(failureOf([&] { c.receipt.close(code, in); }), text);
        QCOMPARE(c.state(code), before);
    }

    // A received order is not received again, nor its deliveries changed:
    // the stock went up once.
    void receivedOnce()
    {
        PurchasingShop c;
        const qint64 code = c.orderOf({"9*10"});
        c.deliver(code, {"4"});
        c.receipt.close(code, closingWith(QStringLiteral("Dinheiro")));
        // After the first closing, both a second closing and a later delivery are refused, and the
        // stock stays at the 4 delivered.
        const QStringList after = c.state(code);
        QCOMPARE(failureOf([&] { c.receipt.close(code, closingWith(QStringLiteral("Dinheiro"))); }),
                 QStringLiteral("Pedido fechado!"));
        QCOMPARE(failureOf([&] {
                     c.receipt.recordDelivery(c.orders.items(code).first().key, core::Quantity::fromInt(5), {});
                 }),
                 QStringLiteral("Pedido fechado!"));
        QCOMPARE(c.state(code), after);
        QCOMPARE(c.stockOf({9}), QStringList{"4,000"});
    }

    // A receipt with every execute and commit failing in turn, a 3-item
    // order paid in cash and one paid by bank entry: the order open with
    // nothing moved, or closed with the stock raised and the cash paid once;
    // confirming again afterwards never adds more.
    void failureAtEveryStep_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<data::Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::addColumn<data::FaultInjection::Error>("error");
        // Four rows for each form: execute failing with a lost connection or a lock conflict,
        // commit failing, and commit succeeding with its answer lost (afterStep true).
        for (const char* form : {"Dinheiro", "Conta Bancária"}) {
            using data::FaultInjection;
            using data::Step;
            const QString f = QString::fromUtf8(form);
            QTest::addRow("%s, execute, connection lost", form)
                << f << Step::Execute << false << FaultInjection::Error::ConnectionLost;
            QTest::addRow("%s, execute, lock conflict", form)
                << f << Step::Execute << false << FaultInjection::Error::LockConflict;
            QTest::addRow("%s, commit", form) << f << Step::Commit << false << FaultInjection::Error::ConnectionLost;
            QTest::addRow("%s, commit answer lost", form)
                << f << Step::Commit << true << FaultInjection::Error::ConnectionLost;
        }
    }
    void failureAtEveryStep()
    {
        QFETCH(QString, form);
        const bool cash = form == QLatin1String("Dinheiro");
        sweepEveryOccurrence([&](const FaultRound& round) {
            // Each round builds a fresh shop and order, so no round sees what an earlier one left.
            PurchasingShop c;
            const qint64 code = c.orderOf({"9*10", "8*2", "5*3"});
            // "1/50" is 1 at 50 % off: 30,00 + 2,00 + 18,00 for the three of product 5 make the
            // 50,00 paid.
            c.deliver(code, {"10", "1/50", "3"});
            const QStringList untouched = c.state(code);
            std::optional<purchasing::ReceiptOutcome> outcome;
            round.attempt([&] { outcome = c.receipt.close(code, closingWith(form)); });
            // A fault that left the order open must have moved nothing and returned no outcome;
            // the closing is then run again without a fault.
            if (!c.orders.order(code)->isClosed()) {
                QVERIFY2(c.state(code) == untouched, round.where);
                QVERIFY2(!outcome, round.where);
                outcome = c.receipt.close(code, closingWith(form));
            } else {
                QVERIFY2(outcome, round.where); // a lost answer is found closed
                QCOMPARE(failureOf([&] { c.receipt.close(code, closingWith(form)); }),
                         QStringLiteral("Pedido fechado!"));
            }
            // Either way the stock rose once: 0 + 10, 10 + 1 and 100 + 3.
            QCOMPARE(c.stockOf({9, 8, 5}), (QStringList{"10,000", "11,000", "103,000"}));
            QCOMPARE(c.cashEntries().size(), cash ? 1 : 0);
            QCOMPARE(outcome->paid, money("50,00"));
            QCOMPARE(outcome->bankEntry.has_value(), !cash);
            if (cash)
                QCOMPARE(c.server.queryValue(QStringLiteral("select VLLANC from CAIXA")).value<core::Money>(),
                         money("50,00"));
        });
    }

    // Two terminals confirm the same order at once: one receives it, the
    // other is told it is closed; the stock goes up once.
    void twoTerminalsReceiveTheSameOrder()
    {
        PurchasingShop c;
        // Each round uses a new order of 2 of product 9 and 1 of product 8, delivered in full.
        constexpr int Rounds = 10;
        for (int round = 0; round < Rounds; ++round) {
            const qint64 code = c.orderOf({"9*2", "8*1"});
            c.deliver(code, {"2", "1"});
            // Each terminal runs its own OrderReceipt over its own connection, register status and
            // rights; outcomes holds each one's failure text, empty on success.
            const QStringList outcomes = c.atOnceOnTwoTerminals(
                [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                    purchasing::OrderReceipt(connection, c.session, rights, status, [&c] {
                        return c.now;
                    }).close(code, closingWith(QStringLiteral("Dinheiro")));
                });
            QCOMPARE(outcomes, (QStringList{QString(), QStringLiteral("Pedido fechado!")}));
        }
        // Ten rounds give 2 × 10 = 20 of product 9 and 10 + 10 = 20 of product 8, and ten cash
        // rows of 6,00 + 4,00 = 10,00.
        QCOMPARE(c.stockOf({9, 8}),
                 (QStringList{QStringLiteral("%1,000").arg(2 * Rounds), QStringLiteral("%1,000").arg(10 + Rounds)}));
        QCOMPARE(c.table(c.server, QStringLiteral("select count(*), sum(VLLANC) from CAIXA")),
                 QStringList{QStringLiteral("%1|%2,00").arg(Rounds).arg(Rounds * 10)});
    }

    // A receipt needs this terminal's shift open: with it closed, nothing moves.
    void needsTheOpenShift()
    {
        PurchasingShop c;
        const qint64 code = c.orderOf({"9*1"});
        c.deliver(code, {"1"});
        const QStringList before = c.state(code);
        // Deleting every AFCAIXA_TMP row leaves no open shift, so the closing must fail with some
        // message and leave the order as it was.
        c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        QVERIFY(!failureOf([&] { c.receipt.close(code, closingWith(QStringLiteral("Dinheiro"))); }).isEmpty());
        QCOMPARE(c.state(code), before);
    }
};

QTEST_GUILESS_MAIN(TstOrderReceipt)
#include "tst_order_receipt.moc"
