// A restore killed at any moment leaves the old database whole and usable;
// run again, it completes.
#include "maintenance/database_copies.h"
#include "support/scratch_database.h"
#include "support/table_fingerprint.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstRestoreKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds a 3000-group database and backs it up, then builds a one-group database to be
    // replaced. It then runs the restore driver in a child process again and again, at most 100
    // times, killing it after a wait that grows each attempt, until one run ends on its own.
    void killedAnywhereLeavesOldOrRestoredDatabase()
    {
        // The backup holds a different shop than the database it replaces.
        ScratchDatabase copied(ScratchDatabase::Schema::Server, QStringLiteral("copiada.fdb"));
        {
            data::Transaction t(copied.db);
            for (int i = 1; i <= 3000; ++i)
                t.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) "
                                         "values (?, ?, current_timestamp, 'adm')"),
                          {i, QStringLiteral("GRUPO %1").arg(i)});
            t.commit();
        }
        copied.db.detach();
        // This is the fingerprint a completed restore must reproduce.
        const QStringList restored = test_support::tableFingerprint(copied.params());
        const QString backup = copied.folder() + QStringLiteral("/copia.fbk");
        maintenance::backUpDatabase(copied.params(), backup, {});

        ScratchDatabase current(ScratchDatabase::Schema::Server, QStringLiteral("BALCORA.FDB"));
        {
            data::Transaction t(current.db);
            t.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) "
                                     "values (1, 'ORIGINAL', current_timestamp, 'adm')"));
            t.commit();
        }
        current.db.detach();
        // This is the fingerprint a kill before the move must leave intact.
        const QStringList original = test_support::tableFingerprint(current.params());

        int kills = 0;
        bool finished = false;
        for (int attempt = 0; attempt < 100 && !finished; ++attempt) {
            // Each attempt points FIREBIRD_LOCK at a new empty folder, so lock files left behind
            // by a killed driver are not seen by the next run.
            QTemporaryDir locks;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
            QProcess driver;
            driver.setProcessEnvironment(env);
            driver.setProcessChannelMode(QProcess::ForwardedChannels);
            driver.start(QStringLiteral(BALCORA_RESTORE_KILL_DRIVER), {current.params().database, backup});
            QVERIFY(driver.waitForStarted());
            // The wait is in milliseconds and grows by 20 per attempt: 30 on attempt 0 and 230 on
            // attempt 10, so later runs get time to finish.
            if (!driver.waitForFinished(30 + attempt * 20)) {
                driver.kill();
                QVERIFY(driver.waitForFinished());
                // The old database, whole, or (killed after the move) the restored one.
                const QStringList found = test_support::tableFingerprint(current.params());
                QVERIFY(found == original || found == restored);
                // Kills that found the restored database are allowed but are not counted.
                if (found == original)
                    ++kills;
            } else {
                QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
                QCOMPARE(driver.exitCode(), 0);
                finished = true;
            }
        }
        // The test needs one completed restore and at least one kill that landed before the move,
        // so both paths were exercised.
        QVERIFY(finished);
        QVERIFY(kills > 0);
        QCOMPARE(test_support::tableFingerprint(current.params()), restored);
        // A completed restore leaves no staging file behind for the database path.
        QVERIFY(!QFile::exists(maintenance::restoreStagingPath(current.params().database)));
    }
};

QTEST_GUILESS_MAIN(TstRestoreKill)
#include "tst_restore_kill.moc"
