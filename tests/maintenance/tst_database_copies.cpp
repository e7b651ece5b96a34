// Backups and restores through the service manager: what comes back is what
// was copied, a restore that cannot finish leaves the database as it was,
// and the reports hold what the service said.
#include "data/connection.h"
#include "data/db_error.h"
#include "data/firebird_service.h"
#include "maintenance/backup_names.h"
#include "maintenance/database_copies.h"
#include "maintenance/reported_copies.h"
#include "platform/access_rights.h"
#include "platform/install_root.h"
#include "platform/operation_error.h"
#include "platform/safe_file_name.h"
#include "support/scratch_database.h"
#include "support/server_database_under_test.h"
#include "support/table_fingerprint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using test_support::tableFingerprint;

namespace {

// Returned by the report stamp's clock, so the dated start and end lines can be compared exactly.
const QDateTime Started(QDate(2026, 12, 14), QTime(9, 5, 7));

// Grants every screen, for the tests that are not about rights.
platform::AllowAllRights allowed;

// Refuses one screen's rights.
class RefusedScreen final : public platform::Rights {
public:
    explicit RefusedScreen(QString screen) : m_screen(std::move(screen)) {}
    // Refuses only the screen name it was built with, for every right kind; any other screen
    // passes.
    bool allowed(platform::RightKind, const QString& screen) override { return screen != m_screen; }

private:
    QString m_screen;
};

// A folder the database's server may write backups into.
QString backupFolder(const ServerDatabaseUnderTest& db, const QTemporaryDir& scratch)
{
    // A server database writes its backup on the server's own file system, so that case takes the
    // folder from BALCORA_TEST_SERVER_DIR; otherwise the scratch folder serves.
    return db.onServer() ? qEnvironmentVariable("BALCORA_TEST_SERVER_DIR") : scratch.path();
}

// Opens and closes its own server connection, so no connection is left held when fingerprints are
// taken or a restore runs.
void fillSome(const data::ConnectionParams& params)
{
    data::Connection db(data::Role::Server);
    db.open(params);
    for (int i = 1; i <= 30; ++i)
        db.execute(QStringLiteral(
                       "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (?, ?, current_timestamp, 'adm')"),
                   {i, QStringLiteral("GRUPO %1").arg(i)});
    db.execute(QStringLiteral(
        "insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, HRCAD, USUARIO, NRAFCAIXA, "
        "NM_CADCAIXAS) values (1, 'Entrada', 123.45, 'SUPRIMENTO', current_date, current_time, 'adm', 1, "
        "'CAIXA 1')"));
    db.close();
}

// Deletes groups 11 to 30 (20 of the 30 that fillSome adds) and rewrites every cash value, so the
// fingerprint changes and a restore has everything to bring back.
void changeEverything(const data::ConnectionParams& params)
{
    data::Connection db(data::Role::Server);
    db.open(params);
    db.execute(QStringLiteral("delete from GRUPO where CODGRUPO > 10"));
    db.execute(QStringLiteral("update CAIXA set VLLANC = 1"));
    db.close();
}

// A terminal's local database file in its install root, with the program's connection open on it.
struct Terminal {
    // Makes the install root's tmp folder, opens the program's local connection on the file and
    // runs one statement; that statement decides whether the terminal has work still to hand back.
    explicit Terminal(const QString& statement)
    {
        file.db.detach();
        QDir().mkpath(root.tmpDir());
        local.open(file.params());
        local.execute(statement);
    }

    // Members are built in declaration order: file first, then root from its folder, then the
    // connection, which the constructor body opens once both exist.
    ScratchDatabase file{ScratchDatabase::Schema::Local, QStringLiteral("STANDALONE.FDB")};
    platform::InstallRoot root{file.folder()};
    data::Connection local{data::Role::Local};
};

QStringList readLines(const QString& path)
{
    // A file that cannot be opened gives no lines, and empty lines are dropped, so callers compare
    // with shown lines filtered to non-empty ones.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TstDatabaseCopies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoreBringsBackWhatWasBackedUpWithItsReports()
    {
        ServerDatabaseUnderTest db;
        db.release();
        fillSome(db.params());
        const QStringList before = tableFingerprint(db.params());
        QTemporaryDir scratch;
        // The backup goes to a folder the server can write, while the reports go under the scratch
        // install root's Backups folder.
        const QString backup = QDir(backupFolder(db, scratch)).filePath(QStringLiteral("copia.fbk"));
        const platform::InstallRoot root(scratch.path());
        QDir().mkpath(root.backupsDir());

        QStringList shown;
        // The clock returns Started, so the start and end lines of every report carry the same
        // time.
        const maintenance::ReportStamp stamp{QStringLiteral("Usuário:  ADMIN (adm) [Administrador]"),
                                             [] { return Started; }};
        maintenance::runServerBackup(allowed, db.params(), backup,
                                     maintenance::backupReportPath(root, QStringLiteral("copia")), stamp,
                                     [&](const QString& line) { shown << line; });
        QVERIFY(QFile::exists(backup));
        const QStringList backupReport = readLines(root.backupsDir() + QStringLiteral("/RelBkp_copia.txt"));
        // The regular expression '.' keeps only lines with at least one character, matching
        // readLines dropping the empty ones.
        QCOMPARE(backupReport, QStringList(shown).filter(QRegularExpression(QStringLiteral("."))));
        // The first eight shown lines are the fixed header: program, report kind, blank, start
        // marker, blank, start time, the stamp's user line, blank.
        QCOMPARE(shown.mid(0, 8), (QStringList{"Balcora v1.5", "Relatório de Cópia de Segurança da Base de Dados", "",
                                               "********** INÍCIO DO RELATÓRIO **********", "",
                                               "Cópia da base iniciada em: 14/12/2026  09:05:07",
                                               "Usuário:  ADMIN (adm) [Administrador]", ""}));
        // The last three lines close the report; the end time equals the start because the clock
        // is fixed.
        QCOMPARE(shown.mid(shown.size() - 3), (QStringList{"Cópia da base concluída em: 14/12/2026  09:05:07", "",
                                                           "********** FIM DO RELATÓRIO **********"}));
        // The service's own verbose lines, in between.
        QVERIFY(shown.size() > 20);
        // mid(8, size - 11) skips the eight header lines and the three footer lines, leaving the
        // service's own output, of which at least one line must name GRUPO.
        QVERIFY(shown.mid(8, shown.size() - 11).filter(QStringLiteral("GRUPO")).size() > 0);

        changeEverything(db.params());
        QVERIFY(tableFingerprint(db.params()) != before);

        shown.clear();
        const QString restoreReport = maintenance::restoreReportPath(root, QDate(2026, 12, 14));
        // Restore reports are named by day, with day, month and year joined by dots.
        QCOMPARE(QFileInfo(restoreReport).fileName(), QStringLiteral("RelRes_14.12.2026.txt"));
        data::Connection open(data::Role::Server);
        open.open(db.params());
        // runServerRestore is handed the program's open connection and must leave it closed when
        // done.
        maintenance::runServerRestore(allowed, open, db.params(), backup, restoreReport, stamp,
                                      [&](const QString& line) { shown << line; });
        QVERIFY(!open.isOpen());
        QCOMPARE(tableFingerprint(db.params()), before);
        QCOMPARE(shown.value(1), QStringLiteral("Relatório de Restauração da Base de Dados"));
        QCOMPARE(shown.value(5), QStringLiteral("Restauração da base iniciada em: 14/12/2026  09:05:07"));
        QCOMPARE(readLines(restoreReport).size(), shown.filter(QRegularExpression(QStringLiteral("."))).size());
        // Once the restore finishes, no staging file remains beside the database path the service
        // works on.
        QVERIFY(
            !QFile::exists(maintenance::restoreStagingPath(data::serviceTargetOf(db.params().database).databasePath)));
    }

    void demoShopRoundTrips()
    {
        QTemporaryDir scratch;
        const QString rootPath = scratch.filePath(QStringLiteral("loja"));
        QProcess admin;
        // The admin program runs as a separate process to build a demo shop under the scratch
        // folder.
        admin.start(QStringLiteral(BALCORA_ADMIN_PROGRAM), {QStringLiteral("create-demo"), rootPath});
        // Allows up to 120000 ms for the demo to be built; on a non-zero exit its stderr becomes
        // the failure message.
        QVERIFY(admin.waitForFinished(120000));
        QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
        const platform::InstallRoot root(rootPath);
        const data::ConnectionParams shop{root.serverDatabase(), QStringLiteral("sysdba"), {}};
        const QStringList before = tableFingerprint(shop);
        // The demo must have products: no fingerprint line may start with 'PRODUTO rows=0 '.
        QVERIFY(before.filter(QRegularExpression(QStringLiteral("^PRODUTO rows=0 "))).isEmpty());

        const QString backup = scratch.filePath(QStringLiteral("demo.fbk"));
        maintenance::backUpDatabase(shop, backup, {});
        {
            data::Connection db(data::Role::Server);
            db.open(shop);
            db.execute(QStringLiteral("delete from VENDAS"));
            db.execute(QStringLiteral("update PRODUTO set QTDESTATU = 0"));
            db.close();
        }
        // Restores straight through the copy functions, with no rights check or report, and must
        // bring back the emptied sales and stock.
        maintenance::restoreDatabase(shop, backup, {});
        QCOMPARE(tableFingerprint(shop), before);
    }

    void restoreThatCannotFinishKeepsTheDatabase_data()
    {
        QTest::addColumn<QByteArray>("backupBytes");
        QTest::addColumn<bool>("cutFromRealBackup");
        QTest::newRow("not a backup") << QByteArray("isto não é uma cópia de segurança\n").repeated(100) << false;
        QTest::newRow("backup cut short") << QByteArray() << true;
    }

    void restoreThatCannotFinishKeepsTheDatabase()
    {
        QFETCH(QByteArray, backupBytes);
        QFETCH(bool, cutFromRealBackup);
        ServerDatabaseUnderTest db;
        db.release();
        fillSome(db.params());
        const QStringList before = tableFingerprint(db.params());
        QTemporaryDir scratch;
        const QString backup = QDir(backupFolder(db, scratch)).filePath(QStringLiteral("ruim.fbk"));
        if (cutFromRealBackup) {
            maintenance::backUpDatabase(db.params(), backup, {});
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Integer arithmetic: a 900-byte backup keeps its first 600 bytes.
            backupBytes = file.read(file.size() * 2 / 3);
            file.close();
            // The full backup is removed before the cut bytes are written back under the same
            // name.
            QFile::remove(backup);
        }
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(backupBytes);
        file.close();
        // ReadOther lets a server process running under another account read the file.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

        // Either error type counts as a refused restore; returning normally fails the test.
        try {
            maintenance::restoreDatabase(db.params(), backup, {});
            QFAIL("a backup that cannot be restored replaced the database");
        } catch (const data::DbError&) {
        } catch (const platform::OperationError&) {
        }
        // The database keeps exactly its former rows, and no staging file is left behind.
        QCOMPARE(tableFingerprint(db.params()), before);
        QVERIFY(
            !QFile::exists(maintenance::restoreStagingPath(data::serviceTargetOf(db.params().database).databasePath)));
        QFile::remove(backup);
    }

    void copiesNeedTheirScreensRight()
    {
        ScratchDatabase db(ScratchDatabase::Schema::Server);
        db.db.detach();
        const QStringList before = tableFingerprint(db.params());
        const QString backup = db.folder() + QStringLiteral("/x.fbk");
        const QString report = db.folder() + QStringLiteral("/relatorio.txt");
        RefusedScreen noBackup(QStringLiteral("FBackup"));
        // Refusing FBackup must stop the backup before any backup file exists.
        QVERIFY_THROWS_EXCEPTION(platform::OperationError,
                                 maintenance::runServerBackup(noBackup, db.params(), backup, report, {}, {}));
        QVERIFY(!QFile::exists(backup));
        // A real backup is made without any rights check so the restore refusal is tested against
        // a valid file.
        maintenance::backUpDatabase(db.params(), backup, {});
        RefusedScreen noRestore(QStringLiteral("FRestore"));
        data::Connection open(data::Role::Server);
        open.open(db.params());
        // Refusing FRestore must stop the restore while the passed connection is still open.
        QVERIFY_THROWS_EXCEPTION(platform::OperationError,
                                 maintenance::runServerRestore(noRestore, open, db.params(), backup, report, {}, {}));
        QVERIFY(open.isOpen());
        open.close();
        // Neither refused run writes the report, and the database rows are unchanged.
        QVERIFY(!QFile::exists(report));
        QCOMPARE(tableFingerprint(db.params()), before);
    }

    void failedBackupSavesNoReport()
    {
        ScratchDatabase db(ScratchDatabase::Schema::Server);
        db.db.detach();
        const platform::InstallRoot root(db.folder());
        QDir().mkpath(root.backupsDir());
        QStringList shown;
        const QString report = maintenance::backupReportPath(root, QStringLiteral("x"));
        // The folder sem/pasta does not exist under the scratch folder, so the service fails after
        // the header has already been shown.
        QVERIFY_THROWS_EXCEPTION(
            data::DbError, maintenance::runServerBackup(
                               allowed, db.params(), db.folder() + QStringLiteral("/sem/pasta/x.fbk"), report,
                               {QStringLiteral("Usuário:  A (a) [b]")}, [&](const QString& line) { shown << line; }));
        // Index 3 is the start marker: header lines reach the sink before the service runs, but no
        // end marker and no report file follow.
        QCOMPARE(shown.value(3), QStringLiteral("********** INÍCIO DO RELATÓRIO **********"));
        QVERIFY(!shown.contains(QStringLiteral("********** FIM DO RELATÓRIO **********")));
        QVERIFY(!QFile::exists(report));
    }

    void localMaintenanceRebuildsTheLocalDatabase()
    {
        // The inserted cash register gives the file content; the connection is closed while the
        // fingerprint is taken, then reopened because runLocalMaintenance takes it open.
        Terminal t(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (3, 'CAIXA 3')"));
        t.local.close();
        const QStringList before = tableFingerprint(t.file.params());
        t.local.open(t.file.params());

        QStringList shown;
        maintenance::runLocalMaintenance(t.local, t.file.params(), t.root.maintenanceBackup(),
                                         {QStringLiteral("Usuário:  adm (Administrador)"), [] { return Started; }},
                                         [&](const QString& line) { shown << line; });
        // Maintenance leaves the connection closed and the rows unchanged, reporting a first phase
        // with phase-tagged markers and then a restore report ending on the plain end marker.
        QVERIFY(!t.local.isOpen());
        QCOMPARE(tableFingerprint(t.file.params()), before);
        QCOMPARE(shown.value(1), QStringLiteral("Relatório de Manutenção da da Base de Dados Local"));
        QCOMPARE(shown.value(3), QStringLiteral("********** INÍCIO DO RELATÓRIO (1ª FASE) **********"));
        QCOMPARE(shown.value(5), QStringLiteral("Manutenção da base iniciada em: 14/12/2026  09:05:07"));
        QVERIFY(shown.contains(QStringLiteral("********** FIM DO RELATÓRIO (1ª FASE) **********")));
        QVERIFY(shown.contains(QStringLiteral("Relatório de Restauração da Base de Dados")));
        QCOMPARE(shown.last(), QStringLiteral("********** FIM DO RELATÓRIO **********"));
    }

    void localMaintenanceRefusedWithWorkNotHandedBack()
    {
        // A row in VENDAS_CLIENTE is work not handed back, so maintenance must refuse before doing
        // anything.
        Terminal t(QStringLiteral("insert into VENDAS_CLIENTE (NRCAD, NRVENDA, CODCLI, CREDUS, VL_PG_EM_COMPRAS) "
                                  "values (1, 1001, 5, 20, 0)"));
        QStringList shown;
        try {
            maintenance::runLocalMaintenance(t.local, t.file.params(), t.root.maintenanceBackup(), {},
                                             [&](const QString& line) { shown << line; });
            QFAIL("a local database with work not handed back was rebuilt");
        } catch (const platform::OperationError& refusal) {
            // The refusal's text must be exactly pendingWorkText.
            QCOMPARE(refusal.text(), maintenance::pendingWorkText());
        }
        // Nothing was done: the connection is still open, no line was shown, no maintenance backup
        // exists and the row is still there.
        QVERIFY(t.local.isOpen());
        QVERIFY(shown.isEmpty());
        QVERIFY(!QFile::exists(t.root.maintenanceBackup()));
        QCOMPARE(t.local.queryValue(QStringLiteral("select count(*) from VENDAS_CLIENTE")).toInt(), 1);
    }

    void typedNamesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // Each row gives a typed name and its expected safe name: only the last path part is kept,
        // with separators and control characters dropped; 'C:copia' loses its colon and becomes
        // 'Ccopia', while '..' or a trailing slash leave nothing.
        QTest::newRow("plain") << "20261214"
                               << "20261214";
        QTest::newRow("up and out") << "../../etc/passwd"
                                    << "passwd";
        QTest::newRow("absolute") << "/var/lib/x"
                                  << "x";
        QTest::newRow("backslashes") << "..\\..\\Windows\\copia"
                                     << "copia";
        QTest::newRow("drive") << "C:copia"
                               << "Ccopia";
        QTest::newRow("only dots") << ".."
                                   << "";
        QTest::newRow("folder only") << "pasta/"
                                     << "";
        QTest::newRow("control characters") << QStringLiteral("co\npia\t") << "copia";
    }

    void typedNamesStayInsideTheFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QCOMPARE(platform::safeFileName(typed), name);
        const platform::InstallRoot root(QStringLiteral("/loja"));
        // Rows whose safe name is empty skip the path check; the others must land in the root's
        // Backups folder as RelBkp_<name>.txt.
        if (!name.isEmpty())
            QCOMPARE(maintenance::backupReportPath(root, typed),
                     QStringLiteral("/loja/Backups/RelBkp_%1.txt").arg(name));
    }

    void destinationUnderTheChosenFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("destination");
        QTest::newRow("folder") << "/loja/Backups"
                                << "/loja/Backups/20261214.fbk";
        // The root folder '/' must give a single slash before the file name, not a doubled one.
        QTest::newRow("root") << "/"
                              << "/20261214.fbk";
    }

    void destinationUnderTheChosenFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, destination);
        // The default name comes from the given day; the destination is that name plus .fbk under
        // the chosen folder.
        QCOMPARE(maintenance::backupDestination(folder, maintenance::defaultBackupName(QDate(2026, 12, 14))),
                 destination);
    }
};

QTEST_GUILESS_MAIN(TstDatabaseCopies)
#include "tst_database_copies.moc"
