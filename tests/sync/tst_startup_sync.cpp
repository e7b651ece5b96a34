// The client start-up offers the offline work it finds for hand-back before
// it fills the mirror, both showing their progress on the display handed in.
#include "data/data_module.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "startup/mirror_display.h"
#include "sync/startup_sync.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

#include <QTest>

namespace {

// Every call, in order: "table 3/10", "status Excluindo Clientes", "range 40",
// "position 40".
struct RecordingDisplay final : startup::MirrorDisplay {
    // Each override appends one formatted entry to calls, so a test can compare the whole order of
    // display calls; the mirror's start is found by its first entry, "table 1/10".
    void tableStarts(int number, int count) override { calls << QStringLiteral("table %1/%2").arg(number).arg(count); }
    void setStatus(const QString& text) override { calls << QStringLiteral("status ") + text; }
    void setRange(int maximum) override { calls << QStringLiteral("range %1").arg(maximum); }
    void setPosition(int position) override { calls << QStringLiteral("position %1").arg(position); }
    QStringList calls;
};

// Gives each test a server with one product and a local database holding one CAIXA entry of closed
// shift 41; that local entry is the offline work start-up finds, and tests that want none delete
// it before run().
struct Start {
    Start()
    {
        // The scratch files are constructed before this body runs, so their params are ready to
        // connect to.
        server.connect(serverFile.params());
        local.connect(localFile.params());
        insertProduct(server.connection(), {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
        local.connection().execute(QStringLiteral(
            "insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, HRCAD, USUARIO, NRAFCAIXA, "
            "NM_CADCAIXAS) values (1, 'Saída', 5, 'TROCO', '2026-03-10', '10:00', 'caixa', 41, 'CAIXA 01')"));
    }
    // A new StartupSync is built on every call; the questions it asks are answered from the
    // answers queued on messages beforehand.
    void run() { synchronization::StartupSync(server, local, session, messages).synchronize(display); }
    int rows(data::DataModule& m, const char* table)
    {
        // The table name is joined straight into the SQL, so only the fixed names the tests pass
        // belong here.
        return m.connection().queryValue(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt();
    }

    // Declared before the modules, so the modules are destroyed before the scratch databases they
    // are connected to.
    ScratchDatabase serverFile{ScratchDatabase::Schema::Server, QStringLiteral("server.fdb")};
    ScratchDatabase localFile{ScratchDatabase::Schema::Local, QStringLiteral("local.fdb")};
    data::DataModule server{data::Role::Server};
    data::DataModule local{data::Role::Local};
    platform::Session session;
    platform::testing::RecordingMessageService messages;
    RecordingDisplay display;
};

} // namespace

class TstStartupSync : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Accepted moves the one CAIXA entry to the server and shows two messages; declined leaves it
    // local, shows only the question, and nothing reaches the display before the mirror.
    void offlineWorkIsOfferedBeforeTheMirror_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("onServer");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QStringList>("shownBeforeTheMirror");
        // Accepted: the question, then the entry's closed shift 41.
        QTest::newRow("accepted") << true << 1 << 2
                                  << QStringList{QStringLiteral("status Sincronizando caixa..."),
                                                 QStringLiteral("range 1"), QStringLiteral("position 0"),
                                                 QStringLiteral("position 1")};
        QTest::newRow("declined") << false << 0 << 1 << QStringList{};
    }
    void offlineWorkIsOfferedBeforeTheMirror()
    {
        QFETCH(bool, answer);
        QFETCH(int, onServer);
        QFETCH(int, messages);
        QFETCH(QStringList, shownBeforeTheMirror);
        Start s;
        s.messages.queueAnswer(answer);
        s.run();
        QCOMPARE(s.messages.shown().size(), messages);
        QCOMPARE(s.messages.shown().first().text, synchronization::pendingWorkQuestion());
        QCOMPARE(s.rows(s.server, "CAIXA"), onServer);
        // The single entry is on exactly one side: 1 on the server leaves 0 locally, and 0 leaves
        // 1.
        QCOMPARE(s.rows(s.local, "CAIXA"), 1 - onServer);
        // The mirror runs whatever the answer, copying the server's one product.
        QCOMPARE(s.rows(s.local, "PRODUTO"), 1);
        // Everything before the first mirror table is what the hand-back put on the display; for
        // "accepted" that is four calls, ending at position 1 of range 1.
        const qsizetype mirror = s.display.calls.indexOf(QStringLiteral("table 1/10"));
        QCOMPARE(s.display.calls.mid(0, mirror), shownBeforeTheMirror);
    }

    // Each table's number, what is done to it and the bar over its rows, on
    // the display the caller handed in.
    void theMirrorShowsEachTableOnTheDisplay()
    {
        Start s;
        // With no local CAIXA rows, no question interrupts the mirror.
        s.local.connection().execute(QStringLiteral("delete from CAIXA"));
        insertProduct(s.server.connection(), {2, QStringLiteral("FEIJAO"), {}, "8,00", "20"});
        // Product 7 exists only locally, so the products table gets its "Excluindo" step before
        // the copy.
        insertProduct(s.local.connection(), {7, QStringLiteral("VELHO"), {}, "1,00", "1"});
        s.run();
        const QStringList& calls = s.display.calls;
        QStringList tables = calls.filter(QStringLiteral("table "));
        QCOMPARE(tables.size(), 10);
        QCOMPARE(tables.first(), QStringLiteral("table 1/10"));
        QCOMPARE(tables.last(), QStringLiteral("table 10/10"));
        const qsizetype products = calls.indexOf(QStringLiteral("table 2/10"));
        // The slice runs from "table 2/10" up to just before "table 3/10": range 2 matches the
        // server's two products, and the bar goes from 0 straight to 2.
        QCOMPARE(calls.mid(products, calls.indexOf(QStringLiteral("table 3/10")) - products),
                 (QStringList{QStringLiteral("table 2/10"), QStringLiteral("status Excluindo Produtos"),
                              QStringLiteral("status Sincronizando Produtos"), QStringLiteral("range 2"),
                              QStringLiteral("position 0"), QStringLiteral("position 2")}));
        QCOMPARE(calls.last(), QStringLiteral("status Sincronização concluída."));
    }

    void nothingIsAskedWithoutOfflineWork()
    {
        Start s;
        s.local.connection().execute(QStringLiteral("delete from CAIXA"));
        s.run();
        QVERIFY(s.messages.shown().isEmpty());
        QCOMPARE(s.rows(s.local, "PRODUTO"), 1);
    }
};

QTEST_GUILESS_MAIN(TstStartupSync)
#include "tst_startup_sync.moc"
