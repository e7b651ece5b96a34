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

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using startup::StartupSequence;

namespace {

struct Command {
    int exitCode = -1;
    QString output;
    QString errors;
};

Command admin(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(BALCORA_ADMIN_PROGRAM), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Rows of a query on a database file nothing else has open.
QList<QVariantList> rows(const QString& file, const QString& sql)
{
    data::Database db;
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
        QList<QByteArray> bytes{QByteArrayLiteral(BALCORA_ADMIN_PROGRAM)};
        for (const QString& argument : arguments)
            bytes << argument.toLocal8Bit();
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~AdminOnTerminal()
    {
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
        while (!seen.contains(text) && poll(&ready, 1, 60000) > 0) {
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0)
                break;
            seen.append(buffer, n);
        }
        return seen;
    }
    bool echoes() const
    {
        termios settings{};
        return tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }
    // The wait status once the program ended.
    int wait()
    {
        int status = 0;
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
        const Command run = admin({QStringLiteral("create-shop"), root.path()}, "s3nha forte\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(!run.output.contains(QStringLiteral("s3nha")));

        QCOMPARE(startup_testing::fileBytes(root.dbIni()),
                 "[DATABASE]\r\nDATABASE=" + root.serverDatabase().toUtf8() + "\r\nTPINST=0\r\n");
        const auto users = rows(root.serverDatabase(), QStringLiteral("select LOGIN, TPUSER, NMCOMPLETO, STATUS, SENHA from USUARIOS"));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0][0].toString(), QStringLiteral("adm"));
        QCOMPARE(users[0][1].toString(), QStringLiteral("Administrador"));
        QCOMPARE(users[0][2].toString(), QStringLiteral("Administrador"));
        QCOMPARE(users[0][3].toString(), QStringLiteral("Ativo"));
        const QString stored = users[0][4].toString();
        QVERIFY(!stored.contains(QStringLiteral("s3nha")));
        QVERIFY(platform::verifyPassword(stored, QStringLiteral("s3nha forte")));
        QVERIFY(rows(root.serverDatabase(), QStringLiteral("select 1 from PRODUTO")).isEmpty());

        data::Database local;
        local.attach({root.localDatabase(), QStringLiteral("sysdba"), {}});
        QCOMPARE(data::SchemaMigrator::currentLevel(local, data::SchemaKind::Local),
                 data::SchemaMigrator::latestLevel(data::SchemaKind::Local));
        const platform::IniFile configZoz(root.configZozIni());
        QCOMPARE(configZoz.readString(QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM")),
                 QStringLiteral("Qtd. * Cód. Barras"));
    }

    // A password on the command line would be visible to every user of the
    // machine and kept in shell histories.
    void passwordIsNeverTakenFromTheCommandLine()
    {
        const QString folder = m_dir.filePath(QStringLiteral("argv"));
        const Command run = admin({QStringLiteral("create-shop"), folder, QStringLiteral("--password"), QStringLiteral("x")});
        QVERIFY(run.exitCode != 0);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/BALCORA.FDB")));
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
        arguments.replaceInStrings(QStringLiteral("%1"), folder);
        const Command run = admin(arguments, "");
        QVERIFY(run.exitCode != 0);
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
        QVERIFY2(run.readUntil(prompt).contains(prompt), "no prompt");
        QVERIFY(!run.echoes());

        QCOMPARE(write(run.terminal, "\x03", 1), 1);
        const int status = run.wait();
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
        const QString folder = m_dir.filePath(command + QStringLiteral(":loja"));
        const Command run = admin({command, folder}, "s3nha forte\n");
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.startsWith(QStringLiteral("Erro: O caminho da pasta de instalação ")), qPrintable(run.errors));
        QVERIFY(run.errors.contains(QStringLiteral("\"servidor:caminho\"")));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The engine's own text follows the description of what failed.
    void databaseFailuresShowTheEnginesReason_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("create-server") << QStringLiteral("create-server");
        QTest::newRow("create-local") << QStringLiteral("create-local");
    }
    void databaseFailuresShowTheEnginesReason()
    {
        QFETCH(QString, command);
        const Command run = admin({command, m_dir.filePath(QStringLiteral("missing/BALCORA.FDB"))});
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.startsWith(QStringLiteral("Erro: não foi possível criar a base de dados.\nDetalhe: ")),
                 qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("No such file or directory")), qPrintable(run.errors));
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

        // Every user the command prints logs in with the password it prints.
        static const QRegularExpression printed(QStringLiteral("^  (\\S+) \\((.+)\\), senha: (\\S+)$"),
                                                QRegularExpression::MultilineOption);
        const auto users = rows(root.serverDatabase(), QStringLiteral("select LOGIN, TPUSER, SENHA from USUARIOS order by CODUSER"));
        QStringList groups;
        for (auto match = printed.globalMatch(run.output); match.hasNext();) {
            const auto m = match.next();
            const auto user = std::find_if(users.cbegin(), users.cend(), [&](const QVariantList& row) { return row[0] == m.captured(1); });
            QVERIFY2(user != users.cend(), qPrintable(m.captured(1)));
            QCOMPARE((*user)[1].toString(), m.captured(2));
            QVERIFY(platform::verifyPassword((*user)[2].toString(), m.captured(3)));
            groups << m.captured(2);
        }
        QCOMPARE(groups.size(), users.size());
        QCOMPARE(groups, (QStringList{QStringLiteral("Administrador"), QStringLiteral("Usuário")}));

        const auto barcodes = rows(root.serverDatabase(), QStringLiteral("select CODBARRAS from PRODUTO"));
        QVERIFY(barcodes.size() >= 200);
        for (const QVariantList& row : barcodes)
            QVERIFY2(core::ean13::isValid(row[0].toString()), qPrintable(row[0].toString()));
        const auto units = rows(root.serverDatabase(), QStringLiteral("select SIGLA from UNIDMED"));
        QStringList siglas;
        for (const QVariantList& row : units)
            siglas << row[0].toString();
        for (const char* sigla : {"UN", "KG", "LT", "CX"})
            QVERIFY(siglas.contains(QString::fromLatin1(sigla)));
        QCOMPARE(rows(root.serverDatabase(), QStringLiteral("select distinct TPCARTAO from OPCARTAO order by 1")),
                 (QList<QVariantList>{{QStringLiteral("Crédito")}, {QStringLiteral("Débito")}}));
        for (const char* table : {"EMPRESA", "GRUPO", "FABRICANTE", "FORNECEDOR", "CLIENTE", "MSGCF"})
            QVERIFY2(!rows(root.serverDatabase(), QStringLiteral("select 1 from %1").arg(QLatin1String(table))).isEmpty(), table);

        // This terminal is bound to the shop's cash register and machine number.
        const platform::IniFile configZoz(root.configZozIni());
        const auto registers = rows(root.serverDatabase(), QStringLiteral("select NM_CAIXA from CADCAIXAS"));
        QCOMPARE(registers.size(), 1);
        QCOMPARE(configZoz.readString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION")), registers[0][0].toString());
        const auto machines = rows(root.serverDatabase(), QStringLiteral("select NRMAQ from NRMAQ"));
        QCOMPARE(machines.size(), 1);
        QCOMPARE(configZoz.readString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA")), machines[0][0].toString());

        // The program starts on it as the server machine.
        startup_testing::StartupFixture f;
        startup::FirebirdConnector connector(root, platform::DbCredentials::read(root), [] { return false; });
        startup::StartupContext context{root,      f.context.programVersion, f.messages, f.machine, f.probe, f.monitor,
                                    f.session, connector,                f.localSync, f.server, f.local, f.context.showLogin,
                                    {}};
        startup_testing::RecordingSplash splash;
        startup_testing::RecordingScreens screens;
        QCOMPARE(StartupSequence(context, splash, screens).run(), StartupSequence::Result::Run);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.session.installationMode(), platform::InstallationMode::Server);
        QCOMPARE(f.server.connection().queryValue(QStringLiteral("select VERSAO from VSERV")).toString(),
                 f.context.programVersion);
    }
};

QTEST_MAIN(TstShopCreation)
#include "tst_shop_creation.moc"
