// The connector at start-up: this terminal's database is usable after any
// interrupted creation, and a login kept where others can read it, or the
// built-in password sent over the network, is reported in the log.
#include "startup/database_connector.h"
#include "startup/local_database.h"
#include "data/data_module.h"
#include "data/database.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/transaction.h"
#include "data/schema_migrator.h"
#include "platform/db_credentials.h"
#include "platform/install_root.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const platform::DbCredentials Login(QStringLiteral("sysdba"), QStringLiteral("s3gredo-local"));

// Attaches a new connection to the file with the shared login and returns the level the migrator
// reads for the Local schema. The tests compare this with latestLevel to show that the database
// was fully built.
int localLevel(const QString& path)
{
    data::Database db;
    db.attach({path, Login.user(), Login.password()});
    return data::SchemaMigrator::currentLevel(db, data::SchemaKind::Local);
}

// Lists every entry matching "*.part-*", hidden ones included, so that a test can check that no
// temporary build entry is left in the folder. An empty list is the passing case.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::AllEntries | QDir::Hidden);
}

// Filled only while recordWarning is installed as the Qt message handler. The list is global and
// outlives each test function, so it is cleared before each use.
QStringList warnings;

// Keeps the text of QtWarningMsg messages only. Debug, info, critical and fatal output is dropped,
// so the count compared later is the count of warnings alone.
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

} // namespace

class TstLocalDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row for each way the creation of the local file may have stopped: before anything was
    // written, part way through the engine's write, or after the engine finished but before the
    // schema was migrated.
    void interruptedLocalCreationIsBuiltAgain_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("cut short while the engine wrote it") << "truncated";
        QTest::newRow("created, base schema never finished") << "unmigrated";
    }
    void interruptedLocalCreationIsBuiltAgain()
    {
        // Builds the chosen leftover under the final name. prepareLocalDatabase must then bring it
        // to the latest level, keep the old file under an ".incompleto-" name and leave no
        // ".part-" entries behind.
        QFETCH(QString, leftover);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STANDALONE.FDB"));
        if (leftover == QLatin1String("empty")) {
            // Opening for writing creates a zero-byte file, which is closed when the QFile goes
            // out of scope.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            data::Database db;
            // A real, unmigrated database is created and detached so that its file is complete on
            // disk. The "truncated" row then cuts it to a third of its size: a 900 KiB file keeps
            // 300 KiB.
            db.create({path, Login.user(), Login.password()});
            db.detach();
            if (leftover == QLatin1String("truncated"))
                QVERIFY(QFile::resize(path, QFileInfo(path).size() / 3));
        }

        // Must not throw for any of the three rows. An exception would end the test function as a
        // failure.
        startup::prepareLocalDatabase(path, Login);
        QCOMPARE(localLevel(path), data::SchemaMigrator::latestLevel(data::SchemaKind::Local));
        // Kept, not deleted.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("STANDALONE.FDB.incompleto-*")}).size(), 1);
        QVERIFY(leftovers(dir.path()).isEmpty());
    }

    void filesNotLeftByCreationAreNeverTouched_data()
    {
        // Contents that creation never writes: plain text, and 64 KiB of zero bytes.
        // prepareLocalDatabase must throw DbError and leave the file exactly as it was.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("another program's file") << QByteArray("not a database");
        QTest::newRow("zeros") << QByteArray(64 * 1024, '\0');
    }
    void filesNotLeftByCreationAreNeverTouched()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STANDALONE.FDB"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the bytes before prepareLocalDatabase reads the file. The same QFile
        // object is reopened afterwards to read them back.
        file.close();

        QVERIFY_THROWS_EXCEPTION(data::DbError, startup::prepareLocalDatabase(path, Login));
        // Only files are listed, so this proves that no renamed copy or new database was added
        // beside the original.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("STANDALONE.FDB")});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    void completeLocalDatabaseIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STANDALONE.FDB"));
        // The first call builds a fresh database at an empty path. The second call, on the now
        // complete file, must leave it in place.
        startup::prepareLocalDatabase(path, Login);
        {
            data::Database db;
            db.attach({path, Login.user(), Login.password()});
            data::Transaction tr(db);
            // A marker table is created through an ordinary transaction. If it is still in
            // RDB$RELATIONS after the second call, that call opened the same file instead of
            // building a new one.
            tr.execute(QStringLiteral("create table MARCA (ID integer)"));
            tr.commit();
        }
        startup::prepareLocalDatabase(path, Login);
        data::Database db;
        db.attach({path, Login.user(), Login.password()});
        data::Transaction tr(db, {.readOnly = true});
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'MARCA'"))
                     .toInt(),
                 1);
        // A complete file is not moved aside, so no ".incompleto-" entry may appear.
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.incompleto-*")}).isEmpty());
    }

    // A failure at any statement of the creation (a full disk, say) leaves
    // nothing under either name, and the next start creates the database.
    void failedCreationLeavesNothingAndIsRetried_data()
    {
        // The number of the statement execution at which FaultInjection makes the engine fail,
        // counted from 1 as the "first statement" row shows.
        QTest::addColumn<int>("failingExecution");
        QTest::newRow("first statement") << 1;
        QTest::newRow("within the base schema") << 40;
        QTest::newRow("end of the base schema") << 113;
        QTest::newRow("past the base schema") << 114;
    }
    void failedCreationLeavesNothingAndIsRetried()
    {
        QFETCH(int, failingExecution);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STANDALONE.FDB"));
        // Armed before the call. fired() is read afterwards to prove that the fault really
        // happened: a count beyond the statements actually run would otherwise pass without
        // testing anything.
        data::FaultInjection::failExecution(failingExecution);
        QVERIFY_THROWS_EXCEPTION(data::DbError, startup::prepareLocalDatabase(path, Login));
        const bool fired = data::FaultInjection::fired();
        // Disarmed before any QVERIFY. A failing check returns at once and would otherwise leave
        // the fault armed for later test functions.
        data::FaultInjection::disarm();
        QVERIFY(fired);
        // With hidden entries included and "." and ".." excluded, the folder must be completely
        // empty: no final file and no temporary one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        // With the fault gone, the same path must now build to the latest level.
        startup::prepareLocalDatabase(path, Login);
        QCOMPARE(localLevel(path), data::SchemaMigrator::latestLevel(data::SchemaKind::Local));
    }

    void exposedLoginIsReportedOnce_data()
    {
        // A Unix mode written in octal: 0600 is owner-only, 0640 adds group read and 0604 adds
        // read for others. The "both" row shows that an empty Password value counts as the
        // built-in password.
        QTest::addColumn<int>("confMode"); // no file when 0
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("expected"); // words of each warning

        // The network form is "host:path". The local path points into a folder that does not
        // exist, so connecting fails there, but the warnings are still checked.
        const QString network = QStringLiteral("servidor-loja:/dados/BALCORA.FDB");
        const QString onThisMachine = QStringLiteral("/nao-existe/BALCORA.FDB");
        QTest::newRow("owner-only file, own password, network") << 0600 << "outra" << network << QStringList();
        QTest::newRow("no file, built-in password here") << 0 << "" << onThisMachine << QStringList();
        QTest::newRow("readable by the group") << 0640 << "outra" << onThisMachine << QStringList{"balcora.conf"};
        QTest::newRow("readable by all") << 0644 << "outra" << network << QStringList{"balcora.conf"};
        QTest::newRow("built-in password over the network") << 0 << "" << network << QStringList{"senha padrão"};
        QTest::newRow("both") << 0604 << "" << network << QStringList{"balcora.conf", "senha padrão"};
    }
    void exposedLoginIsReportedOnce()
    {
        QFETCH(int, confMode);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QStringList, expected);

        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        if (confMode != 0) {
            QFile conf(root.configFile());
            QVERIFY(conf.open(QIODevice::WriteOnly));
            // A CRLF-terminated INI file with only a [Database] Password entry.
            conf.write("[Database]\r\nPassword=" + password.toUtf8() + "\r\n");
            conf.close();
            // The exact mode is set after writing, because the mode a new file gets depends on the
            // umask. encodeName gives the local 8-bit path that chmod expects.
            QVERIFY(::chmod(QFile::encodeName(root.configFile()).constData(), confMode) == 0);
        }
        const platform::DbCredentials credentials = platform::DbCredentials::read(root);
        // The callback always answers false. It stands where the server start-up tests pass
        // FirebirdConnector::localServerListens.
        startup::FirebirdConnector connector(root, credentials, [] { return false; });

        warnings.clear();
        // The previous handler is saved so that it can be restored once both attempts have run.
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        // The same connector is used for two connection attempts, with a fresh DataModule each
        // time. Every expected warning must still appear exactly once in total, so a warning
        // logged again on the second attempt fails the count.
        for (int attempt = 0; attempt < 2; ++attempt) {
            data::DataModule server(data::Role::Server);
            try {
                // Connection failures are expected, because neither database can be reached. Only
                // what was logged matters, so DbError is swallowed.
                connector.connectServer(server, database);
            } catch (const data::DbError&) {
            }
        }
        qInstallMessageHandler(previous);

        // Equal counts plus a check of each position require the warnings in the listed order: for
        // "both", the file warning comes before the password warning.
        QCOMPARE(warnings.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(warnings[i].contains(expected[i]), qPrintable(warnings[i]));
        // The password actually read, the built-in one included, must never appear in the log.
        for (const QString& warning : std::as_const(warnings))
            QVERIFY(!warning.contains(credentials.password()));
    }
};

QTEST_GUILESS_MAIN(TstLocalDatabase)
#include "tst_local_database.moc"
