// DATABASE of DB.ini: where the database is, and the server (with the port it
// names) that the network test and the server monitor try.
#include "startup/database_location.h"

#include <QTest>

using Form = startup::DatabaseLocation::Form;

class TstDatabaseLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The probe target is the host plus ":port" when DATABASE names a usable port. A drive letter
    // with either slash, or an absolute path, is Local with no server; otherwise the value splits
    // at the colon after the host. The service name gds_db maps to 3050, while an unknown service
    // or a port above 65535 leaves the host alone. A leading digit makes a name an Address, and a
    // value with no colon or with an alias after the colon is still a server Name.
    void classification_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("probe");
        QTest::newRow("drive C") << QStringLiteral("C:\\Balcora\\BALCORA.FDB") << Form::Local << QString() << QString();
        QTest::newRow("drive c") << QStringLiteral("c:\\balcora\\balcora.fdb") << Form::Local << QString() << QString();
        QTest::newRow("drive D, forward slashes")
            << QStringLiteral("D:/dados/BALCORA.FDB") << Form::Local << QString() << QString();
        QTest::newRow("absolute path") << QStringLiteral("/home/loja/.local/share/balcora/BALCORA.FDB") << Form::Local
                                       << QString() << QString();
        QTest::newRow("address") << QStringLiteral("192.168.0.10:C:\\Balcora\\BALCORA.FDB") << Form::Address
                                 << QStringLiteral("192.168.0.10") << QStringLiteral("192.168.0.10");
        QTest::newRow("address, Linux path") << QStringLiteral("10.0.0.5:/srv/balcora/BALCORA.FDB") << Form::Address
                                             << QStringLiteral("10.0.0.5") << QStringLiteral("10.0.0.5");
        QTest::newRow("address with port") << QStringLiteral("192.168.0.10/3051:/srv/BALCORA.FDB") << Form::Address
                                           << QStringLiteral("192.168.0.10") << QStringLiteral("192.168.0.10:3051");
        QTest::newRow("name") << QStringLiteral("SERVIDOR:C:\\Balcora\\BALCORA.FDB") << Form::Name
                              << QStringLiteral("SERVIDOR") << QStringLiteral("SERVIDOR");
        QTest::newRow("name with port") << QStringLiteral("servidor/3050:/srv/BALCORA.FDB") << Form::Name
                                        << QStringLiteral("servidor") << QStringLiteral("servidor:3050");
        QTest::newRow("name with a service name") << QStringLiteral("servidor/gds_db:/srv/BALCORA.FDB") << Form::Name
                                                  << QStringLiteral("servidor") << QStringLiteral("servidor:3050");
        QTest::newRow("unknown service name: the server alone")
            << QStringLiteral("servidor/nada_disso:/srv/BALCORA.FDB") << Form::Name << QStringLiteral("servidor")
            << QStringLiteral("servidor");
        QTest::newRow("port out of range: the server alone")
            << QStringLiteral("servidor/70000:/srv/BALCORA.FDB") << Form::Name << QStringLiteral("servidor")
            << QStringLiteral("servidor");
        // "1LOJA" is no one-letter drive, and by this row a leading digit is enough to classify it
        // as an Address.
        QTest::newRow("name starting with a digit is an address")
            << QStringLiteral("1LOJA:C:\\Balcora\\BALCORA.FDB") << Form::Address << QStringLiteral("1LOJA")
            << QStringLiteral("1LOJA");
        QTest::newRow("name without a path")
            << QStringLiteral("SERVIDOR") << Form::Name << QStringLiteral("SERVIDOR") << QStringLiteral("SERVIDOR");
        QTest::newRow("alias on a server") << QStringLiteral("SERVIDOR:balcora") << Form::Name
                                           << QStringLiteral("SERVIDOR") << QStringLiteral("SERVIDOR");
    }
    // Each row calls locateDatabase alone and compares its form, server and probeTarget with the
    // row.
    void classification()
    {
        QFETCH(QString, database);
        const startup::DatabaseLocation location = startup::locateDatabase(database);
        QTEST(location.form, "form");
        QTEST(location.server, "server");
        QTEST(location.probeTarget, "probe");
    }
};

// QTEST_APPLESS_MAIN runs without a QApplication, since locateDatabase needs no widgets or event
// loop.
QTEST_APPLESS_MAIN(TstDatabaseLocation)
#include "tst_database_location.moc"
