/*
 * Checks DbCredentials::read against the install root's configuration file. Each row writes the
 * given bytes to InstallRoot::configFile() in a temporary folder, or writes no file at all, and
 * then compares the user and password that are read back. Section and key names match in any case.
 * A missing file, section or key, or an empty value, gives the built-in default for that field
 * alone.
 */
#include "platform/db_credentials.h"
#include "platform/install_root.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::DbCredentials;
using platform::InstallRoot;

class TestDbCredentials : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("conf"); // no file when null
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");

        QTest::newRow("no file") << QByteArray() << "sysdba"
                                 << "kovtelbus";
        QTest::newRow("no section") << QByteArray("[Outro]\r\nUser=x\r\n") << "sysdba"
                                    << "kovtelbus";
        // Values are taken verbatim: @, semicolon, comma and quotes act neither as comment marks
        // nor as quoting.
        QTest::newRow("both set") << QByteArray("[Database]\r\nUser=BALCORA\r\nPassword=s3nh@;,\"x\"\r\n") << "BALCORA"
                                  << "s3nh@;,\"x\"";
        QTest::newRow("names in another case") << QByteArray("[DATABASE]\nuser=loja\npassword=segredo\n") << "loja"
                                               << "segredo";
        QTest::newRow("only the password") << QByteArray("[Database]\r\nPassword=outra\r\n") << "sysdba"
                                           << "outra";
        // An empty value falls back to the default the same way a missing key does.
        QTest::newRow("empty values fall back") << QByteArray("[Database]\r\nUser=\r\nPassword=\r\n") << "sysdba"
                                                << "kovtelbus";
    }

    void read()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QString, user);
        QFETCH(QString, password);

        QTemporaryDir dir;
        const InstallRoot root(dir.path());
        // A null array writes no file, unlike an empty one would. The inner scope closes the file
        // before read() opens it.
        if (!conf.isNull()) {
            QFile file(root.configFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(conf);
        }

        const DbCredentials credentials = DbCredentials::read(root);
        QCOMPARE(credentials.user(), user);
        QCOMPARE(credentials.password(), password);
    }
};

QTEST_GUILESS_MAIN(TestDbCredentials)
#include "tst_db_credentials.moc"
