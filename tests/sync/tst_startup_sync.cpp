// The client start-up offers the offline work it finds for hand-back before
// it fills the mirror.
#include "data/data_module.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "sync/startup_sync.h"
#include "sync/sync_progress.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

#include <QTest>

namespace {

struct Start {
    Start()
    {
        server.connect(serverFile.params());
        local.connect(localFile.params());
        insertProduct(server.connection(), {1, QStringLiteral("ARROZ"), {}, "10,00", "50"});
        local.connection().execute(
            QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, HRCAD, USUARIO, NRAFCAIXA, "
                           "NM_CADCAIXAS) values (1, 'Saída', 5, 'TROCO', '2026-03-10', '10:00', 'caixa', 41, 'CAIXA 01')"));
    }
    void run()
    {
        synchronization::SilentProgress silent;
        synchronization::StartupSync(server, local, session, messages, silent).synchronize();
    }
    int rows(data::DataModule& m, const char* table)
    {
        return m.connection().queryValue(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt();
    }

    ScratchDatabase serverFile{ScratchDatabase::Schema::Server, QStringLiteral("server.fdb")};
    ScratchDatabase localFile{ScratchDatabase::Schema::Local, QStringLiteral("local.fdb")};
    data::DataModule server{data::Role::Server};
    data::DataModule local{data::Role::Local};
    platform::Session session;
    platform::testing::RecordingMessageService messages;
};

} // namespace

class TstStartupSync : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offlineWorkIsOfferedBeforeTheMirror_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("onServer");
        QTest::addColumn<int>("messages");
        // Accepted: the question, then the entry's closed shift 41.
        QTest::newRow("accepted") << true << 1 << 2;
        QTest::newRow("declined") << false << 0 << 1;
    }
    void offlineWorkIsOfferedBeforeTheMirror()
    {
        QFETCH(bool, answer);
        QFETCH(int, onServer);
        QFETCH(int, messages);
        Start s;
        s.messages.queueAnswer(answer);
        s.run();
        QCOMPARE(s.messages.shown().size(), messages);
        QCOMPARE(s.messages.shown().first().text, synchronization::pendingWorkQuestion());
        QCOMPARE(s.rows(s.server, "CAIXA"), onServer);
        QCOMPARE(s.rows(s.local, "CAIXA"), 1 - onServer);
        QCOMPARE(s.rows(s.local, "PRODUTO"), 1);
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
