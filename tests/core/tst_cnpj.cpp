// Company tax numbers: check digits, digits of a typed number, the edit mask.
#include "core/cnpj.h"

#include <QTest>

class TstCnpj : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        QTest::newRow("both check digits right") << "11222333000181" << true;
        QTest::newRow("first check digit 0 (remainder below 2)") << "12345603000104" << true;
        QTest::newRow("a digit of the base changed") << "11222333000191" << false;
        QTest::newRow("first check digit wrong") << "11222333000171" << false;
        QTest::newRow("second check digit wrong") << "11222333000182" << false;
        QTest::newRow("thirteen digits") << "1122233300018" << false;
        QTest::newRow("fifteen digits") << "112223330001810" << false;
        // isValid accepts bare digits only, so a masked number fails. Typed text has to go through
        // digitsOf before it is checked.
        QTest::newRow("with the mask's characters") << "11.222.333/0001-81" << false;
        QTest::newRow("empty") << "" << false;
    }
    void checkDigits()
    {
        QFETCH(QString, digits);
        QFETCH(bool, valid);
        QCOMPARE(core::cnpj::isValid(digits), valid);
    }

    void digitsAndMask()
    {
        QCOMPARE(core::cnpj::digitsOf(u"11.222.333/0001-81"), QStringLiteral("11222333000181"));
        // digitsOf keeps the digits and drops everything else. Here that is a space, dots, a
        // second space and an underscore, so a half-typed field yields its five digits.
        QCOMPARE(core::cnpj::digitsOf(u" 11.222 _"), QStringLiteral("11222"));
        QCOMPARE(core::cnpj::formatted(u"11222333000181"), QStringLiteral("11.222.333/0001-81"));
        // formatted masks a full fourteen digits, but a five-digit partial number comes back
        // unchanged rather than half-masked.
        QCOMPARE(core::cnpj::formatted(u"11222"), QStringLiteral("11222"));
    }
};

QTEST_MAIN(TstCnpj)
#include "tst_cnpj.moc"
