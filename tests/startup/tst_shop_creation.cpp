// balcora-admin create-shop and create-demo: a new install root that the
// program starts on as the server machine.
#include "startup_fixture.h"

#include "startup/database_config_file.h"
#include "startup/startup_sequence.h"
#include "core/ean13.h"
#include "data/schema_migrator.h"
#include "data/statement.h"
#include "platform/ini_file.h"
#include "platform/password_hash.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using startup::StartupSequence;

namespace {

struct Command {
    // Stays at -1 when admin gives up waiting and returns {}. Every exitCode == 0 check then
    // fails, and both texts are empty.
    int exitCode = -1;
    QString output;
    QString errors;
};

// The engine's lock files in a folder of their own (none: the test's).
QProcessEnvironment withLockFolder(const QString& lockFolder)
{
    // A copy of this process's environment. FIREBIRD_LOCK is added only when a folder is given; an
    // empty one leaves the engine's usual lock location.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!lockFolder.isEmpty())
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder);
    return environment;
}

Command admin(const QStringList& arguments, const QByteArray& input = {}, const QString& lockFolder = {})
{
    QProcess process;
    process.setProcessEnvironment(withLockFolder(lockFolder));
    // BALCORA_ADMIN_PROGRAM is a path fixed when the tests are built.
    process.start(QStringLiteral(BALCORA_ADMIN_PROGRAM), arguments);
    process.write(input);
    // Closing standard input after writing lets a command that reads a line see end of input. The
    // rows with empty or no input depend on this.
    process.closeWriteChannel();
    // Waits up to 120 seconds; past that the result is the default Command.
    if (!process.waitForFinished(120000))
        return {};
    // Standard output and standard error are kept apart and decoded as UTF-8.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Whether an entry named "*.part-*" other than a lock exists in the folder.
bool buildingIn(const QString& folder)
{
    // Hidden entries are not listed here. Names ending in "-lock" are skipped, so only build
    // entries count.
    const QStringList entries =
        QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const QString& e) { return !e.endsWith(QLatin1String("-lock")); });
}

QFile::Permissions groupAndOthers()
{
    // Every group and other bit. ANDing a file's permissions with this mask gives an empty set
    // only when the owner alone has access.
    return QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
           QFile::ExeOther;
}

// Rows of a query on a database file nothing else has open.
QList<QVariantList> rows(const QString& file, const QString& sql)
{
    data::Database db;
    // Attached as sysdba with an empty password, embedded. The result is one list per row, with
    // values in column order; a query with no rows gives an empty list.
    db.attach({file, QStringLiteral("sysdba"), {}});
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.execute();
    QList<QVariantList> result;
    while (st.next()) {
        QVariantList row;
        for (int c = 0; c < st.columnCount(); ++c)
            row << st.value(c);
        result << row;
    }
    return result;
}

// balcora-admin on a pseudo-terminal of its own; killed if still running at the end.
struct AdminOnTerminal {
    explicit AdminOnTerminal(const QStringList& arguments)
    {
        // argv[0] is the program path, followed by the arguments in local 8-bit encoding. The
        // QByteArrays must stay unchanged while argv holds pointers into them.
        QList<QByteArray> bytes{QByteArrayLiteral(BALCORA_ADMIN_PROGRAM)};
        for (const QString& argument : arguments)
            bytes << argument.toLocal8Bit();
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        // forkpty returns 0 in the child. The parent gets the child's pid and the master side of
        // the pseudo-terminal in terminal; on failure child is -1, which the test checks.
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit ends the child without running the parent's
            // destructors or exit handlers.
            _exit(127);
        }
    }
    ~AdminOnTerminal()
    {
        // A program still running is killed and reaped. wait() sets child to -1, so an ended
        // program is not signalled or waited for a second time.
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (terminal >= 0)
            close(terminal);
    }

    // What the program wrote until text appeared or its output ended.
    QByteArray readUntil(const QByteArray& text)
    {
        QByteArray seen;
        char buffer[256];
        pollfd ready{terminal, POLLIN, 0};
        // Each wait is limited to 60 seconds. Reading stops once the text is seen, on a timeout,
        // or when read returns 0 or an error after the program closed the terminal.
        while (!seen.contains(text) && poll(&ready, 1, 60000) > 0) {
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0)
                break;
            seen.append(buffer, n);
        }
        // Everything read so far, which may go past the text or, when it never appeared, not
        // contain it.
        return seen;
    }
    bool echoes() const
    {
        termios settings{};
        // True only when the call succeeds and ECHO is set; a failing tcgetattr counts as no echo.
        return tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }
    // The wait status once the program ended.
    int wait()
    {
        int status = 0;
        // Blocks until the program ends.
        waitpid(child, &status, 0);
        child = -1;
        return status;
    }

    pid_t child = -1;
    int terminal = -1;
};

} // namespace

class TstShopCreation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void shopWithItsAdministrator()
    {
        const platform::InstallRoot root(m_dir.filePath(QStringLiteral("shop")));
        // The administrator's password is given on standard input and must not appear in what the
        // command prints.
        const Command run = admin({QStringLiteral("create-shop"), root.path()}, "s3nha forte\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(!run.output.contains(QStringLiteral("s3nha")));

        // DB.ini must hold exactly the server database path and TPINST=0, with CRLF line ends.
        QCOMPARE(startup_testing::fileBytes(root.dbIni()),
                 "[DATABASE]\r\nDATABASE=" + root.serverDatabase().toUtf8() + "\r\nTPINST=0\r\n");
        const auto users = rows(root.serverDatabase(),
                                QStringLiteral("select LOGIN, TPUSER, NMCOMPLETO, STATUS, SENHA from USUARIOS"));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0][0].toString(), QStringLiteral("adm"));
        QCOMPARE(users[0][1].toString(), QStringLiteral("Administrador"));
        QCOMPARE(users[0][2].toString(), QStringLiteral("Administrador"));
        QCOMPARE(users[0][3].toString(), QStringLiteral("Ativo"));
        // The stored SENHA must not hold the password's text, yet must verify against it.
        const QString stored = users[0][4].toString();
        QVERIFY(!stored.contains(QStringLiteral("s3nha")));
        QVERIFY(platform::verifyPassword(stored, QStringLiteral("s3nha forte")));
        // A real shop starts with no products; only the demo is filled.
        QVERIFY(rows(root.serverDatabase(), QStringLiteral("select 1 from PRODUTO")).isEmpty());

        data::Database local;
        local.attach({root.localDatabase(), QStringLiteral("sysdba"), {}});
        QCOMPARE(data::SchemaMigrator::currentLevel(local, data::SchemaKind::Local),
                 data::SchemaMigrator::latestLevel(data::SchemaKind::Local));
        const platform::IniFile configZoz(root.configZozIni());
        QCOMPARE(configZoz.readString(QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM")),
                 QStringLiteral("Qtd. * Cód. Barras"));

        // The database login, for the owner's eyes only: a password of the
        // shop's own, told once.
        QCOMPARE(QFileInfo(root.configFile()).permissions() & groupAndOthers(), QFile::Permissions());
        // balcora.conf is owner-only and holds a generated 24-character password for user sysdba.
        // The password is printed exactly once in the command's output.
        const platform::DbCredentials login = platform::DbCredentials::read(root);
        QCOMPARE(login.user(), QStringLiteral("sysdba"));
        QVERIFY(!login.usesBuiltInPassword());
        QCOMPARE(login.password().size(), 24);
        QCOMPARE(run.output.count(login.password()), 1);
        // The embedded engine asks no password: the databases are the owner's alone.
        for (const QString& file : {root.serverDatabase(), root.localDatabase()})
            QCOMPARE(QFileInfo(file).permissions() & groupAndOthers(), QFile::Permissions());

        // Another shop gets another password.
        const platform::InstallRoot second(m_dir.filePath(QStringLiteral("shop2")));
        // A second shop, created with the same administrator password, must get a different
        // database password.
        QVERIFY(admin({QStringLiteral("create-shop"), second.path()}, "s3nha forte\n").exitCode == 0);
        QVERIFY(platform::DbCredentials::read(second).password() != login.password());
    }

    void storedDatabasePasswordIsChanged_data()
    {
        QTest::addColumn<QByteArray>("input");
        // An empty stored value marks the rows the command refuses.
        QTest::addColumn<QString>("stored"); // empty when refused
        QTest::newRow("one line from standard input") << QByteArray("n0va-senha\n") << "n0va-senha";
        QTest::newRow("empty") << QByteArray("\n") << "";
        QTest::newRow("no input") << QByteArray() << "";
    }
    void storedDatabasePasswordIsChanged()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        startup_testing::writeFile(root.configFile(),
                                   "[Database]\r\nUser=LOJA\r\nPassword=antiga\r\n[Maintenance]\r\nLogin=suporte\r\n");
        // Made readable by group and others (0644) beforehand, so that a successful change is seen
        // to tighten the permissions.
        QVERIFY(QFile::setPermissions(root.configFile(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

        const Command run = admin({QStringLiteral("set-db-password"), root.path()}, input);
        // The exit code is 0 exactly for the accepted row.
        QCOMPARE(run.exitCode == 0, !stored.isEmpty());
        if (!stored.isEmpty())
            QVERIFY(!run.output.contains(stored) && !run.errors.contains(stored));
        const platform::DbCredentials login = platform::DbCredentials::read(root);
        QCOMPARE(login.user(), QStringLiteral("LOJA"));
        // A refusal keeps the old password "antiga". The user and the [Maintenance] section
        // survive either way.
        QCOMPARE(login.password(), stored.isEmpty() ? QStringLiteral("antiga") : stored);
        const platform::IniFile conf(root.configFile());
        QCOMPARE(conf.readString(QStringLiteral("Maintenance"), QStringLiteral("Login")), QStringLiteral("suporte"));
        if (!stored.isEmpty())
            QCOMPARE(QFileInfo(root.configFile()).permissions() & groupAndOthers(), QFile::Permissions());
        // No backup or temporary file may remain beside balcora.conf.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("balcora.conf")});
    }

    // Killed at any moment, the next run finishes the shop: nothing
    // half-built ever stands under a final name.
    void interruptedCreationIsFinishedByTheNextRun_data()
    {
        QTest::addColumn<bool>("rootExists");
        QTest::addColumn<int>("killAfterMs"); // after the first temporary entry appeared
        // Two folder states times five delays give ten rows.
        for (const bool rootExists : {false, true}) {
            for (const int ms : {0, 150, 600, 1500, 3000}) {
                QTest::addRow("%s, %d ms into the build", rootExists ? "existing folder" : "new folder", ms)
                    << rootExists << ms;
            }
        }
    }
    void interruptedCreationIsFinishedByTheNextRun()
    {
        QFETCH(bool, rootExists);
        QFETCH(int, killAfterMs);
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.filePath(QStringLiteral("loja")));
        if (rootExists)
            QVERIFY(QDir().mkpath(root.path()));

        // A process killed inside the engine may leave the engine's shared
        // lock state held, as only a restart clears it: the killed run and the
        // next one each get lock files of their own, so no other test waits.
        QTemporaryDir killedLocks;
        QTemporaryDir rerunLocks;
        QProcess process;
        // The killed run gets its own lock folder.
        process.setProcessEnvironment(withLockFolder(killedLocks.path()));
        process.start(QStringLiteral(BALCORA_ADMIN_PROGRAM), {QStringLiteral("create-demo"), root.path()});
        QVERIFY(process.waitForStarted());
        // For a new folder the build's temporary entry appears in the parent, and for an existing
        // folder inside the root, so the wait watches that place.
        const QString watched = rootExists ? root.path() : dir.path();
        // Polls every 5 ms until a build entry appears or the program ends. If it has already
        // ended, the kill below does nothing.
        while (process.state() == QProcess::Running && !buildingIn(watched))
            QThread::msleep(5);
        // A delay of 0 kills the moment the first entry appears; 3000 may come after the shop is
        // complete, which is the case completeBeforeRerun catches.
        QThread::msleep(killAfterMs);
        process.kill();
        // The killed process is reaped before the rerun starts.
        process.waitForFinished();

        // The server database stands under its final name only once the shop
        // is complete: killed after that, the next run refuses to touch it.
        const bool completeBeforeRerun = QFile::exists(root.serverDatabase());
        // The rerun uses a second lock folder and gets no input.
        const Command rerun = admin({QStringLiteral("create-demo"), root.path()}, {}, rerunLocks.path());
        if (completeBeforeRerun)
            QVERIFY2(rerun.exitCode != 0 && rerun.errors.contains(QStringLiteral("já existe")),
                     qPrintable(rerun.errors));
        else
            QVERIFY2(rerun.exitCode == 0, qPrintable(rerun.errors));
        // Whichever branch ran, a complete demo must now stand under the final names: an adm user,
        // at least 200 products, a local database at the latest level, DB.ini naming the server
        // file, and no build entry left in either folder.
        QVERIFY(!rows(root.serverDatabase(), QStringLiteral("select 1 from USUARIOS where LOGIN = 'adm'")).isEmpty());
        QVERIFY(rows(root.serverDatabase(), QStringLiteral("select CODBARRAS from PRODUTO")).size() >= 200);
        data::Database local;
        local.attach({root.localDatabase(), QStringLiteral("sysdba"), {}});
        QCOMPARE(data::SchemaMigrator::currentLevel(local, data::SchemaKind::Local),
                 data::SchemaMigrator::latestLevel(data::SchemaKind::Local));
        QCOMPARE(startup::configuredDatabase(root), root.serverDatabase());
        QVERIFY(!buildingIn(dir.path()) && !buildingIn(root.path()));
    }

    // What an older build left when it was interrupted is moved aside and
    // built again.
    void halfBuiltDatabasesOfAnInterruptedRunAreRebuilt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("state");
        QTest::newRow("server created, not migrated") << "BALCORA.FDB"
                                                      << "created";
        QTest::newRow("server migrated, not filled") << "BALCORA.FDB"
                                                     << "migrated";
        QTest::newRow("server cut short") << "BALCORA.FDB"
                                          << "truncated";
        QTest::newRow("local cut short") << "STANDALONE.FDB"
                                         << "truncated";
    }
    void halfBuiltDatabasesOfAnInterruptedRunAreRebuilt()
    {
        QFETCH(QString, file);
        QFETCH(QString, state);
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        const QString path = dir.filePath(file);
        {
            data::Database db;
            // Created directly under the final name, with no temporary name, the way an older
            // build would leave it.
            db.create({path, QStringLiteral("sysdba"), {}});
            if (state == QLatin1String("migrated"))
                data::SchemaMigrator::migrate(db, data::SchemaKind::Server);
            db.detach();
        }
        if (state == QLatin1String("truncated"))
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));

        const Command run = admin({QStringLiteral("create-shop"), root.path()}, "s3nha\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(rows(root.serverDatabase(), QStringLiteral("select LOGIN from USUARIOS")).size(), 1);
        // The half-built file is kept under exactly one ".incompleto-" name, and a fresh database
        // with a single user replaces it.
        QCOMPARE(QDir(dir.path()).entryList({file + QStringLiteral(".incompleto-*")}).size(), 1);
    }

    // A complete shop is never touched, whatever the other files say.
    void completeShopIsRefused()
    {
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        QVERIFY2(admin({QStringLiteral("create-shop"), root.path()}, "primeira\n").exitCode == 0, "first run");
        // DB.ini and the local database are removed, so only the server database still shows that
        // the shop is complete.
        QVERIFY(QFile::remove(root.dbIni()));
        QVERIFY(QFile::remove(root.localDatabase()));

        const Command run = admin({QStringLiteral("create-shop"), root.path()}, "segunda\n");
        QVERIFY(run.exitCode != 0);
        // The refusal must name the server file. The user's password must still be the first
        // run's, and nothing may be moved aside.
        QVERIFY(run.errors.contains(QStringLiteral("BALCORA.FDB")));
        const auto users = rows(root.serverDatabase(), QStringLiteral("select SENHA from USUARIOS"));
        QCOMPARE(users.size(), 1);
        QVERIFY(platform::verifyPassword(users[0][0].toString(), QStringLiteral("primeira")));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.incompleto-*")}).isEmpty());
    }

    // A password on the command line would be visible to every user of the
    // machine and kept in shell histories.
    void passwordIsNeverTakenFromTheCommandLine()
    {
        const QString folder = m_dir.filePath(QStringLiteral("argv"));
        const Command run =
            admin({QStringLiteral("create-shop"), folder, QStringLiteral("--password"), QStringLiteral("x")});
        QVERIFY(run.exitCode != 0);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/BALCORA.FDB")));
    }

    // The login box takes at most 64 characters; a longer password could
    // never be typed there.
    void passwordsFitTheLoginBox_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("create-shop, 70 characters") << "create-shop" << QString(70, u'a') << false;
        QTest::newRow("create-shop, 65 characters") << "create-shop" << QString(65, u'a') << false;
        QTest::newRow("create-shop, 64 characters") << "create-shop" << QString(64, u'a') << true;
        QTest::newRow("hash-password, 65 characters") << "hash-password" << QString(65, u'b') << false;
        // 64 characters that take 128 bytes in UTF-8 are accepted, so the limit counts characters,
        // not bytes.
        QTest::newRow("hash-password, 64 accented letters") << "hash-password" << QString(64, u'ç') << true;
    }
    void passwordsFitTheLoginBox()
    {
        QFETCH(QString, command);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // The folder is named after the data tag, so each row gets its own.
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QStringList arguments{command};
        if (command == QLatin1String("create-shop"))
            arguments << folder;
        const Command run = admin(arguments, password.toUtf8() + "\n");
        // The rejected or accepted password must never be echoed in the error text.
        QVERIFY(!run.errors.contains(password));
        if (!accepted) {
            QVERIFY(run.exitCode != 0);
            QVERIFY2(run.errors.contains(QStringLiteral("64 caracteres")), qPrintable(run.errors));
            QVERIFY(run.output.isEmpty());
            // A refusal happens before anything is written; not even the folder is created.
            QVERIFY(!QFileInfo::exists(folder));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // hash-password prints the hash on standard output, while create-shop stores it in
        // USUARIOS. When no adm row exists, value() gives an empty string, which fails
        // verifyPassword instead of crashing.
        const QString stored = command == QLatin1String("hash-password")
                                   ? run.output.trimmed()
                                   : rows(platform::InstallRoot(folder).serverDatabase(),
                                          QStringLiteral("select SENHA from USUARIOS where LOGIN = 'adm'"))
                                         .value(0)
                                         .value(0)
                                         .toString();
        QVERIFY(platform::verifyPassword(stored, password));
    }

    void emptyInputGivesNoPassword_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "%1": a new folder
        QTest::newRow("create-shop") << QStringList{QStringLiteral("create-shop"), QStringLiteral("%1")};
        QTest::newRow("hash-password") << QStringList{QStringLiteral("hash-password")};
    }
    void emptyInputGivesNoPassword()
    {
        QFETCH(QStringList, arguments);
        const QString folder = m_dir.filePath(QStringLiteral("no-password-") + arguments.first());
        // "%1" is replaced with a folder unique to the row.
        arguments.replaceInStrings(QStringLiteral("%1"), folder);
        const Command run = admin(arguments, "");
        QVERIFY(run.exitCode != 0);
        // The exact error text, with nothing printed on standard output and no database created.
        QCOMPARE(run.errors, QStringLiteral("Erro: nenhuma senha foi informada.\n"));
        QVERIFY(run.output.isEmpty());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/BALCORA.FDB")));
    }

    // Ctrl-C at the prompt ends the program with the terminal's echo back on.
    void interruptedPromptRestoresEcho()
    {
        const QString folder = m_dir.filePath(QStringLiteral("interrupted"));
        AdminOnTerminal run({QStringLiteral("create-shop"), folder});
        QVERIFY(run.child > 0);
        const QByteArray prompt = QStringLiteral("Senha do usuário adm: ").toUtf8();
        // The prompt must appear, and echo must be off while the password is typed.
        QVERIFY2(run.readUntil(prompt).contains(prompt), "no prompt");
        QVERIFY(!run.echoes());

        // The byte typed for Ctrl-C. With the pseudo-terminal's default settings it makes the
        // kernel send SIGINT to the program.
        QCOMPARE(write(run.terminal, "\x03", 1), 1);
        const int status = run.wait();
        // The program must end by the signal itself, not with an exit code, and must have turned
        // echo back on first.
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGINT);
        QVERIFY(run.echoes());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/BALCORA.FDB")));
    }

    // DB.ini would take "folder:..." for a server's name.
    void folderWithAColonIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("create-shop") << QStringLiteral("create-shop");
        QTest::newRow("create-demo") << QStringLiteral("create-demo");
    }
    void folderWithAColonIsRefused()
    {
        QFETCH(QString, command);
        // For example ".../create-shop:loja", a folder name that holds a colon.
        const QString folder = m_dir.filePath(command + QStringLiteral(":loja"));
        const Command run = admin({command, folder}, "s3nha forte\n");
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.startsWith(QStringLiteral("Erro: O caminho da pasta de instalação ")),
                 qPrintable(run.errors));
        QVERIFY(run.errors.contains(QStringLiteral("\"servidor:caminho\"")));
        // The refusal comes before the folder is created.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A refusal of the data layer is reported in its own words, without the secret.
    void databaseRefusalsAreReported_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("create-server") << QStringLiteral("create-server");
        QTest::newRow("create-local") << QStringLiteral("create-local");
    }
    void databaseRefusalsAreReported()
    {
        QFETCH(QString, command);
        // A database login the connection cannot carry: refused before the engine is asked.
        QTemporaryDir home;
        // 300 bytes, past the 255-byte limit that the error text names.
        const QByteArray password(300, 'p');
        startup_testing::writeFile(platform::InstallRoot(home.path()).configFile(),
                                   "[Database]\nPassword=" + password + "\n");
        const QByteArray previousHome = qgetenv("BALCORA_HOME");
        // BALCORA_HOME makes the command read this folder's balcora.conf. It is set back once the
        // command has run.
        qputenv("BALCORA_HOME", home.path().toUtf8());
        const Command run = admin({command, m_dir.filePath(command + QStringLiteral(".fdb"))});
        qputenv("BALCORA_HOME", previousHome);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.startsWith(QStringLiteral("Erro: A senha do banco de dados tem mais de 255 bytes")),
                 qPrintable(run.errors));
        // The error must neither quote the password nor create the target file.
        QVERIFY(!run.errors.contains(QString::fromLatin1(password)));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(command + QStringLiteral(".fdb"))));
    }

    void existingDatabasesAreNeverOverwritten_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("server database") << QStringLiteral("BALCORA.FDB");
        QTest::newRow("local database") << QStringLiteral("STANDALONE.FDB");
    }
    void existingDatabasesAreNeverOverwritten()
    {
        QFETCH(QString, existing);
        const QString folder = m_dir.filePath(QStringLiteral("existing-") + existing);
        QVERIFY(QDir().mkpath(folder));
        // A file with fixed content under one database name. Both commands must refuse and name
        // it, add no other file, and leave its bytes unchanged.
        startup_testing::writeFile(folder + QLatin1Char('/') + existing, "not to be touched");
        const QList<QStringList> commands = {
            {QStringLiteral("create-shop"), folder},
            {QStringLiteral("create-demo"), folder},
        };
        for (const QStringList& arguments : commands) {
            const Command run = admin(arguments, "x\n");
            QVERIFY(run.exitCode != 0);
            QVERIFY(run.errors.contains(existing));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{existing});
        QCOMPARE(startup_testing::fileBytes(folder + QLatin1Char('/') + existing), QByteArray("not to be touched"));
    }

    void demoShop()
    {
        const platform::InstallRoot root(m_dir.filePath(QStringLiteral("demo")));
        const Command run = admin({QStringLiteral("create-demo"), root.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // The demo keeps the known database password.
        QVERIFY(platform::DbCredentials::read(root).usesBuiltInPassword());

        // Every user the command prints logs in with the password it prints.
        static const QRegularExpression printed(QStringLiteral("^  (\\S+) \\((.+)\\), senha: (\\S+)$"),
                                                QRegularExpression::MultilineOption);
        const auto users =
            rows(root.serverDatabase(), QStringLiteral("select LOGIN, TPUSER, SENHA from USUARIOS order by CODUSER"));
        QStringList groups;
        // Each printed login must match a USUARIOS row whose TPUSER is the printed group and whose
        // hash verifies the printed password.
        for (auto match = printed.globalMatch(run.output); match.hasNext();) {
            const auto m = match.next();
            const auto user = std::find_if(users.cbegin(), users.cend(),
                                           [&](const QVariantList& row) { return row[0] == m.captured(1); });
            QVERIFY2(user != users.cend(), qPrintable(m.captured(1)));
            QCOMPARE((*user)[1].toString(), m.captured(2));
            QVERIFY(platform::verifyPassword((*user)[2].toString(), m.captured(3)));
            groups << m.captured(2);
        }
        // With equal counts and exactly two groups, the demo has exactly two users and every one
        // of them is printed, the administrator first.
        QCOMPARE(groups.size(), users.size());
        QCOMPARE(groups, (QStringList{QStringLiteral("Administrador"), QStringLiteral("Usuário")}));

        // Products sold by weight carry the scale's four-digit codes instead.
        const auto barcodes = rows(root.serverDatabase(),
                                   QStringLiteral("select CODBARRAS from PRODUTO where char_length(CODBARRAS) <> 4"));
        QVERIFY(barcodes.size() >= 200);
        QVERIFY(!rows(root.serverDatabase(),
                      QStringLiteral("select 1 from PRODUTO where CODBARRAS = '1001' and UNIDMED = 'KG'"))
                     .isEmpty());
        QCOMPARE(platform::IniFile(root.configZozIni()).readString(QStringLiteral("BALANCA"), QStringLiteral("TAMCDP")),
                 QStringLiteral("4"));
        for (const QVariantList& row : barcodes)
            QVERIFY2(core::ean13::isValid(row[0].toString()), qPrintable(row[0].toString()));
        const auto units = rows(root.serverDatabase(), QStringLiteral("select SIGLA from UNIDMED"));
        QStringList siglas;
        for (const QVariantList& row : units)
            siglas << row[0].toString();
        for (const char* sigla : {"UN", "KG", "LT", "CX"})
            QVERIFY(siglas.contains(QString::fromLatin1(sigla)));
        // Distinct card types, sorted, must be exactly these two.
        QCOMPARE(rows(root.serverDatabase(), QStringLiteral("select distinct TPCARTAO from OPCARTAO order by 1")),
                 (QList<QVariantList>{{QStringLiteral("Crédito")}, {QStringLiteral("Débito")}}));
        for (const char* table : {"EMPRESA", "GRUPO", "FABRICANTE", "FORNECEDOR", "CLIENTE", "MSGCF"})
            QVERIFY2(
                !rows(root.serverDatabase(), QStringLiteral("select 1 from %1").arg(QLatin1String(table))).isEmpty(),
                table);

        // Two cash registers and two terminal numbers; this terminal works as
        // the first register, bound to the number that names this computer.
        const platform::IniFile configZoz(root.configZozIni());
        // Exactly two registers. This terminal's caption shows the first one.
        QCOMPARE(rows(root.serverDatabase(), QStringLiteral("select NM_CAIXA from CADCAIXAS order by NM_CAIXA")),
                 (QList<QVariantList>{{QStringLiteral("CAIXA 01")}, {QStringLiteral("CAIXA 02")}}));
        QCOMPARE(configZoz.readString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION")), QStringLiteral("CAIXA 01"));
        const auto machines =
            rows(root.serverDatabase(), QStringLiteral("select NRMAQ, NMMAQ from NRMAQ order by NRMAQ"));
        QCOMPARE(machines.size(), 2);
        // This terminal is bound to the first NRMAQ row by number and name. The second row's name
        // is NULL, so the variant is invalid.
        QCOMPARE(configZoz.readString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA")),
                 machines[0][0].toString());
        QCOMPARE(configZoz.readString(QStringLiteral("MAQUINA"), QStringLiteral("NMMAQUINA")),
                 machines[0][1].toString());
        QVERIFY(!machines[1][1].isValid());
        // Yesterday's closing, then today's shift opened with what it left,
        // holding the two demo sales (cash; cash, credit and card) and
        // closed again: no open shift.
        const auto closings =
            rows(root.serverDatabase(),
                 QStringLiteral("select cast(VL_ABERT as varchar(20)), cast(VL_FECH as varchar(20)), "
                                "COD_AFCAIXA from AFCAIXA_ULT where NM_CAIXA = 'CAIXA 01' order by COD_AFCAIXA"));
        QCOMPARE(closings.size(), 2);
        QCOMPARE(closings[0][1].toString(), QStringLiteral("350.00"));
        QCOMPARE(closings[1][0].toString(), QStringLiteral("350.00"));
        // The second shift's sales, grouped by sale and payment type, must be two sales with these
        // payment texts in order.
        QCOMPARE(rows(root.serverDatabase(), QStringLiteral("select TPPGTO from VENDAS where NRAFCAIXA = %1 "
                                                            "group by NRVENDA, TPPGTO order by NRVENDA")
                                                 .arg(closings[1][2].toInt())),
                 (QList<QVariantList>{{QStringLiteral("Dinheiro")}, {QStringLiteral("Dinheiro, À Prazo, Cartão")}}));
        // No row in AFCAIXA_TMP, so no shift is open.
        QVERIFY(rows(root.serverDatabase(), QStringLiteral("select 1 from AFCAIXA_TMP")).isEmpty());

        // The program starts on it as the server machine.
        startup_testing::StartupFixture f;
        // The real connector with the demo's credentials; its local-server callback always answers
        // false.
        startup::FirebirdConnector connector(root, platform::DbCredentials::read(root), [] { return false; });
        startup::StartupContext context{root,        f.context.programVersion,
                                        f.messages,  f.machine,
                                        f.probe,     f.monitor,
                                        f.session,   connector,
                                        f.localSync, f.server,
                                        f.local,     f.context.showLogin,
                                        {}};
        startup_testing::RecordingSplash splash;
        startup_testing::RecordingScreens screens;
        // Start-up must reach Result::Run without any message, in server mode, with VSERV holding
        // the program's version.
        QCOMPARE(StartupSequence(context, splash, screens).run(), StartupSequence::Result::Run);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.session.installationMode(), platform::InstallationMode::Server);
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select VERSAO from VSERV")).toString(),
                 f.context.programVersion);
    }
};

QTEST_MAIN(TstShopCreation)
#include "tst_shop_creation.moc"
