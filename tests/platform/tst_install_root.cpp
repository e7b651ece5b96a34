/*
 * Checks how an install root is found and laid out. The root comes from an environment variable,
 * with a home-folder fallback, and each named file or folder is composed under it. Roots that are
 * regular files or contain a colon are rejected, entries already on disk in another letter case
 * are reused, and configuration paths that group or other users may write are reported. Each
 * data-driven slot pairs a _data table with a body that fetches one row. Roots live in throwaway
 * temporary folders, so only the one environment variable is touched, and fromEnvironment puts it
 * back before comparing.
 */
#include "platform/install_root.h"
#include "platform/install_root_exposure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using platform::InstallRoot;

using RootPath = std::function<QString(const InstallRoot&)>;
// Registering the function type lets a column hold one accessor per row, since QTest::addColumn
// and QFETCH need a metatype for every column type; each row binds a member function that maps a
// root to its path.
Q_DECLARE_METATYPE(RootPath)

class TestInstallRoot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("balcoraHome"); // unset when null
        QTest::addColumn<QString>("expected");

        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/share/balcora";
        // An empty but set value gets the same home-folder fallback as an unset one, so an empty
        // path is never used as the root.
        QTest::newRow("empty") << QByteArray("") << QDir::homePath() + "/.local/share/balcora";
        // The trailing slash is dropped from an absolute value.
        QTest::newRow("absolute") << QByteArray("/srv/balcora/") << "/srv/balcora";
        // A relative value is resolved against the current folder with its '..' collapsed, so
        // 'x/../name' leaves only '<cwd>/name'.
        QTest::newRow("relative") << QByteArray("loja/../balcora") << QDir::currentPath() + "/balcora";
    }

    void fromEnvironment()
    {
        QFETCH(QByteArray, balcoraHome);
        QFETCH(QString, expected);

        // Both the value and whether it was set are saved, because an unset variable and an empty
        // one are distinct rows and the run must end in whichever state it began.
        const QByteArray saved = qgetenv("BALCORA_HOME");
        const bool wasSet = qEnvironmentVariableIsSet("BALCORA_HOME");
        if (balcoraHome.isNull())
            qunsetenv("BALCORA_HOME");
        else
            qputenv("BALCORA_HOME", balcoraHome);

        const QString path = InstallRoot::fromEnvironment().path();

        // The environment is restored before QCOMPARE, because a failing QCOMPARE returns from the
        // slot and would leave the row's value in place for later tests.
        if (wasSet)
            qputenv("BALCORA_HOME", saved);
        else
            qunsetenv("BALCORA_HOME");
        QCOMPARE(path, expected);
    }

    void fileNames_data()
    {
        QTest::addColumn<RootPath>("accessor");
        QTest::addColumn<QString>("relative");

        // Each accessor must give exactly root + '/' + this name, keeping the spelling shown,
        // upper or mixed case included, when the folder holds nothing yet.
        QTest::newRow("DB.ini") << RootPath(&InstallRoot::dbIni) << "DB.ini";
        QTest::newRow("ConfigZoz.ini") << RootPath(&InstallRoot::configZozIni) << "ConfigZoz.ini";
        QTest::newRow("PING.INI") << RootPath(&InstallRoot::pingIni) << "PING.INI";
        QTest::newRow("nrVenda.ini") << RootPath(&InstallRoot::nrVendaIni) << "nrVenda.ini";
        QTest::newRow("TEMP.ini") << RootPath(&InstallRoot::tempIni) << "TEMP.ini";
        QTest::newRow("vnv.ini") << RootPath(&InstallRoot::vnvIni) << "vnv.ini";
        QTest::newRow("updbd.sql") << RootPath(&InstallRoot::updateScript) << "updbd.sql";
        QTest::newRow("BALCORA.FDB") << RootPath(&InstallRoot::serverDatabase) << "BALCORA.FDB";
        QTest::newRow("STANDALONE.FDB") << RootPath(&InstallRoot::localDatabase) << "STANDALONE.FDB";
        QTest::newRow("Backups") << RootPath(&InstallRoot::backupsDir) << "Backups";
        QTest::newRow("tmp") << RootPath(&InstallRoot::tmpDir) << "tmp";
        // The maintenance backup sits inside the tmp folder, so its expected path runs through
        // that folder's name.
        QTest::newRow("Manut.FBK") << RootPath(&InstallRoot::maintenanceBackup) << "tmp/Manut.FBK";
        QTest::newRow("Ajuda") << RootPath(&InstallRoot::helpDir) << "Ajuda";
        QTest::newRow("balcora.conf") << RootPath(&InstallRoot::configFile) << "balcora.conf";
    }

    void fileNames()
    {
        QFETCH(RootPath, accessor);
        QFETCH(QString, relative);

        // A fresh, empty folder per row means no existing entry in another case can change the
        // composed name.
        QTemporaryDir dir;
        QCOMPARE(accessor(InstallRoot(dir.path())), dir.path() + QLatin1Char('/') + relative);
    }

    void unusableRoots_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("reasonPart"); // empty when usable

        // The root need not exist yet: a path with missing parents is expected to be usable.
        QTest::newRow("missing folder") << "nova/loja"
                                        << "";
        QTest::newRow("existing folder") << "pasta"
                                         << "";
        QTest::newRow("regular file") << "arquivo"
                                      << "não é uma pasta";
        QTest::newRow("colon in the name") << "loja:1"
                                           << "\"servidor:caminho\"";
        // The colon check covers every component of the path, so a colon in a parent folder is
        // rejected as well as one in the last name.
        QTest::newRow("colon in a parent folder") << "c:/loja"
                                                  << "\"servidor:caminho\"";
    }

    // Holds a folder "pasta" and a file "arquivo".
    void unusableRoots()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, reasonPart);
        QTemporaryDir dir;
        // The fixture folder and file are made for each row so 'pasta' and 'arquivo' resolve to a
        // real folder and a real regular file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
        QFile file(dir.filePath(QStringLiteral("arquivo")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // dir.filePath joins the row's relative path under the temporary folder, so the colon rows
        // yield paths such as '<tmp>/c:/loja'.
        const InstallRoot root(dir.filePath(relativePath));
        // An empty reasonPart means usable and demands an exactly null reason; otherwise the
        // reason must quote the expected phrase and also name the offending root path.
        if (reasonPart.isEmpty()) {
            QCOMPARE(root.unusableReason(), QString());
        } else {
            // QVERIFY2 prints the whole reason on failure, so a changed wording shows up in the
            // log.
            QVERIFY2(root.unusableReason().contains(reasonPart), qPrintable(root.unusableReason()));
            QVERIFY(root.unusableReason().contains(root.path()));
        }
    }

    void existingEntryInAnotherCaseIsUsed()
    {
        QTemporaryDir dir;
        // The folder and files are created in spellings that differ from the accessors' own
        // ('tmp', 'PING.INI', 'Manut.FBK').
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("TMP")));
        QFile ping(dir.filePath(QStringLiteral("Ping.ini")));
        QVERIFY(ping.open(QIODevice::WriteOnly));
        QFile backup(dir.filePath(QStringLiteral("TMP/manut.fbk")));
        QVERIFY(backup.open(QIODevice::WriteOnly));

        const InstallRoot root(dir.path());
        // The accessor returns the entry already on disk rather than its own spelling, even for a
        // file inside a folder that was itself found in another case.
        QCOMPARE(root.pingIni(), dir.filePath(QStringLiteral("Ping.ini")));
        QCOMPARE(root.maintenanceBackup(), dir.filePath(QStringLiteral("TMP/manut.fbk")));
        // entry() matches case per component: 'tmp' resolves to the existing 'TMP', while the new
        // 'novo.txt' keeps the spelling given because nothing matches it.
        QCOMPARE(root.entry(QStringLiteral("tmp/novo.txt")), dir.filePath(QStringLiteral("TMP/novo.txt")));
    }

    // The start-up warning names every configuration path others may write.
    void writableByOthers_data()
    {
        QTest::addColumn<QString>("name"); // empty: the root folder itself
        QTest::addColumn<QFile::Permissions>("permissions");
        QTest::addColumn<bool>("exposed");
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        const QFile::Permissions readByAll = ownerOnly | QFile::ReadGroup | QFile::ReadOther;
        // Execute bits are added in the root-folder rows, since a folder needs them to be entered.
        const QFile::Permissions folder = QFile::ExeOwner | QFile::ExeUser;
        // Read access for group and others alone is not reported; the rows below add a write bit
        // for group or others, and each of those is.
        QTest::newRow("DB.ini read by all") << QStringLiteral("DB.ini") << readByAll << false;
        QTest::newRow("DB.ini, group may write") << QStringLiteral("DB.ini") << (readByAll | QFile::WriteGroup) << true;
        QTest::newRow("balcora.conf, anyone may write")
            << QStringLiteral("balcora.conf") << (ownerOnly | QFile::WriteOther) << true;
        QTest::newRow("PING.INI, anyone may write")
            << QStringLiteral("PING.INI") << (ownerOnly | QFile::WriteOther) << true;
        QTest::newRow("root folder owner only") << QString() << (ownerOnly | folder) << false;
        QTest::newRow("root folder, anyone may write")
            << QString() << (readByAll | folder | QFile::ExeOther | QFile::WriteOther) << true;
    }
    void writableByOthers()
    {
        QFETCH(QString, name);
        QFETCH(QFile::Permissions, permissions);
        QFETCH(bool, exposed);
        QTemporaryDir dir;
        const InstallRoot root(dir.path());
        // All three watched files and the folder are first made owner-only, so only the row's one
        // path can carry a group or other write bit, and the expected list is exactly that path or
        // empty.
        for (const QString& file : {root.dbIni(), root.configFile(), root.pingIni()}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        }
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
        // entry(name) picks the file by its name; in a folder holding only these files it gives
        // the same path as the matching accessor.
        const QString path = name.isEmpty() ? root.path() : root.entry(name);
        QVERIFY(QFile::setPermissions(path, permissions));

        const QStringList found = platform::writableByOthers(root);
        QCOMPARE(found, exposed ? QStringList{path} : QStringList{});
        // The warning is built from the found list; it must name the exposed path and be empty
        // exactly when nothing was found.
        const QString warning = platform::writableByOthersWarning(found);
        QCOMPARE(warning.contains(path), exposed);
        QCOMPARE(warning.isEmpty(), !exposed);
    }
};

QTEST_GUILESS_MAIN(TestInstallRoot)
#include "tst_install_root.moc"
