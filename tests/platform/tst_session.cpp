/*
 * Checks what a default Session starts with, the display names of its two installation modes, and
 * that its changed signal fires once per real change. Each data row runs one setter against a
 * fresh Session, so each field's change detection is tested on its own.
 */
#include "platform/session.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using platform::InstallationMode;
using platform::Session;

using SessionEdit = std::function<void(Session&)>;
// Registering the std::function type lets QTest::addColumn keep it in a data row and QFETCH read
// it back.
Q_DECLARE_METATYPE(SessionEdit)

class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsAsAServerWithNobodyLoggedIn()
    {
        const Session session;
        // A default Session is in server mode, so its display name is the one compared here.
        QCOMPARE(platform::installationModeName(session.installationMode()), QStringLiteral("Servidor"));
        QVERIFY(!session.reconnectionHandled());
        QVERIFY(session.login().isEmpty());
        QVERIFY(session.machineNumber().isEmpty());
    }

    void changedOnlyOnRealChanges_data()
    {
        QTest::addColumn<SessionEdit>("edit");

        QTest::newRow("login") << SessionEdit([](Session& s) { s.setLogin("maria"); });
        QTest::newRow("user group") << SessionEdit([](Session& s) { s.setUserGroup("Administrador"); });
        QTest::newRow("installation mode")
            << SessionEdit([](Session& s) { s.setInstallationMode(InstallationMode::Client); });
        QTest::newRow("cash register") << SessionEdit([](Session& s) { s.setCashRegisterName("CAIXA 01"); });
        QTest::newRow("machine number") << SessionEdit([](Session& s) { s.setMachineNumber("2"); });
        QTest::newRow("reconnection handled") << SessionEdit([](Session& s) { s.setReconnectionHandled(true); });
    }

    void changedOnlyOnRealChanges()
    {
        QFETCH(SessionEdit, edit);
        Session session;
        QSignalSpy changed(&session, &Session::changed);

        // Each edit sets a value unlike the default, so the first call must emit changed once and
        // the identical second call must emit nothing.
        edit(session);
        QCOMPARE(changed.count(), 1);
        edit(session);
        QCOMPARE(changed.count(), 1);
    }

    void clientModeName()
    {
        QCOMPARE(platform::installationModeName(InstallationMode::Client), QStringLiteral("Cliente"));
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
