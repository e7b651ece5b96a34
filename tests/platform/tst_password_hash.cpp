// Stored passwords: Argon2id hash strings that only the right password matches.
#include "platform/password_hash.h"

#include <QTest>

class TstPasswordHash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a password with a near miss that must be refused: one changed digit, letter
    // case, stripped accents, a dropped trailing space, one character fewer.
    void hashMatchesOnlyItsPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("other");
        QTest::newRow("plain") << QStringLiteral("adm123") << QStringLiteral("adm124");
        QTest::newRow("case matters") << QStringLiteral("Caixa") << QStringLiteral("caixa");
        QTest::newRow("accents") << QStringLiteral("pão&café") << QStringLiteral("pao&cafe");
        QTest::newRow("trailing space") << QStringLiteral("senha ") << QStringLiteral("senha");
        QTest::newRow("long") << QString(200, QLatin1Char('x')) << QString(199, QLatin1Char('x'));
    }
    void hashMatchesOnlyItsPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, other);
        const QString stored = platform::hashPassword(password);
        // The stored value is an Argon2id hash string, which carries the algorithm, its parameters
        // and the salt, so verifyPassword needs nothing besides this string.
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(stored.size() <= 128); // fits USUARIOS.SENHA
        // The clear password must not appear anywhere inside the stored value.
        QVERIFY(!stored.contains(password));
        QVERIFY(platform::verifyPassword(stored, password));
        QVERIFY(!platform::verifyPassword(stored, other));
    }

    void samePasswordGivesDifferentStoredValues()
    {
        const QString first = platform::hashPassword(QStringLiteral("1234"));
        const QString second = platform::hashPassword(QStringLiteral("1234"));
        // Two hashes of one password differ because each gets its own salt, yet both still verify.
        QVERIFY(first != second);
        QVERIFY(platform::verifyPassword(first, QStringLiteral("1234")));
        QVERIFY(platform::verifyPassword(second, QStringLiteral("1234")));
    }

    // A value left from an older store (clear or scrambled text) never logs anyone in.
    void storedValueThatIsNoHashNeverMatches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("the password itself") << QStringLiteral("adm123");
        // Cutting a real hash to 40 characters leaves a malformed string, which must be refused
        // rather than matched.
        QTest::newRow("truncated hash") << platform::hashPassword(QStringLiteral("adm123")).left(40);
    }
    void storedValueThatIsNoHashNeverMatches()
    {
        QFETCH(QString, stored);
        QVERIFY(!platform::verifyPassword(stored, QStringLiteral("adm123")));
    }
};

QTEST_APPLESS_MAIN(TstPasswordHash)
#include "tst_password_hash.moc"
