// Exact money and quantities: rounding rules and NUMERIC scaling.
#include "core/money.h"
#include "core/quantity.h"

#include <QTest>

#include <functional>
#include <limits>

using core::Money;
using core::Quantity;

using Operation = std::function<void()>;
// Registering std::function as a metatype lets each overflow row carry the operation itself as its
// column value, to be run later inside the try block.
Q_DECLARE_METATYPE(Operation)

namespace {
// Max is the top in ten-thousandths and -Max is the bottom, so the range is symmetric and the
// 64-bit minimum, one lower, lies outside it.
const qint64 Max = core::MaxUnits;
}

class TstMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Units are ten-thousandths, so the product divides a×b by 10000 and rounds a half to the even
    // neighbour. For example 125×5000 = 625000, /10000 = 62,5 → 62, while 135 gives 67,5 → 68.
    void productRoundsHalfToEven_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("product");
        QTest::newRow("0,0125 x 0,5 = 0,0062") << qint64(125) << qint64(5000) << qint64(62);
        QTest::newRow("0,0135 x 0,5 = 0,0068") << qint64(135) << qint64(5000) << qint64(68);
        QTest::newRow("-0,0125 x 0,5 = -0,0062") << qint64(-125) << qint64(5000) << qint64(-62);
        QTest::newRow("price x quantity") << qint64(199900) << qint64(15000) << qint64(299850);
        // 9e17 × 10000 is 9e21, past 64 bits, so the product has to be formed wider before
        // dividing to give back 9e17.
        QTest::newRow("large amounts do not overflow")
            << qint64(900000000000000000) << qint64(10000) << qint64(900000000000000000);
    }
    void productRoundsHalfToEven()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, product);
        QCOMPARE((Money::fromUnits(a) * Quantity::fromUnits(b)).units(), product);
    }

    // The quotient is a×10000/b, so 1×10000/20000 = 0,5 → 0 and 3×10000/20000 = 1,5 → 2, both
    // taken to the even side.
    void quotientRoundsHalfToEven_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("quotient");
        QTest::newRow("10 / 3") << qint64(100000) << qint64(30000) << qint64(33333);
        QTest::newRow("0,0001 / 2 (half, even)") << qint64(1) << qint64(20000) << qint64(0);
        QTest::newRow("0,0003 / 2 (half, even)") << qint64(3) << qint64(20000) << qint64(2);
        // Dividing by zero gives zero rather than throwing.
        QTest::newRow("by zero") << qint64(100) << qint64(0) << qint64(0);
    }
    void quotientRoundsHalfToEven()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, quotient);
        QCOMPARE((Money::fromUnits(a) / Money::fromUnits(b)).units(), quotient);
    }

    // Unlike the product and quotient, rounding to cents takes a half away from zero: 10050
    // (1,005) becomes 10100 and -50 becomes -100.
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

    // toScaled gives the integer held in a column of that many decimals. It divides units by
    // 10^(4−scale) and rounds a half away from zero, so 10050 → 100,5 → 101.
    void scaledForColumns_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("scale");
        QTest::addColumn<qint64>("scaled");
        QTest::newRow("19,99 into (18,2)") << qint64(199900) << 2 << qint64(1999);
        QTest::newRow("1,005 into (18,2)") << qint64(10050) << 2 << qint64(101);
        QTest::newRow("-1,0005 into (18,3)") << qint64(-10005) << 3 << qint64(-1001);
        QTest::newRow("largest (18,2)") << qint64(999999999999999900) << 2 << qint64(9999999999999999);
        // Max in cents is 92233720368547758,07, rounded down to 92233720368547758, so the top
        // still fits two decimals.
        QTest::newRow("largest units into (18,2)") << Max << 2 << qint64(92233720368547758);
        QTest::newRow("smallest units into (18,2)") << -Max << 2 << qint64(-92233720368547758);
        QTest::newRow("largest whole number") << qint64(9223372036854770000) << 0 << qint64(922337203685477);
    }
    void scaledForColumns()
    {
        QFETCH(qint64, units);
        QFETCH(int, scale);
        QFETCH(qint64, scaled);
        QCOMPARE(Money::fromUnits(units).toScaled(scale), scaled);
        // This checks the round trip: reading the scaled integer back gives the same value as
        // rounding the original units to that many decimals.
        QCOMPARE(Money::fromScaled(scaled, scale), Money::fromUnits(units).rounded(scale));
    }
    // Every operation reaching past ±922.337.203.685.477,5807 is refused
    // rather than wrapped or clamped to a nearby value.
    void overflowIsRefused_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("sum past the top") << Operation([] { (void)(Money::fromUnits(Max) + Money::fromUnits(1)); });
        QTest::newRow("difference past the bottom")
            << Operation([] { (void)(Money::fromUnits(-Max) - Money::fromUnits(1)); });
        QTest::newRow("+= past the top") << Operation([] {
            Money m = Money::fromUnits(Max - 5);
            m += Money::fromUnits(6);
        });
        QTest::newRow("-= of the bottom") << Operation([] {
            Money m = Money::fromUnits(-1);
            m -= Money::fromUnits(Max);
        });
        QTest::newRow("900 trillion x 2")
            << Operation([] { (void)(Money::fromInt(900000000000000) * Quantity::fromInt(2)); });
        // Multiplying by a plain int is checked too: 5e14 × 2 = 1e15 whole, past the limit.
        QTest::newRow("times an integer") << Operation([] { (void)(Quantity::fromInt(500000000000000) * 2); });
        QTest::newRow("negative product")
            << Operation([] { (void)(Money::fromInt(-600000000000000) * Quantity::fromInt(2)); });
        QTest::newRow("quotient by 0,0001")
            << Operation([] { (void)(Money::fromInt(100000000000000) / Money::fromUnits(1)); });
        QTest::newRow("whole number too large") << Operation([] { (void)Money::fromInt(922337203685478); });
        QTest::newRow("64-bit minimum") << Operation(
            [] { (void)Money::fromUnits(std::numeric_limits<qint64>::min()); });
        // 1e17 cents is 1e15 whole, above the largest whole number 922337203685477.
        QTest::newRow("1e15 in cents") << Operation([] { (void)Money::fromScaled(100000000000000000, 2); });
        QTest::newRow("1e15 in thousandths") << Operation([] { (void)Quantity::fromScaled(1000000000000000000, 3); });
        // Rounding Max to whole gives 922337203685478, one past the largest whole number, so
        // rounding itself can overflow.
        QTest::newRow("largest units rounded to whole") << Operation([] { (void)Money::fromUnits(Max).rounded(0); });
        // Max to three decimals rounds ,5807 up to ,581, whose units, 9223372036854775810, exceed
        // Max, even though the column value has only 18 digits.
        QTest::newRow("largest units into (18,3)") << Operation([] { (void)Money::fromUnits(Max).toScaled(3); });
        QTest::newRow("smallest units into (18,3)") << Operation([] { (void)Quantity::fromUnits(-Max).toScaled(3); });
        // Max/10 has fewer units, but six decimals multiply it by 100, which goes past 64 bits.
        QTest::newRow("into six decimals") << Operation([] { (void)Money::fromUnits(Max / 10).toScaled(6); });
    }
    void overflowIsRefused()
    {
        QFETCH(Operation, operation);
        try {
            operation();
            // If the operation returns, QFAIL fails the row; an exception other than OutOfRange is
            // not caught here.
            QFAIL("a value beyond the limit was produced");
        } catch (const core::OutOfRange& e) {
            // The message is compared too, so every refusal in the list must carry the one shared
            // OutOfRangeText.
            QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8(core::OutOfRangeText));
        }
    }

    // Each operation runs while the rows are built, not in limitsAreReachable. Each row pairs its
    // result with the edge it should land on exactly.
    void limitsAreReachable_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("sum to the top") << qint64((Money::fromUnits(Max - 1) + Money::fromUnits(1)).units()) << Max;
        QTest::newRow("difference to the bottom")
            << qint64((Money::fromUnits(-Max + 1) - Money::fromUnits(1)).units()) << -Max;
        QTest::newRow("negated top") << qint64((-Money::fromUnits(Max)).units()) << -Max;
        QTest::newRow("top x 1") << qint64((Money::fromUnits(Max) * Quantity::fromInt(1)).units()) << Max;
        QTest::newRow("top x -1") << qint64((Money::fromUnits(Max) * Quantity::fromInt(-1)).units()) << -Max;
        QTest::newRow("top / 1") << qint64((Money::fromUnits(Max) / Money::fromInt(1)).units()) << Max;
        // -Max / -1 is Max, which fits; only the 64-bit minimum could not be negated, and it is
        // refused when created.
        QTest::newRow("bottom / -1") << qint64((Money::fromUnits(-Max) / qint64(-1)).units()) << Max;
        QTest::newRow("largest whole number")
            << qint64(Money::fromInt(922337203685477).units()) << qint64(9223372036854770000);
        QTest::newRow("top rounded to cents")
            << qint64(Money::fromUnits(Max).roundedTo2().units()) << qint64(9223372036854775800);
        // At four decimals toScaled returns the units themselves, so Max passes unchanged.
        QTest::newRow("top into (18,4)") << qint64(Money::fromUnits(Max).toScaled(4)) << Max;
    }
    void limitsAreReachable()
    {
        QFETCH(qint64, units);
        QFETCH(qint64, expected);
        QCOMPARE(units, expected);
    }
};

QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
