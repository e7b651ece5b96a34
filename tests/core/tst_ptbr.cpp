// pt-BR text of money, quantities, dates and times, and the 42-column helpers.
#include "core/ean13.h"
#include "core/ptbr.h"
#include "core/text_lines.h"

#include <QLocale>
#include <QTest>

using namespace core;

class TstPtbr : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default is set to an English locale, with dot decimals and English day names. So each
    // result below shows that the pt-BR text does not follow QLocale's default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void money_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("plain");
        // 12345678000 units are 1234567,8. The grouped text puts dots every three digits, and both
        // forms show two decimals.
        QTest::newRow("1234567,8") << qint64(12345678000) << "1.234.567,80"
                                   << "1234567,80";
        QTest::newRow("zero") << qint64(0) << "0,00"
                              << "0,00";
        QTest::newRow("negative") << qint64(-12345600) << "-1.234,56"
                                  << "-1234,56";
        // 10050 units are 1,005, shown as 1,01: a half goes away from zero, as in roundedTo2.
        QTest::newRow("rounds half away") << qint64(10050) << "1,01"
                                          << "1,01";
        QTest::newRow("hundreds") << qint64(9990000) << "999,00"
                                  << "999,00";
        QTest::newRow("largest") << qint64(999999999999999900) << "99.999.999.999.999,99"
                                 << "99999999999999,99";
    }
    void money()
    {
        QFETCH(qint64, units);
        QFETCH(QString, grouped);
        QFETCH(QString, plain);
        QCOMPARE(ptbr::money(Money::fromUnits(units)), grouped);
        QCOMPARE(ptbr::money(Money::fromUnits(units), ptbr::Grouping::None), plain);
        // Parsing the grouped text gives back the value rounded to cents, not the original units,
        // since the text holds only two decimals.
        QCOMPARE(ptbr::parseMoney(grouped), std::optional(Money::fromUnits(units).roundedTo2()));
    }

    void quantity()
    {
        QCOMPARE(ptbr::quantity(Quantity::fromUnits(15000), ptbr::Grouping::None), QStringLiteral("1,500"));
        // Quantities show three decimals: 12345678900 units are 1234567,89, shown as
        // 1.234.567,890.
        QCOMPARE(ptbr::quantity(Quantity::fromUnits(12345678900)), QStringLiteral("1.234.567,890"));
    }

    void parseRejects_data()
    {
        QTest::addColumn<QString>("text");
        // Refused texts include a mis-grouped thousands part (1.23,00), five decimals (1,23456), a
        // stray letter, and a sign or comma with no digits. Each text also serves as its row name.
        for (const char* t : {"", "abc", "1,2,3", "1.23,00", "1,23456", "12a", "-", ","})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void parseRejects()
    {
        QFETCH(QString, text);
        QVERIFY(!ptbr::parseMoney(text).has_value());
    }

    // Typed amounts stop at the limit of amounts, ±922.337.203.685.477,5807.
    void parseStopsAtTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("units");
        // An empty optional marks the rows whose text is refused.
        const std::optional<qint64> refused;
        QTest::newRow("largest") << "922.337.203.685.477,5807" << std::optional<qint64>(MaxUnits);
        QTest::newRow("smallest") << "-922.337.203.685.477,5807" << std::optional<qint64>(-MaxUnits);
        // Two decimals of the top, 922337203685477,58, are 9223372036854775800 units, inside the
        // limit.
        QTest::newRow("largest in cents") << "922337203685477,58" << std::optional<qint64>(9223372036854775800);
        QTest::newRow("900 trillion") << "900.000.000.000.000,00" << std::optional<qint64>(9000000000000000000);
        QTest::newRow("one unit more") << "922.337.203.685.477,5808" << refused;
        QTest::newRow("one unit less") << "-922.337.203.685.477,5808" << refused;
        QTest::newRow("whole number past it") << "922337203685478" << refused;
        // The largest value a (18,2) column can hold is past the amount limit, so the parser
        // refuses it even though a column could store it.
        QTest::newRow("largest (18,2) column value") << "9.999.999.999.999.999,99" << refused;
        // A 20-digit number is refused outright rather than wrapped into 64 bits.
        QTest::newRow("20 digits") << "18446744073709551616" << refused;
    }
    void parseStopsAtTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, units);
        QCOMPARE(ptbr::parseDecimalUnits(text), units);
        QCOMPARE(ptbr::parseMoney(text).has_value(), units.has_value());
        // All three parsers share the same limit, so each accepts or refuses the same text.
        QCOMPARE(ptbr::parseQuantity(text).has_value(), units.has_value());
    }

    void formatsTheLimits_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("largest, 2") << qint64(MaxUnits) << 2 << "922.337.203.685.477,58";
        QTest::newRow("largest, 3") << qint64(MaxUnits) << 3 << "922.337.203.685.477,581";
        // Max with no decimals rounds ,5807 up to 922.337.203.685.478, one past the largest whole
        // number; formatting shows it rather than refusing.
        QTest::newRow("largest, whole") << qint64(MaxUnits) << 0 << "922.337.203.685.478";
        QTest::newRow("smallest, whole") << qint64(-MaxUnits) << 0 << "-922.337.203.685.478";
        // -0,0049 rounds to 0,00 and is shown without a minus sign.
        QTest::newRow("rounds to zero") << qint64(-49) << 2 << "0,00";
        // -12350 units are -1,235, taken away from zero to -1,24.
        QTest::newRow("rounds away from zero") << qint64(-12350) << 2 << "-1,24";
        QTest::newRow("a thousand exactly") << qint64(10000000) << 2 << "1.000,00";
        QTest::newRow("below a thousand") << qint64(9999990) << 3 << "999,999";
        QTest::newRow("every place kept") << qint64(10203) << 4 << "1,0203";
    }
    void formatsTheLimits()
    {
        QFETCH(qint64, units);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(ptbr::formatDecimal(units, decimals), text);
    }

    void datesAndTimes()
    {
        QCOMPARE(ptbr::date(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
        // Years below 1000 are zero-padded to four digits, and an invalid date gives an empty
        // string.
        QCOMPARE(ptbr::date(QDate(987, 11, 25)), QStringLiteral("25/11/0987"));
        QCOMPARE(ptbr::date(QDate()), QString());
        QCOMPARE(ptbr::longDate(QDate(2026, 3, 10)), QStringLiteral("terça-feira, 10 de março de 2026"));
        // Long dates use lower-case Portuguese names and do not pad the day, so it reads 7, not
        // 07.
        QCOMPARE(ptbr::longDate(QDate(2027, 2, 7)), QStringLiteral("domingo, 7 de fevereiro de 2027"));
        QCOMPARE(ptbr::time(QTime(7, 8, 9)), QStringLiteral("07:08:09"));
        QCOMPARE(ptbr::parseDate(u"31/12/2026"), std::optional(QDate(2026, 12, 31)));
        // February 31 is refused rather than rolled over into March.
        QVERIFY(!ptbr::parseDate(u"31/02/2026").has_value());
    }

    void textLines_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("right-align pads") << text::rightAlign("1,00", 15) << QString(11, ' ') + "1,00";
        QTest::newRow("right-align keeps long text") << text::rightAlign("1234567890", 5) << "1234567890";
        // centre pads only on the left: 29 − 16 = 13 spaces, halved and rounded down to 6, with
        // nothing added on the right.
        QTest::newRow("centre odd") << text::centre("CUPOM NÃO FISCAL", 29) << QString(6, ' ') + "CUPOM NÃO FISCAL";
        // The default width is 42, and (42 − 3)/2 gives 19.
        QTest::newRow("centre 42") << text::centre("abc") << QString(19, ' ') + "abc";
        // Text wider than the width is returned unchanged, not cut.
        QTest::newRow("centre too long") << text::centre(QString(50, 'x')) << QString(50, 'x');
        QTest::newRow("rule") << text::rule() << QString(42, '-');
        QTest::newRow("rule 15") << text::rule(15) << QString(15, '-');
    }
    void textLines()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void ean13_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "7891234567895" << true;
        QTest::newRow("valid, check 0") << "7890000000000" << true;
        QTest::newRow("wrong check digit") << "7891234567894" << false;
        QTest::newRow("twelve digits") << "789123456789" << false;
        QTest::newRow("letters") << "789123456789A" << false;
    }
    void ean13()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(ean13::isValid(code), valid);
        // For each valid code, complete rebuilds it from its first 12 digits, so complete and
        // isValid agree on the check digit.
        if (valid)
            QCOMPARE(ean13::complete(QStringView(code).left(12)), code);
    }
};

QTEST_GUILESS_MAIN(TstPtbr)
#include "tst_ptbr.moc"
