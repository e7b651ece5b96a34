/*
 * Checks Format::apply on one value and one format per data row. The rows cover money, quantity,
 * percent, integer, date and time formats, a default Format that picks its layout from the value's
 * type, a mask, and null or plain-text input. Expected strings use comma decimals and dot thousand
 * groups.
 */
#include "report_probe.h"

#include "reports/value_format.h"

#include <QDateTime>
#include <QtTest>

using reports::Format;
using reports::probe::money;
using reports::probe::quantity;

class TestReportFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
};

void TestReportFormat::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("printed");

    // The mask fills in a 14-digit string. A string already in the mask's shape prints unchanged,
    // and one with a different digit count is left as it is.
    const Format cnpj = Format::mask(QString::fromLatin1(reports::CnpjMask));
    QTest::newRow("money groups thousands") << money("1234,56") << Format::money() << "1.234,56";
    QTest::newRow("money negative") << money("-1234,5") << Format::money() << "-1.234,50";
    // 0,005 lies exactly halfway, so it must round up to 0,01 rather than to 0,00.
    QTest::newRow("money rounds halves away from zero") << money("0,005") << Format::money() << "0,01";
    QTest::newRow("money zero") << money("0") << Format::money() << "0,00";
    QTest::newRow("money of an integer") << QVariant(12) << Format::money() << "12,00";
    QTest::newRow("quantity") << quantity("1234,5") << Format::quantity() << "1.234,500";
    QTest::newRow("percentage without grouping") << money("1250") << Format::percent() << "1250,00 %";
    QTest::newRow("percentage") << money("7,5") << Format::percent() << "7,50 %";
    QTest::newRow("integer count") << QVariant(qlonglong(3)) << Format::integer() << "3";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << Format::date() << "05/03/2024";
    QTest::newRow("date of a timestamp") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))) << Format::date()
                                         << "05/03/2024";
    QTest::newRow("time") << QVariant(QTime(9, 7, 2)) << Format::time() << "09:07:02";
    // A default Format chooses by type: a timestamp prints date and time, money two decimals,
    // quantity three.
    QTest::newRow("timestamp by type") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))) << Format()
                                       << "05/03/2024 09:07:02";
    QTest::newRow("money by type") << money("1234,5") << Format() << "1.234,50";
    QTest::newRow("quantity by type") << quantity("2") << Format() << "2,000";
    QTest::newRow("CNPJ digits into the mask")
        << QVariant(QStringLiteral("12345678000195")) << cnpj << "12.345.678/0001-95";
    QTest::newRow("CNPJ already punctuated")
        << QVariant(QStringLiteral("12.345.678/0001-95")) << cnpj << "12.345.678/0001-95";
    QTest::newRow("wrong digit count left as it is")
        << QVariant(QStringLiteral("123.456.789-09")) << cnpj << "123.456.789-09";
    // Null yields an empty string, and text under a money format passes through untouched.
    QTest::newRow("null prints nothing") << QVariant() << Format::money() << "";
    QTest::newRow("text under a money format") << QVariant(QStringLiteral("n/d")) << Format::money() << "n/d";
}

void TestReportFormat::formats()
{
    QFETCH(QVariant, value);
    QFETCH(Format, format);
    QFETCH(QString, printed);
    QCOMPARE(format.apply(value), printed);
}

QTEST_GUILESS_MAIN(TestReportFormat)
#include "tst_report_format.moc"
