// The one watch of a client terminal's server, as the main window and the
// sale screen share it.
#include "platform/server_watch.h"
#include "platform/session.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using platform::InstallationMode;
using platform::ServerWatch;
using platform::Session;

namespace {

struct Watch {
    Watch()
    {
        session.setInstallationMode(InstallationMode::Client);
        session.setReconnectionHandled(true);
    }
    Session session;
    bool online = true;
    ServerWatch watch{session, [this] { return online; }};
};

} // namespace

class TstServerWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverMachineIsNotWatched()
    {
        Watch w;
        w.session.setInstallationMode(InstallationMode::Server);
        w.session.setReconnectionHandled(false);
        QObject window;
        int offered = 0;
        w.watch.takeOffers(&window, [&offered] { ++offered; });
        QSignalSpy stopped(&w.watch, &ServerWatch::notWatched);
        QSignalSpy checked(&w.watch, &ServerWatch::checked);
        w.watch.start();
        QCOMPARE(w.watch.timer()->interval(), 1000);
        w.watch.check();
        QVERIFY(!w.watch.timer()->isActive());
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(checked.size(), 0);
        QCOMPARE(offered, 0);
    }

    // Offline then back: each look reports the state; the resynchronisation
    // is offered once, through the window in front, and only when it is ready.
    void backOnlineIsOfferedOnceThroughTheWindowInFront()
    {
        Watch w;
        QObject mainWindow;
        QStringList offers;
        w.watch.takeOffers(&mainWindow, [&offers] { offers << QStringLiteral("main"); });
        auto saleScreen = std::make_unique<QObject>();
        bool ready = false;
        w.watch.takeOffers(
            saleScreen.get(), [&offers] { offers << QStringLiteral("sale"); }, [&ready] { return ready; });
        QSignalSpy checked(&w.watch, &ServerWatch::checked);

        w.watch.check();
        QVERIFY(offers.isEmpty());
        w.online = false;
        w.watch.check();
        QVERIFY(!w.session.reconnectionHandled());
        QVERIFY(!w.watch.online());
        w.online = true;
        w.watch.check(); // the sale screen is busy
        QVERIFY(offers.isEmpty());
        QVERIFY(!w.session.reconnectionHandled());
        ready = true;
        w.watch.check();
        w.watch.check();
        QCOMPARE(offers, QStringList{QStringLiteral("sale")});
        QVERIFY(w.session.reconnectionHandled());
        QCOMPARE(checked.size(), 5);
        QCOMPARE(checked.at(1).at(0).toBool(), false);
        QCOMPARE(checked.at(4).at(0).toBool(), true);

        // The sale screen gone, the main window takes the next one.
        saleScreen.reset();
        w.online = false;
        w.watch.check();
        w.online = true;
        w.watch.check();
        QCOMPARE(offers, (QStringList{QStringLiteral("sale"), QStringLiteral("main")}));

        w.watch.withdrawOffers(&mainWindow);
        w.session.setReconnectionHandled(false);
        w.watch.check();
        QCOMPARE(offers.size(), 2);
        QVERIFY(!w.session.reconnectionHandled());
    }

    // Looks go on while the resynchronisation is on screen: the server lost
    // meanwhile is reported, and nothing is offered over it a second time.
    void looksDuringAnOffer()
    {
        Watch w;
        w.session.setReconnectionHandled(false);
        QObject window;
        int offered = 0;
        w.watch.takeOffers(&window, [&] {
            ++offered;
            w.online = false;
            w.watch.check();
            w.online = true;
            w.watch.check();
        });
        w.watch.check();
        QCOMPARE(offered, 1);
        // Lost while on screen: the next look offers it again.
        QVERIFY(!w.session.reconnectionHandled());
        w.watch.check();
        QCOMPARE(offered, 2);
    }
};

QTEST_GUILESS_MAIN(TstServerWatch)
#include "tst_server_watch.moc"
