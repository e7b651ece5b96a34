// The discount on the whole sale at finishing, over the sale in progress in a
// real terminal database.
#include "checkout_fixture.h"

#include "platform/operation_error.h"
#include "pos/sale_discount.h"

#include <QTest>

using core::Money;
using pos::SaleDiscount;

// One sold line as pt-BR text: unit price and quantity, parsed when the product is added and the
// item entered.
struct Line {
    const char* price;
    const char* quantity;
};
// Registered so QList<Line> can be a QTest data column.
Q_DECLARE_METATYPE(Line)

namespace {

// A sale of the given lines, one product each.
void sell(Checkout& c, const QList<Line>& lines)
{
    c.sale->start();
    int code = 0;
    for (const Line& l : lines) {
        ++code;
        // Each line gets its own product, codes counting from 1 with barcode "7" followed by the
        // code; KG allows fractional quantities and a stock of 1000 refuses none.
        c.addProduct({.code = code,
                      .name = QStringLiteral("P%1").arg(code),
                      .barcode = QStringLiteral("7%1").arg(code),
                      .price = l.price,
                      .stock = "1000",
                      .unit = "KG"});
        QVERIFY(
            c.sale->addItem(QString::fromUtf8(l.quantity), QStringLiteral("7%1").arg(code), pos::LookupKey::Barcode));
    }
}

// Every row charges its subtotal less its discount, and the rows add up to total.
void checkRows(Checkout& c, Money total)
{
    Money sum;
    for (const pos::SaleItem& i : c.sale->items()) {
        QCOMPARE(i.subtotal - i.totalDiscount, i.total);
        QVERIFY(!i.totalDiscount.isNegative());
        QVERIFY(!i.total.isNegative());
        sum += i.total;
    }
    QCOMPARE(sum, total);
    QCOMPARE(c.sale->total(), total);
}

} // namespace

class TstSaleDiscount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void percentageReplacesItemDiscountsAndRemovalTakesAllAway()
    {
        Checkout c;
        // Subtotal: 9,99 × 3 + 5,00 × 2 = 29,97 + 10,00 = 39,97.
        sell(c, {{"9,99", "3"}, {"5,00", "2"}});
        // The second item carries its own discount.
        c.local.execute(QStringLiteral("update VENDASTMP set VL_UNIT_DESC = 1, VL_TOT_DESC = 2, PCTDESC = 20, "
                                       "VLTOTALCOBRADO = 8 where CODPROD = 2"));
        SaleDiscount discount(*c.sale, c.local);
        // 10% is taken per unit: 0,999 becomes 1,00, so the first row loses 3,00; the second row's
        // own 2,00 is replaced by 1,00, not added to it, giving 4,00 in all and 39,97 − 4,00 =
        // 35,97.
        const pos::SaleDiscountPlan plan = discount.byPercentage(money("10"));
        QCOMPARE(plan.subtotal, money("39,97"));
        QCOMPARE(plan.totalToPay, money("35,97"));
        QCOMPARE(plan.value, money("4,00"));
        const QList<pos::SaleItem> items = c.sale->items();
        QCOMPARE(items[0].unitDiscount, money("1,00"));
        QCOMPARE(items[0].totalDiscount, money("3,00"));
        QCOMPARE(items[0].total, money("26,97"));
        QCOMPARE(items[1].discountPercent, money("10"));
        QCOMPARE(items[1].totalDiscount, money("1,00"));
        checkRows(c, money("35,97"));

        // Removal clears every row's discount, the one the second item carried before included.
        const pos::SaleDiscountPlan removed = discount.remove();
        QCOMPARE(removed.totalToPay, money("39,97"));
        for (const pos::SaleItem& i : c.sale->items()) {
            QVERIFY(i.totalDiscount.isZero());
            QVERIFY(i.unitDiscount.isZero());
            QVERIFY(i.discountPercent.isZero());
        }
        checkRows(c, money("39,97"));
    }

    void valueLeavesExactlyTheTotalToPay_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("total");
        QTest::newRow("one row") << QList<Line>{{"30,00", "1"}} << "10,00"
                                 << "20,00";
        QTest::newRow("three equal rows") << QList<Line>{{"10,00", "1"}, {"10,00", "1"}, {"10,00", "1"}} << "10,00"
                                          << "20,00";
        // 29,97 + 0,07 + 3,33 (2,5 × 1,33) = 33,37, less 5,00 = 28,37.
        QTest::newRow("quantities and odd cents")
            << QList<Line>{{"9,99", "3"}, {"0,01", "7"}, {"1,33", "2,5"}} << "5,00"
            << "28,37";
        QTest::newRow("the whole sale") << QList<Line>{{"3,33", "1"}, {"6,67", "1"}} << "10,00"
                                        << "0,00";
        // 0,30 + 0,05 = 0,35, less 0,01 = 0,34; the single cent has to land on one row.
        QTest::newRow("one cent off") << QList<Line>{{"0,10", "3"}, {"0,05", "1"}} << "0,01"
                                      << "0,34";
    }

    void valueLeavesExactlyTheTotalToPay()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(QString, value);
        QFETCH(QString, total);
        Checkout c;
        sell(c, lines);
        // The rows' discounts must add up to exactly the value asked, with no row going negative
        // (checkRows).
        const pos::SaleDiscountPlan plan = SaleDiscount(*c.sale, c.local).byValue(money(value.toUtf8()));
        QCOMPARE(plan.totalToPay, money(total.toUtf8()));
        QCOMPARE(plan.value, money(value.toUtf8()));
        checkRows(c, money(total.toUtf8()));
    }

    void refusedDiscountsChangeNothing_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("byValue");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        const QString tooLarge = QStringLiteral("O desconto não pode ser maior que o total da venda!");
        QTest::newRow("value over the subtotal") << "30,00" << true << "30,01" << tooLarge;
        QTest::newRow("over 100%") << "30,00" << false << "100,01" << tooLarge;
        // A zero price gives a zero subtotal, so even one cent is more than the total.
        QTest::newRow("a sale of nothing") << "0,00" << true << "0,01" << tooLarge;
        QTest::newRow("negative value") << "30,00" << true << "-1" << QStringLiteral("Informe um desconto válido!");
        QTest::newRow("negative percentage")
            << "30,00" << false << "-1" << QStringLiteral("Informe um desconto válido!");
    }

    void refusedDiscountsChangeNothing()
    {
        QFETCH(QString, price);
        QFETCH(bool, byValue);
        QFETCH(QString, amount);
        QFETCH(QString, text);
        Checkout c;
        const QByteArray p = price.toUtf8();
        sell(c, {{p.constData(), "1"}});
        // Every row with a subtotal gets a one-cent discount first, so an unchanged total shows
        // that a refused discount also leaves the existing one in place.
        c.local.execute(QStringLiteral("update VENDASTMP set VL_UNIT_DESC = 0.01, VL_TOT_DESC = 0.01, "
                                       "VLTOTALCOBRADO = VLSUBTOTAL - 0.01 where VLSUBTOTAL > 0"));
        const Money before = c.sale->total();
        SaleDiscount discount(*c.sale, c.local);
        try {
            // Either way of discounting must throw on refusal, with the caption checked below.
            byValue ? discount.byValue(money(amount.toUtf8())) : discount.byPercentage(money(amount.toUtf8()));
            QFAIL("accepted");
        } catch (const platform::OperationError& e) {
            QCOMPARE(e.text(), text);
            QCOMPARE(e.caption(), QStringLiteral("Atenção"));
        }
        QCOMPARE(c.sale->total(), before);
    }
};

QTEST_MAIN(TstSaleDiscount)
#include "tst_sale_discount.moc"
