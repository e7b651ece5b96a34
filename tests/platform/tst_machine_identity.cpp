/*
 * Checks whether a server name or address taken from configuration is recognised as this machine.
 * A fake identity, built from a host name and a list of addresses, drives the table cases. This
 * exercises spelling, blanks, IPv4-mapped forms and IPv6 scopes without touching the real network.
 * A last test runs the system identity and expects it to accept loopback and its own name in upper
 * case.
 */
#include "platform/testing/fake_machine_identity.h"

#include <QTest>

using platform::testing::FakeMachineIdentity;

class TestMachineIdentity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isThisMachine_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("expected");

        QTest::newRow("own IPv4") << "192.168.0.10" << true;
        // Surrounding blanks are ignored before comparing.
        QTest::newRow("own IPv4 with blanks") << " 192.168.0.10 " << true;
        QTest::newRow("other IPv4") << "192.168.0.1" << false;
        QTest::newRow("address sharing a prefix") << "192.168.0.100" << false;
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("IPv4-mapped IPv6 form") << "::ffff:192.168.0.10" << true;
        // Addresses are compared by value, so upper-case hex and an expanded zero group still
        // equal 2001:db8::7.
        QTest::newRow("own IPv6 in another spelling") << "2001:DB8:0:0::7" << true;
        // The own link-local address carries the scope eth0, set below; a server written without a
        // scope still matches it.
        QTest::newRow("own link-local without its scope") << "fe80::1" << true;
        // The fake is named in upper case, so this row shows host names compare without regard to
        // case.
        QTest::newRow("own name in another case") << "servidor" << true;
        QTest::newRow("other name") << "CAIXA2" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isThisMachine()
    {
        QFETCH(QString, server);
        QFETCH(bool, expected);

        QHostAddress linkLocal(QStringLiteral("fe80::1"));
        linkLocal.setScopeId(QStringLiteral("eth0"));
        const FakeMachineIdentity machine(QStringLiteral("SERVIDOR"),
                                          {QHostAddress(QStringLiteral("127.0.0.1")),
                                           QHostAddress(QStringLiteral("192.168.0.10")),
                                           QHostAddress(QStringLiteral("2001:db8::7")), linkLocal});
        QCOMPARE(machine.isThisMachine(server), expected);
    }

    void unknownNameMatchesNothing()
    {
        // With no name and no addresses, neither a name nor an empty server matches, so an empty
        // host name never equals an empty server.
        const FakeMachineIdentity machine(QString(), {});
        QVERIFY(!machine.isThisMachine(QStringLiteral("SERVIDOR")));
        QVERIFY(!machine.isThisMachine(QString()));
    }

    void systemListsLoopback()
    {
        const platform::SystemMachineIdentity machine;
        QVERIFY(!machine.hostName().isEmpty());
        QVERIFY(machine.isThisMachine(QStringLiteral("127.0.0.1")));
        // The upper-cased system name must still match, as the fake's case rule holds for the real
        // identity too.
        QVERIFY(machine.isThisMachine(machine.hostName().toUpper()));
    }
};

QTEST_GUILESS_MAIN(TestMachineIdentity)
#include "tst_machine_identity.moc"
