// Goods received from a supplier's electronic invoice: items matched by
// barcode or by the supplier's code remembered from earlier invoices, new
// products and an unknown supplier registered, one order created and
// received with the stock raised once, the invoice's instalments proposed
// as payables, and the same invoice never received twice, whatever fails
// or however many terminals try.
#include "supplier_invoice_fixture.h"

#include "support/fault_sweep.h"

#include <QRegularExpression>
#include <QTest>

using purchasing::InvoiceReview;
using purchasing::ItemMatch;

namespace {

QString matches(const InvoiceReview& r)
{
    QStringList out;
    for (const purchasing::ReviewedItem& i : r.items)
        out << QStringLiteral("%1 %2 %3 x%4 %5")
                   .arg(purchasing::itemMatchText(i.match))
                   .arg(i.product.value_or(0))
                   .arg(i.matchedBy)
                   .arg(core::ptbr::formatDecimal(i.factor.units(), 0, core::ptbr::Grouping::None))
                   .arg(i.match == ItemMatch::New ? i.draft.name + QLatin1Char('/') + i.draft.unit : QString());
    return out.join(QLatin1String("; "));
}

// What the receipt of the decided invoice 101 leaves, the supplier new or known.
QStringList received101(const QString& supplier, qint64 order, const QString& form, int newProduct)
{
    const QString p = QString::number(newProduct);
    return QStringList{"15,000", "24,000", "1,250"} +
           (form == QLatin1String("Dinheiro")
                ? QStringList{QStringLiteral(
                                  "Saída|184,24|PEDIDO DE COMPRA|Código do Pedido|%1|10/03/2026|10:30:00|caixa|41|"
                                  "CAIXA 01")
                                  .arg(order)}
                : QStringList{}) +
           QStringList{supplier,
                       p + "|7891000000045|BISCOITO AMANTEIGADO 200G|PCT|6,000|2,33|2,33|3,50|50,21|1,17|" +
                           supplier.section(QLatin1Char('|'), 0, 0),
                       "PCT"} +
           QStringList{supplier.section(QLatin1Char('|'), 0, 0) + "|A-100|20|1,00",
                       supplier.section(QLatin1Char('|'), 0, 0) + "|G-400|22|1,00",
                       supplier.section(QLatin1Char('|'), 0, 0) + "|L-200|21|12,00",
                       supplier.section(QLatin1Char('|'), 0, 0) + "|N-300|" + p + "|1,00"} +
           QStringList{
               QStringLiteral("35261245781236000140550010000001011123456780|101|%1|%2")
                   .arg(supplier.section(QLatin1Char('|'), 0, 0))
                   .arg(order),
               QStringLiteral("FECHADO|10/12/2026|14/12/2026|%1|%2|%3|Nota Fiscal|101|184,24|184,24")
                   .arg(supplier.section(QLatin1Char('|'), 0, 0), supplier.section(QLatin1Char('|'), 1, 1), form),
               "20|ACUCAR CRISTAL 1KG|UN|4,50|10,000|45,00|10,000|0,00|0,00|45,00",
               "21|LEITE UHT 1L|UN|3,50|24,000|84,00|24,000|0,00|0,00|84,00",
               p + "|BISCOITO AMANTEIGADO 200G|PCT|2,33|6,000|14,00|6,000|0,71|0,10|14,00",
               "22|QUEIJO MINAS|KG|32,99|1,250|41,24|1,250|0,00|0,00|41,24"};
}

} // namespace

class TstSupplierInvoiceImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each item found by its barcode (a box through its unit's barcode, 12
    // to the box), by the code the supplier's earlier invoice taught, offered
    // as new when its barcode is unknown, or left to match when it has none.
    void matching()
    {
        InvoiceShop c;
        InvoiceReview r = c.import.review(invoice(Invoice101));
        QVERIFY(!r.supplier);
        QCOMPARE(r.supplierName, QStringLiteral("Distribuidora Exemplo"));
        QCOMPARE(matches(r), QStringLiteral("Associado 20 Código de barras 7891000000014 x1 ; "
                                            "Associado 21 Código de barras 7891000000038 x12 ; "
                                            "Novo 0  x1 BISCOITO AMANTEIGADO 200G/PCT; "
                                            "A associar 0  x1 "));
        QVERIFY(!r.isComplete());

        c.registerSupplier();
        r = c.decided101();
        QCOMPARE(r.supplier, std::optional<int>(30));
        QVERIFY(r.isComplete());
        c.import.receive(r, InvoiceShop::paidBy("Crediário"));

        // The next invoice of the supplier: the cheese by its code, the box with its factor.
        const InvoiceReview next = c.import.review(invoice(Invoice102));
        QCOMPARE(matches(next), QStringLiteral("Associado 22 Código do fornecedor G-400 x1 ; "
                                               "Associado 21 Código de barras 7891000000038 x12 "));
        QVERIFY(!next.receivedAs);
    }

    // One order created and received for the whole invoice, paid each way:
    // the unknown supplier and the new product registered, the codes
    // remembered, the stock raised by the shop's units; a credit payment
    // hands on the invoice's two instalments as the plan's proposal.
    void receipt_data()
    {
        QTest::addColumn<bool>("knownSupplier");
        QTest::addColumn<QString>("form");
        QTest::newRow("new supplier, credit") << false << "Crediário";
        QTest::newRow("known supplier, cash") << true << "Dinheiro";
        QTest::newRow("known supplier, bank") << true << "Conta Bancária";
    }
    void receipt()
    {
        QFETCH(bool, knownSupplier);
        QFETCH(QString, form);
        InvoiceShop c;
        if (knownSupplier)
            c.registerSupplier();
        const purchasing::InvoiceReceiptOutcome outcome =
            c.import.receive(c.decided101(), InvoiceShop::paidBy(form.toUtf8().constData()));
        const QString supplier = knownSupplier ? QStringLiteral("30|EXEMPLO|-|45.781.236/0001-40|-|-")
                                               : QStringLiteral("%1|Distribuidora Exemplo|Distribuidora Exemplo Ltda|"
                                                                "45.781.236/0001-40|São Paulo|SP")
                                                     .arg(outcome.supplier);
        QCOMPARE(c.written(), received101(supplier, outcome.order, form, c.newProduct()));
        QCOMPARE(outcome.receipt.paid, money("184,24"));
        QCOMPARE(outcome.receipt.plan.has_value(), form == QStringLiteral("Crediário"));
        QCOMPARE(outcome.receipt.bankEntry.has_value(), form == QStringLiteral("Conta Bancária"));
        if (outcome.receipt.plan) {
            const finance::PayablePlanTerms& plan = *outcome.receipt.plan;
            QCOMPARE(QStringList({plan.documentKind, plan.documentNumber, plan.history, QString::number(plan.supplier),
                                  plan.supplierName}),
                     (QStringList{"Código do Pedido", QString::number(outcome.order), "PEDIDO DE COMPRA - NF-e 101",
                                  QString::number(outcome.supplier), "Distribuidora Exemplo"}));
            QStringList proposed;
            for (const finance::PreparedInstalment& i : plan.proposed)
                proposed << QStringLiteral("%1/%2 %3 %4")
                                .arg(i.number)
                                .arg(i.count)
                                .arg(core::ptbr::date(i.due), core::ptbr::money(i.charged));
            QCOMPARE(proposed, (QStringList{"1/2 13/01/2027 92,12", "2/2 12/02/2027 92,12"}));
        }
    }

    // The same invoice again: refused whether the review already knows it or
    // was made before it was received, nothing written either way.
    void sameInvoiceOnce()
    {
        InvoiceShop c;
        c.registerSupplier();
        const InvoiceReview stale = c.decided101();
        const qint64 order = c.import.receive(stale, InvoiceShop::paidBy("Dinheiro")).order;
        const QStringList after = c.written();
        const QString refusal =
            QStringLiteral("Esta NF-e já foi importada (pedido de compra %1). Nada foi importado.").arg(order);
        QCOMPARE(failureOf([&] { c.import.receive(stale, InvoiceShop::paidBy("Dinheiro")); }), refusal);
        InvoiceReview fresh = c.import.review(invoice(Invoice101));
        QCOMPARE(fresh.receivedAs, std::optional<qint64>(order));
        QCOMPARE(failureOf([&] { c.import.receive(fresh, InvoiceShop::paidBy("Dinheiro")); }), refusal);
        QCOMPARE(c.written(), after);
    }

    // What "Receber" refuses writes nothing.
    void refusedDecisions_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("an item left to match")
            << 3 << "unmatched"
            << "Item 4 (QUEIJO MINAS FRESCAL): escolha o produto ou cadastre-o como novo.";
        QTest::newRow("a new product sold at its cost")
            << 2 << "price 2,33"
            << "Item 3 (BISCOITO AMANTEIGADO 200G): o preço de venda do produto novo deve ser maior que o custo (2,33).";
        QTest::newRow("a new product without a name")
            << 2 << "nameless"
            << "Item 3 (BISCOITO AMANTEIGADO 200G): informe o nome e a unidade do produto novo.";
        QTest::newRow("no shop units in a box")
            << 1 << "factor 0"
            << "Item 2 (LEITE UHT INTEGRAL 1L CX 12): informe quantas unidades da loja vêm em cada CX.";
        QTest::newRow("no payment form") << 0 << ""
                                         << "Informe a forma de pagamento!";
    }
    void refusedDecisions()
    {
        QFETCH(int, item);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        InvoiceShop c;
        InvoiceReview r = c.decided101();
        purchasing::ReviewedItem& i = r.items[item];
        if (change == QLatin1String("unmatched"))
            i.match = ItemMatch::ToMatch;
        else if (change.startsWith(QLatin1String("price ")))
            i.draft.salePrice = money(change.mid(6).toLatin1().constData());
        else if (change == QLatin1String("nameless"))
            i.draft.name.clear();
        else if (change == QLatin1String("factor 0"))
            i.factor = {};
        const QStringList before = c.written();
        QCOMPARE(failureOf([&] { c.import.receive(r, InvoiceShop::paidBy(change.isEmpty() ? "" : "Dinheiro")); }),
                 refusal);
        QCOMPARE(c.written(), before);
        QCOMPARE(c.orders(), 0);
    }

    // Every execute and commit of the receipt failing in turn: nothing
    // written, or the whole invoice received once; receiving it again
    // afterwards is refused and moves nothing.
    void failureAtEveryStep_data() { addFaultSweepRows(); }
    void failureAtEveryStep()
    {
        sweepEveryOccurrence([&](const FaultRound& round) {
            InvoiceShop c;
            const InvoiceReview r = c.decided101();
            const QStringList untouched = c.written();
            std::optional<purchasing::InvoiceReceiptOutcome> outcome;
            round.attempt([&] { outcome = c.import.receive(r, InvoiceShop::paidBy("Dinheiro")); });
            if (c.orders() == 0) {
                QVERIFY2(c.written() == untouched, round.where);
                QVERIFY2(!outcome, round.where);
                outcome = c.import.receive(r, InvoiceShop::paidBy("Dinheiro"));
            } else {
                QVERIFY2(outcome, round.where); // a lost answer is found received
                QVERIFY2(!outcome->foundReceived || round.afterStep, round.where);
            }
            const QString supplier = QStringLiteral("%1|Distribuidora Exemplo|Distribuidora Exemplo Ltda|"
                                                    "45.781.236/0001-40|São Paulo|SP")
                                         .arg(outcome->supplier);
            QCOMPARE(c.written(), received101(supplier, outcome->order, QStringLiteral("Dinheiro"), c.newProduct()));
            QVERIFY(!failureOf([&] { c.import.receive(r, InvoiceShop::paidBy("Dinheiro")); }).isEmpty());
            QCOMPARE(c.written(), received101(supplier, outcome->order, QStringLiteral("Dinheiro"), c.newProduct()));
        });
    }

    // Two terminals receive the same invoice at once: one receives it, the
    // other is told it was imported; the stock goes up once.
    void twoTerminalsReceiveTheSameInvoice()
    {
        InvoiceShop c;
        c.registerSupplier();
        const InvoiceReview r = c.decided101();
        constexpr int Rounds = 5;
        for (int round = 0; round < Rounds; ++round) {
            QStringList outcomes = c.atOnceOnTwoTerminals(
                [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                    purchasing::SupplierInvoiceImport(connection, c.session, rights, status, [&c] {
                        return c.now;
                    }).receive(r, InvoiceShop::paidBy("Dinheiro"));
                });
            outcomes.replaceInStrings(QRegularExpression(QStringLiteral("pedido de compra \\d+")),
                                      QStringLiteral("pedido de compra N"));
            QCOMPARE(outcomes,
                     (QStringList{QString(), QStringLiteral("Esta NF-e já foi importada (pedido de compra N). "
                                                            "Nada foi importado.")}));
            QCOMPARE(c.stockOf({20, 21, 22}), (QStringList{"15,000", "24,000", "1,250"}));
            QCOMPARE(c.orders(), 1);
            QCOMPARE(c.cashEntries().size(), 1);
            c.server.execute(QStringLiteral("delete from NFE_IMPORTADA"));
            c.server.execute(QStringLiteral("update PRODUTO set QTDESTATU = case CODPROD when 20 then 5 else 0 end"));
            c.server.execute(QStringLiteral("delete from LISTAPEDCOMPRAS"));
            c.server.execute(QStringLiteral("delete from PEDCOMPRAS"));
            c.server.execute(QStringLiteral("delete from CAIXA"));
            c.server.execute(QStringLiteral("delete from PRODUTO where CODPROD > 22"));
        }
    }
};

QTEST_GUILESS_MAIN(TstSupplierInvoiceImport)
#include "tst_supplier_invoice_import.moc"
