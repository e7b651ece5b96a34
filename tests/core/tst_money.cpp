// Exact money and quantities: rounding rules and NUMERIC scaling.
#include "core/money.h"
#include "core/quantity.h"

#include <QTest>

#include <limits>

using core::Money;
using core::Quantity;

class TstMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void productRoundsHalfToEven_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("product");
        QTest::newRow("0,0125 x 0,5 = 0,0062") << qint64(125) << qint64(5000) << qint64(62);
        QTest::newRow("0,0135 x 0,5 = 0,0068") << qint64(135) << qint64(5000) << qint64(68);
        QTest::newRow("-0,0125 x 0,5 = -0,0062") << qint64(-125) << qint64(5000) << qint64(-62);
        QTest::newRow("price x quantity") << qint64(199900) << qint64(15000) << qint64(299850);
        QTest::newRow("large amounts do not overflow") << qint64(900000000000000000) << qint64(10000) << qint64(900000000000000000);
    }
    void productRoundsHalfToEven()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, product);
        QCOMPARE((Money::fromUnits(a) * Quantity::fromUnits(b)).units(), product);
    }

    void quotientRoundsHalfToEven_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("quotient");
        QTest::newRow("10 / 3") << qint64(100000) << qint64(30000) << qint64(33333);
        QTest::newRow("0,0001 / 2 (half, even)") << qint64(1) << qint64(20000) << qint64(0);
        QTest::newRow("0,0003 / 2 (half, even)") << qint64(3) << qint64(20000) << qint64(2);
        QTest::newRow("by zero") << qint64(100) << qint64(0) << qint64(0);
    }
    void quotientRoundsHalfToEven()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, quotient);
        QCOMPARE((Money::fromUnits(a) / Money::fromUnits(b)).units(), quotient);
    }

    void roundToTwoTakesHalvesAwayFromZero_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("1,005 -> 1,01") << qint64(10050) << qint64(10100);
        QTest::newRow("-0,005 -> -0,01") << qint64(-50) << qint64(-100);
        QTest::newRow("1,0049 -> 1,00") << qint64(10049) << qint64(10000);
        QTest::newRow("2,675 -> 2,68") << qint64(26750) << qint64(26800);
    }
    void roundToTwoTakesHalvesAwayFromZero()
    {
        QFETCH(qint64, units);
        QFETCH(qint64, rounded);
        QCOMPARE(Money::fromUnits(units).roundedTo2().units(), rounded);
    }

    void scaledForColumns_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("scale");
        QTest::addColumn<qint64>("scaled");
        QTest::newRow("19,99 into (18,2)") << qint64(199900) << 2 << qint64(1999);
        QTest::newRow("1,005 into (18,2)") << qint64(10050) << 2 << qint64(101);
        QTest::newRow("-1,0005 into (18,3)") << qint64(-10005) << 3 << qint64(-1001);
        QTest::newRow("largest (18,2)") << qint64(999999999999999900) << 2 << qint64(9999999999999999);
        QTest::newRow("64-bit limit stays positive") << std::numeric_limits<qint64>::max() << 0
                                                      << std::numeric_limits<qint64>::max() / 10000;
    }
    void scaledForColumns()
    {
        QFETCH(qint64, units);
        QFETCH(int, scale);
        QFETCH(qint64, scaled);
        QCOMPARE(Money::fromUnits(units).toScaled(scale), scaled);
        QCOMPARE(Money::fromScaled(scaled, scale), Money::fromUnits(units).rounded(scale));
    }
};

QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
