// The resynchronisation screen: its texts, the hand-back it runs with its
// progress, and what it leaves when the hand-back fails or it is closed.
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "sync/ui/tfservdesc.h"
#include "sync_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using synchronization::OfflineHandback;
using synchronization::TFServDesc;

namespace {

// The server has product 1, and the local database holds offline sale 1201 of two units for 20,00
// in shift 40, which is the work the screen hands back.
struct Screen {
    Screen()
    {
        insertProduct(dbs.server, {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
        writeOfflineSale(dbs.local, {.number = 1201, .items = {{1, "2", "20,00"}}, .cash = "20,00", .shift = 40});
        // Each callback appends to steps, so a test can check which ran and in what order;
        // handBack runs a real hand-back with the screen's progress and returns its result.
        screen = std::make_unique<TFServDesc>(synchronization::ResyncContext{
            .messages = messages,
            .session = session,
            .reconnect = [this] { steps << QStringLiteral("reconnect"); },
            .handBack =
                [this](synchronization::SyncProgress& progress) {
                    steps << QStringLiteral("hand back");
                    return OfflineHandback(dbs.server, dbs.local, 12, progress).run();
                },
            .synchronized = [this] { steps << QStringLiteral("menus and cash register"); },
        });
    }

    SyncDatabases dbs;
    platform::testing::RecordingMessageService messages;
    platform::Session session;
    QStringList steps;
    // Built in the body because its callbacks capture this; declared last, so it is destroyed
    // before the databases and lists they use.
    std::unique_ptr<TFServDesc> screen;
};

} // namespace

class TstTFServDesc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Disarmed after every test, so a fault armed in one cannot hit another test's commit.
    void cleanup() { data::FaultInjection::disarm(); }

    void showsItsTextsAndKeepsItsCaller()
    {
        Screen s;
        s.screen->setCaller(QStringLiteral("Vendas"));
        s.screen->show();
        QCOMPARE(s.screen->windowTitle(), QStringLiteral("Balcora - Automação Comercial"));
        QCOMPARE(s.screen->explanationLabel()->text(),
                 QStringLiteral("ATENÇÃO: A conexão com o servidor já foi reestabelecida. \nNo entanto, é necessário "
                                "realizar uma sincronização para continuar."));
        QVERIFY(s.screen->explanationLabel()->isVisible());
        QCOMPARE(s.screen->synchronizeButton()->text(), QStringLiteral("Sincronizar"));
        auto* caller = s.screen->findChild<QLineEdit*>(QStringLiteral("edQuemChamou"));
        QCOMPARE(caller->text(), QStringLiteral("Vendas"));
        // The caller's name is kept in a hidden box.
        QVERIFY(!caller->isVisible());
        s.screen->setExplanationHidden(true);
        QVERIFY(!s.screen->explanationLabel()->isVisible());
    }

    void synchronizeHandsBackAndReportsAClosedShift()
    {
        Screen s;
        s.screen->show();
        // One click runs reconnect, hand-back and the menus step, in that order, then accepts the
        // dialog.
        QTest::mouseClick(s.screen->synchronizeButton(), Qt::LeftButton);
        QCOMPARE(s.steps, (QStringList{QStringLiteral("reconnect"), QStringLiteral("hand back"),
                                       QStringLiteral("menus and cash register")}));
        QVERIFY(s.session.reconnectionHandled());
        QCOMPARE(s.screen->result(), int(QDialog::Accepted));
        QCOMPARE(s.screen->statusLabel()->text(), QStringLiteral("Sincronizando vendas..."));
        QCOMPARE(s.screen->progressBar()->value(), s.screen->progressBar()->maximum());
        QCOMPARE(countRows(s.dbs.server, QStringLiteral("VENDAS")), 1);
        QCOMPARE(s.messages.shown().size(), 1);
        // The only message is the closed-shift report, built from a result that names shift 40
        // with 20,00.
        QCOMPARE(s.messages.shown().first().text, OfflineHandback::closedShiftsText({1, 1, 0, {{40, money("20,00")}}}));
    }

    // The server dropping again stops it with the database's error: the
    // menus stay hidden and the work stays local for another try.
    void failedHandBackKeepsTheScreenAndTheWork()
    {
        Screen s;
        s.screen->show();
        // Makes the first server commit fail as a lost connection, so the hand-back throws partway
        // through.
        data::FaultInjection::fail({.role = data::Role::Server,
                                    .step = data::Step::Commit,
                                    .occurrence = 1,
                                    .error = data::FaultInjection::Error::ConnectionLost});
        QTest::mouseClick(s.screen->synchronizeButton(), Qt::LeftButton);
        QVERIFY(!s.steps.contains(QStringLiteral("menus and cash register")));
        QVERIFY(s.screen->isVisible());
        QCOMPARE(s.messages.shown().size(), 1);
        QCOMPARE(s.messages.shown().first().caption, QStringLiteral("Erro"));
        // The failed commit leaves the sale in the local database.
        QCOMPARE(countRows(s.dbs.local, QStringLiteral("VENDAS")), 1);
        QVERIFY(s.screen->synchronizeButton()->isEnabled());
        // The fault covered only the first commit, so this second click moves the sale: gone
        // locally, one row on the server.
        QTest::mouseClick(s.screen->synchronizeButton(), Qt::LeftButton);
        QCOMPARE(countRows(s.dbs.local, QStringLiteral("VENDAS")), 0);
        QCOMPARE(countRows(s.dbs.server, QStringLiteral("VENDAS")), 1);
    }

    void closingWithoutSynchronizingDoesNothing()
    {
        Screen s;
        s.screen->show();
        // Closing runs no callback, and the session is not marked as having handled the
        // reconnection.
        s.screen->close();
        QVERIFY(s.steps.isEmpty());
        QVERIFY(!s.session.reconnectionHandled());
        QCOMPARE(countRows(s.dbs.local, QStringLiteral("VENDAS")), 1);
    }
};

// QTEST_MAIN, not the GUI-less form, because the screen is a widget and needs a QApplication.
QTEST_MAIN(TstTFServDesc)
#include "tst_tfservdesc.moc"
