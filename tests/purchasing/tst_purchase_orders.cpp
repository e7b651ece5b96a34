// Purchase orders: the order total is the sum of the saved items, whatever
// is refused or fails; a received order keeps its items; the search finds
// orders by their columns and by the products of their items.
#include "purchasing_fixture.h"

#include "purchasing/purchase_order_search.h"
#include "support/fault_sweep.h"

#include <QTest>

using purchasing::OrderSituation;

// Each slot builds its own PurchasingShop, so orders and items never carry over between tests or
// rows.
class TstPurchaseOrders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new order: open, stamped, in the open shift, its total 0; a change
    // keeps the stamp.
    void createsAnOpenOrder()
    {
        PurchasingShop c;
        // The table helper shows nulls as "-"; the stamp 10/03/2026 10:30:00, user caixa and shift
        // 41 come from the fixture, while the order starts ABERTO with total 0,00.
        const qint64 code = c.orders.create(PurchasingShop::supplier3(QStringLiteral("Crediário")));
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select DT_PED, PREV_ENTREGA, COD_FORN, NM_FORN, FORMA_PGTO, SIT_PED, "
                                        "VL_TOT_PED, QTD_PEDIDA, VL_TOT_QTD_FORN, DT_CAD, HR_CAD, USUARIO, "
                                        "NRAFCAIXA from PEDCOMPRAS where COD_PED = ?"),
                         {code}),
                 QStringList{"09/03/2026|20/03/2026|3|DISTRIBUIDORA SUL|Crediário|ABERTO|0,00|1,000|0,00|10/03/2026|"
                             "10:30:00|caixa|41"});
        purchasing::PurchaseOrderInput changed = PurchasingShop::supplier3(QStringLiteral("Conta Bancária"));
        // The change clears the expected delivery and renames the supplier, yet DT_CAD and
        // NRAFCAIXA keep their first values.
        changed.expectedDelivery.reset();
        changed.supplierName = QStringLiteral("ATACADO NORTE");
        c.orders.change(code, changed);
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select PREV_ENTREGA, NM_FORN, FORMA_PGTO, SIT_PED, DT_CAD, NRAFCAIXA "
                                        "from PEDCOMPRAS where COD_PED = ?"),
                         {code}),
                 QStringList{"-|ATACADO NORTE|Conta Bancária|ABERTO|10/03/2026|41"});
    }

    // Items priced at the product's total cost; the total follows each saved
    // and each removed item.
    void totalIsTheSumOfTheSavedItems_data()
    {
        QTest::addColumn<QStringList>("items"); // product*quantity
        QTest::addColumn<QStringList>("rows");  // CODPROD, CODBARRASPROD, NMPROD, UN, VLCTPROD, QTDPED, VLQTDPED
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("afterRemovingFirst");
        // 2,5 × 4,00 = 10,00; removing the only item brings the total to 0,00.
        QTest::newRow("2,5 units at 4,00")
            << QStringList{"8*2,5"} << QStringList{"8|792|OLEO|UN|4,00|2,500|10,00"} << "10,00"
            << "0,00";
        // 0,333 × 2,00 = 0,666 is saved as 0,67, so the total is 10,00 + 18,00 + 0,67 = 28,67, and
        // removing the first leaves 18,67.
        QTest::newRow("three items") << QStringList{"8*2,5", "5*3", "7*0,333"}
                                     << QStringList{"8|792|OLEO|UN|4,00|2,500|10,00", "5|789|ARROZ|UN|6,00|3,000|18,00",
                                                    "7|791|MILHO|KG|2,00|0,333|0,67"}
                                     << "28,67"
                                     << "18,67";
    }
    void totalIsTheSumOfTheSavedItems()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        QFETCH(QString, afterRemovingFirst);
        PurchasingShop c;
        // Each string is product*quantity, with a comma as the decimal separator.
        const qint64 code = c.orderOf(items);
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select CODPROD, CODBARRASPROD, NMPROD, UN, VLCTPROD, QTDPED, VLQTDPED "
                                        "from LISTAPEDCOMPRAS where NRPED = ? order by NRCAD"),
                         {code}),
                 rows);
        QCOMPARE(core::ptbr::money(c.orders.order(code)->total), total);
        // The first saved item is removed by its key; the total must drop by exactly that item's
        // value.
        c.orders.removeItem(c.orders.items(code).first().key);
        QCOMPARE(core::ptbr::money(c.orders.order(code)->total), afterRemovingFirst);
    }

    // The price-history code is copied only from a product under adjustment.
    void historyCodeOnlyUnderAdjustment()
    {
        PurchasingShop c;
        // Both products have a history code, but only product 5 is under adjustment, so only 77 is
        // copied and product 6's item keeps a null.
        c.server.execute(QStringLiteral("update PRODUTO set CODHIST = 77, TEMAJUSTE = 1 where CODPROD = 5"));
        c.server.execute(QStringLiteral("update PRODUTO set CODHIST = 78, TEMAJUSTE = 0 where CODPROD = 6"));
        const qint64 code = c.orderOf({"5*1", "6*1"});
        QCOMPARE(c.table(c.server, QStringLiteral("select CODHIST from LISTAPEDCOMPRAS where NRPED = ? order by NRCAD"),
                         {code}),
                 (QStringList{"77", "-"}));
    }

    // What the registry refuses changes nothing: no order, no item, and the
    // total stays the sum of the saved items.
    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("order without a supplier") << "no supplier"
                                                  << "Campos em destaque obrigatórios!";
        QTest::newRow("item without an order") << "no order"
                                               << "Selecione ou cadastre um pedido antes de prosseguir!";
        QTest::newRow("item without a product") << "no product"
                                                << "Selecione o produto do item!";
        QTest::newRow("item without a quantity") << "no quantity"
                                                 << "Informe a quantidade solicitada!";
        QTest::newRow("item of an unknown product") << "unknown product"
                                                    << "Produto não localizado!";
        QTest::newRow("item on a received order") << "add to closed"
                                                  << "Pedido fechado!";
        QTest::newRow("removing an item of a received order") << "remove from closed"
                                                              << "Pedido fechado!";
        QTest::newRow("deleting a received order") << "delete closed"
                                                   << "Pedido fechado!";
    }
    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, text);
        PurchasingShop c;
        // Every case starts from a saved order with one item, product 8 × 2,5.
        const qint64 code = c.orderOf({"8*2,5"});
        // The three cases on a received order all end in "closed".
        if (what.endsWith(QLatin1String("closed")))
            c.receipt.close(code, {});
        // A snapshot of both tables, compared at the end to prove a refusal writes nothing.
        const QStringList before = c.table(c.server, QStringLiteral("select * from PEDCOMPRAS")) +
                                   c.table(c.server, QStringLiteral("select * from LISTAPEDCOMPRAS"));
        // A valid item, product 5 × 1, of which each case breaks one field; order 0 gives the "no
        // order" refusal.
        purchasing::NewOrderItem item{.order = code, .product = 5, .quantity = core::Quantity::fromInt(1), .key = {}};
        if (what == QLatin1String("no order"))
            item.order = 0;
        if (what == QLatin1String("no product"))
            item.product.reset();
        if (what == QLatin1String("no quantity"))
            item.quantity = core::Quantity();
        if (what == QLatin1String("unknown product"))
            item.product = 999;
        // The call's failure text must be the expected refusal.
        QCOMPARE(failureOf([&] {
                     if (what == QLatin1String("no supplier")) {
                         purchasing::PurchaseOrderInput in = PurchasingShop::supplier3();
                         in.supplier = 0;
                         c.orders.create(in);
                     } else if (what == QLatin1String("remove from closed")) {
                         c.orders.removeItem(c.orders.items(code).first().key);
                     } else if (what == QLatin1String("delete closed")) {
                         c.orders.remove(code);
                     } else {
                         c.orders.addItem(item);
                     }
                 }),
                 text);
        QCOMPARE(c.table(c.server, QStringLiteral("select * from PEDCOMPRAS")) +
                     c.table(c.server, QStringLiteral("select * from LISTAPEDCOMPRAS")),
                 before);
    }

    // An open order is deleted with its items.
    void deletesAnOpenOrderWithItsItems()
    {
        PurchasingShop c;
        // The other order and its item must survive the delete, so only its code remains in
        // LISTAPEDCOMPRAS.
        const qint64 kept = c.orderOf({"5*1"});
        const qint64 code = c.orderOf({"8*2,5", "6*1"});
        c.orders.remove(code);
        QVERIFY(!c.orders.order(code));
        QCOMPARE(c.table(c.server, QStringLiteral("select NRPED from LISTAPEDCOMPRAS")),
                 QStringList{QString::number(kept)});
    }

    // An item saved with every execute and commit failing in turn: saved
    // once, with the total raised once, or neither; saving it again after a
    // lost answer saves nothing more.
    void itemFailureAtEveryStep_data() { addFaultSweepRows(); }
    void itemFailureAtEveryStep()
    {
        // Each round runs the body with a fault at a different execute or commit; round.where
        // names that step in the failure message.
        sweepEveryOccurrence([](const FaultRound& round) {
            PurchasingShop c;
            const qint64 code = c.orderOf({"5*1"});
            purchasing::NewOrderItem item{
                .order = code, .product = 8, .quantity = core::Quantity::fromInt(2), .key = {}};
            round.attempt([&] { c.orders.addItem(item); });
            // The second save runs without a fault, whatever the first attempt did.
            c.orders.addItem(item);
            // Two rows, the first order item and one product 8 × 2 item: 6,00 + 2 × 4,00 = 14,00,
            // so a save lost or made twice changes the count or the sum.
            QCOMPARE(c.table(c.server, QStringLiteral("select count(*), sum(VLQTDPED) from LISTAPEDCOMPRAS")),
                     QStringList{"2|14,00"});
            QVERIFY2(c.orders.order(code)->total == money("14,00"), round.where);
        });
    }

    // The search: by the order's columns, by the products of its items, by
    // dates, always within the situation chosen; typed text is bound.
    void search_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("option"); // data::MatchOption
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("situation");
        QTest::addColumn<QStringList>("found"); // order names: A, B (received), C
        using M = data::MatchOption;
        // All three orders are from supplier 3; A is 8×1, B is 8×2 with 5×1 and then received, C
        // is 6×1.
        QTest::newRow("supplier name, open")
            << 2 << int(M::Contains) << "SUL" << int(OrderSituation::Open) << QStringList{"A", "C"};
        QTest::newRow("supplier name, received")
            << 2 << int(M::Contains) << "SUL" << int(OrderSituation::Closed) << QStringList{"B"};
        QTest::newRow("product code, any")
            << 3 << int(M::Equals) << "8" << int(OrderSituation::Any) << QStringList{"A", "B"};
        // Every item's barcode starts with 79, so the situation alone leaves out B.
        QTest::newRow("product barcode starting with")
            << 4 << int(M::StartsWith) << "79" << int(OrderSituation::Open) << QStringList{"A", "C"};
        QTest::newRow("product name containing")
            << 5 << int(M::Contains) << "EIJ" << int(OrderSituation::Any) << QStringList{"C"};
        QTest::newRow("product name, open only")
            << 5 << int(M::Contains) << "OLEO" << int(OrderSituation::Open) << QStringList{"A"};
        // The quote is bound as a parameter, so it only fails to match instead of breaking the
        // statement.
        QTest::newRow("a quote is just text")
            << 2 << int(M::Contains) << "D'AGUA" << int(OrderSituation::Any) << QStringList{};
        // Column 12 filters by the order date between from and to, 9 March 2026 at both ends, and
        // all three orders carry that date.
        QTest::newRow("order date") << 12 << 0 << "" << int(OrderSituation::Any) << QStringList{"A", "B", "C"};
    }
    void search()
    {
        QFETCH(int, column);
        QFETCH(int, option);
        QFETCH(QString, value);
        QFETCH(int, situation);
        QFETCH(QStringList, found);
        PurchasingShop c;
        QMap<qint64, QString> names{
            {c.orderOf({"8*1"}), "A"}, {c.orderOf({"8*2", "5*1"}), "B"}, {c.orderOf({"6*1"}), "C"}};
        // QMap keys are sorted, and the expected rows take the second code to be B.
        c.receipt.close(names.keys().at(1), {});
        data::SearchCriteria criteria;
        criteria.column = column;
        criteria.option = static_cast<data::MatchOption>(option);
        criteria.value = value;
        criteria.from = QDate(2026, 3, 9);
        criteria.to = QDate(2026, 3, 9);
        const data::SearchStatement s =
            purchasing::PurchaseOrderSearch(c.server).build(criteria, static_cast<OrderSituation>(situation));
        QStringList got;
        // Only the selected columns are swapped for COD_PED; the conditions and parameters stay as
        // built.
        for (const QString& code : c.table(c.server, QString(s.select).replace("select *", "select COD_PED"), s.params))
            got << names.value(code.toLongLong());
        got.sort();
        QCOMPARE(got, found);
        // The count statement, given the same parameters, must agree with the rows found.
        QCOMPARE(c.server.queryValue(s.count, s.params).toInt(), found.size());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstPurchaseOrders)
#include "tst_purchase_orders.moc"
