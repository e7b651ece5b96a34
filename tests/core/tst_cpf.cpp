// Personal taxpayer numbers: check digits, digits of a typed number, the mask.
#include "core/cpf.h"

#include <QTest>

class TstCpf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        QTest::newRow("both check digits right") << "11144477735" << true;
        QTest::newRow("first check digit 0 (remainder 1)") << "10000000108" << true;
        QTest::newRow("second check digit 0 (remainder 0)") << "10000000280" << true;
        QTest::newRow("a digit of the base changed") << "11144477835" << false;
        QTest::newRow("first check digit wrong") << "11144477745" << false;
        QTest::newRow("second check digit wrong") << "11144477736" << false;
        // Length is checked exactly: one digit short fails, and so does one digit over, even
        // though the first eleven of the twelve digits would check.
        QTest::newRow("ten digits") << "1114447773" << false;
        QTest::newRow("twelve digits") << "111444777350" << false;
        // Masked text fails here, as it does for the company number; only output of digitsOf is
        // meant to be checked.
        QTest::newRow("with the mask's characters") << "111.444.777-35" << false;
        QTest::newRow("empty") << "" << false;
    }
    void checkDigits()
    {
        QFETCH(QString, digits);
        QFETCH(bool, valid);
        QCOMPARE(core::cpf::isValid(digits), valid);
    }

    void completedDigitsAndMask()
    {
        // complete takes the nine base digits and appends both check digits, so 111444777 becomes
        // 11144477735, the valid row above.
        QCOMPARE(core::cpf::complete(u"111444777"), QStringLiteral("11144477735"));
        QCOMPARE(core::cpf::complete(u"100000001"), QStringLiteral("10000000108"));
        // With only eight digits there is no base to complete, so the result is a null QString
        // rather than a partial number.
        QCOMPARE(core::cpf::complete(u"11144477"), QString());
        QCOMPARE(core::cpf::digitsOf(u"111.444.777-35"), QStringLiteral("11144477735"));
        QCOMPARE(core::cpf::formatted(u"11144477735"), QStringLiteral("111.444.777-35"));
        // A four-digit partial number is returned without dots, as with the company mask.
        QCOMPARE(core::cpf::formatted(u"1114"), QStringLiteral("1114"));
    }
};

QTEST_MAIN(TstCpf)
#include "tst_cpf.moc"
