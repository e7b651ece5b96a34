// The pricing formulas: the program's exact money functions and the
// exported calculations of libbalcora32 answer the same table of cases.
#include "core/pricing.h"
#include "pricing/balcora32.h"

#include <QTest>

#include <cmath>
#include <limits>

using core::Money;

namespace {

// One value per exported calculation of libbalcora32; the two Qualquer values get their own
// exported calls but reuse the plain money functions in viaMoney, so each row checks library and
// program against one expected result.
enum class Formula {
    VlAcrescimo,
    PctAcrescimo,
    VlLpuComPct,
    VlLpu,
    PctLpu,
    VlAcrescimoQualquer,
    PctAcrescimoQualquer,
};

// Parses a decimal literal into four-decimal units, e.g. "12.35" gives whole 12 and decimals
// "3500", so 12×10000+3500 = 123500 units.
Money money(const char* text)
{
    // "12.3456" with up to four decimals.
    const QString t = QString::fromLatin1(text);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    QString decimals = dot < 0 ? QString() : t.mid(dot + 1);
    decimals = decimals.leftJustified(4, QLatin1Char('0'));
    // The sign is read from the text, not from the number, because "-0.5" parses its whole part as
    // 0 and would otherwise lose the sign; here it gives 5000 units, then negated to -5000.
    const bool negative = whole.startsWith(QLatin1Char('-'));
    // decimals.toLongLong() on an empty or zero-padded string gives 0, so "8" becomes 80000 units.
    const qint64 units = std::abs(whole.toLongLong()) * 10000 + decimals.toLongLong();
    return Money::fromUnits(negative ? -units : units);
}

// Computes the expected-exact answer with the program's own money functions; the case list covers
// all seven Formula values, and the trailing return only keeps the compiler satisfied.
Money viaMoney(Formula f, Money a, Money b)
{
    namespace p = core::pricing;
    switch (f) {
    case Formula::VlAcrescimo:
    case Formula::VlAcrescimoQualquer:
        return p::amountOf(a, b);
    case Formula::PctAcrescimo:
    case Formula::PctAcrescimoQualquer:
        return p::percentageOf(a, b);
    case Formula::VlLpuComPct:
        return p::profitFromPercentage(a, b);
    case Formula::VlLpu:
        return p::profitFromPrice(a, b);
    case Formula::PctLpu:
        return p::profitPercentage(a, b);
    }
    return {};
}

// Same dispatch as viaMoney, but through the library's exported functions on plain doubles.
double viaLibrary(Formula f, double a, double b)
{
    switch (f) {
    case Formula::VlAcrescimo:
        return CalculaVL_ACRESCIMO(a, b);
    case Formula::PctAcrescimo:
        return CalculaPCT_ACRESCIMO(a, b);
    case Formula::VlLpuComPct:
        return CalculaVL_LPU_Com_PCT_LPU_Informado(a, b);
    case Formula::VlLpu:
        return CalculaVL_LPU(a, b);
    case Formula::PctLpu:
        return CalculaPCT_LPU(a, b);
    case Formula::VlAcrescimoQualquer:
        return CalculaVL_ACRESCIMO_QUALQUER(a, b);
    case Formula::PctAcrescimoQualquer:
        return CalculaPCT_ACRESCIMO_QUALQUER(a, b);
    }
    return 0;
}

// Turns units back into the double the library takes, e.g. 8645 units into 0.8645.
double number(Money m) { return static_cast<double>(m.units()) / 10000.0; }

} // namespace

Q_DECLARE_METATYPE(Formula)

class TstPricing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formulas_data()
    {
        QTest::addColumn<Formula>("formula");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("result");

        // Rows keep the numbers as text, so each is parsed exactly by money() rather than passing
        // through a binary double first.
        auto row = [](const char* name, Formula f, const char* a, const char* b, const char* r) {
            QTest::newRow(name) << f << QString::fromLatin1(a) << QString::fromLatin1(b) << QString::fromLatin1(r);
        };
        // amount = base × percentage / 100
        row("ICMS 18% of 10,00", Formula::VlAcrescimo, "10.00", "18.00", "1.80");
        row("7% of 12,35", Formula::VlAcrescimo, "12.35", "7.00", "0.8645");
        row("17,5% of 3,33: 0,58275 rounds half to even", Formula::VlAcrescimo, "3.33", "17.5", "0.5828");
        row("17,5% of 3,31: 0,57925 rounds half to even", Formula::VlAcrescimo, "3.31", "17.5", "0.5792");
        row("a negative percentage", Formula::VlAcrescimo, "100.00", "-10", "-10.00");
        row("zero base", Formula::VlAcrescimo, "0", "18.00", "0");
        row("surcharge 2,5% of 250,00", Formula::VlAcrescimoQualquer, "250.00", "2.5", "6.25");
        row("surcharge on zero base", Formula::VlAcrescimoQualquer, "0", "2.5", "0");
        // percentage = amount × 100 / base
        row("1,50 of 10,00", Formula::PctAcrescimo, "10.00", "1.50", "15.00");
        row("1,00 of 3,00", Formula::PctAcrescimo, "3.00", "1.00", "33.3333");
        // 0.0001×100/8 = 0.00125 exactly; the tie rounds to the even last digit, giving 0.0012.
        row("0,0001 of 8: 0,00125 rounds half to even", Formula::PctAcrescimo, "8", "0.0001", "0.0012");
        row("zero base gives 0", Formula::PctAcrescimo, "0", "5.00", "0");
        row("discount 6,25 of 250,00", Formula::PctAcrescimoQualquer, "250.00", "6.25", "2.50");
        row("discount on zero base", Formula::PctAcrescimoQualquer, "0", "6.25", "0");
        // profit from a percentage = total cost × percentage / 100
        row("40% on 12,50", Formula::VlLpuComPct, "12.50", "40", "5.00");
        // 7.77×33.33/100 = 2.589741, which rounds to 2.5897 at four decimals.
        row("33,33% on 7,77", Formula::VlLpuComPct, "7.77", "33.33", "2.5897");
        row("zero total cost", Formula::VlLpuComPct, "0", "40", "0");
        // profit from a price = sale price − total cost
        row("18,90 over 12,50", Formula::VlLpu, "18.90", "12.50", "6.40");
        row("price below cost", Formula::VlLpu, "10.00", "12.50", "-2.50");
        row("zero total cost keeps the price", Formula::VlLpu, "4.99", "0", "4.99");
        // profit % = profit × 100 / total cost
        row("6,40 on 12,50", Formula::PctLpu, "6.40", "12.50", "51.20");
        // 100/3 = 33.3333… is truncated at the fourth decimal because the next digit is 3, not by
        // any rounding rule.
        row("1 on 3", Formula::PctLpu, "1", "3", "33.3333");
        row("zero total cost gives 0", Formula::PctLpu, "5.00", "0", "0");
    }

    void formulas()
    {
        QFETCH(Formula, formula);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, result);

        const Money a = money(qPrintable(first));
        const Money b = money(qPrintable(second));
        const Money expected = money(qPrintable(result));

        // The money path must match the expected units exactly, with no tolerance.
        QCOMPARE(viaMoney(formula, a, b).units(), expected.units());

        const double exported = viaLibrary(formula, number(a), number(b));
        // The library answer is scaled to units and rounded to the nearest integer, so it only has
        // to agree to four decimals, not bit for bit.
        QCOMPARE(std::llround(exported * 10000.0), expected.units());
    }

    void argumentsThatAreNoAmountGiveNaN_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("infinity") << 1.0 << std::numeric_limits<double>::infinity();
        QTest::newRow("beyond the largest amount") << 1e300 << 1.0;
        // Each argument is finite and moderate, but their product over 100 is about 8.1e27, so
        // this row exercises the check on the result rather than on the inputs.
        QTest::newRow("result beyond the largest amount") << 900000000000000.0 << 900000000000000.0;
    }

    void argumentsThatAreNoAmountGiveNaN()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        // Only CalculaVL_ACRESCIMO is exercised here; each row expects NaN rather than a number or
        // a crash.
        QVERIFY(std::isnan(CalculaVL_ACRESCIMO(first, second)));
    }
};

// Runs the test class without creating a GUI application object.
QTEST_GUILESS_MAIN(TstPricing)
#include "tst_pricing.moc"
