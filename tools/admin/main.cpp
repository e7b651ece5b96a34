// balcora-admin: shop administration from the command line.
#include "demo_shop.h"
#include "password_prompt.h"
#include "shop_creation.h"

#include "data/database_setup.h"
#include "data/db_error.h"
#include "platform/db_credentials.h"
#include "platform/install_root.h"
#include "platform/password_hash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>

#include <stdexcept>

namespace {

// Each stream is built on first use and kept for the program's life. Results go to standard output
// and messages to standard error, so the hash printed by hash-password can be captured alone.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Exit status 2 marks wrong usage, apart from the 1 used for failures. main returns it for too few
// arguments, an unknown command or a wrong argument count.
int usage()
{
    err() << "Uso:\n"
             "  balcora-admin create-server ARQUIVO   cria uma base de dados do servidor vazia\n"
             "  balcora-admin create-local ARQUIVO    cria uma base de dados local (terminal) vazia\n"
             "  balcora-admin create-shop PASTA       (a senha do adm é pedida no terminal ou lida da entrada)\n"
             "                                        cria uma instalação \"Servidor\" vazia com o usuário adm\n"
             "  balcora-admin create-demo PASTA       cria uma instalação \"Servidor\" com a loja de demonstração\n"
             "  balcora-admin hash-password           pede uma senha e mostra o hash a gravar em balcora.conf\n"
             "  balcora-admin set-db-password PASTA   troca a senha da base de dados gravada em balcora.conf\n";
    err().flush();
    return 2;
}

// The program's own refusals are already Portuguese; the engine's text comes
// after a description of what failed.
int reportDbError(const QString& failure, const data::DbError& e)
{
    // An empty engineCodes list is what tells the program's own refusals apart from engine
    // failures.
    if (e.engineCodes().empty())
        err() << "Erro: " << e.text() << "\n";
    else
        err() << "Erro: " << failure << "\nDetalhe: " << e.text() << "\n";
    return 1;
}

// A root that could not be used as the program's install root.
bool refuseUnusable(const platform::InstallRoot& root)
{
    // An empty reason means the root can be used. A true result tells the caller to stop with
    // status 1.
    const QString reason = root.unusableReason();
    if (!reason.isEmpty())
        err() << "Erro: " << reason << "\n";
    return !reason.isEmpty();
}

bool passwordGiven(const admin::NewPassword& typed)
{
    // Only Typed lets a caller go on. An empty typed line still passes here, so each caller
    // refuses emptiness itself.
    if (typed.outcome == admin::NewPassword::Outcome::NotGiven)
        err() << "Erro: nenhuma senha foi informada.\n";
    else if (typed.outcome == admin::NewPassword::Outcome::Mismatch)
        err() << "Erro: as senhas não conferem.\n";
    return typed.outcome == admin::NewPassword::Outcome::Typed;
}

int createDatabase(const QString& file, data::SchemaKind kind)
{
    // The login comes from the install root named by the environment, not from the folder of the
    // new file. A relative argument is resolved against the current directory.
    const auto credentials = platform::DbCredentials::read(platform::InstallRoot::fromEnvironment());
    data::ConnectionParams params{QFileInfo(file).absoluteFilePath(), credentials.user(), credentials.password()};
    data::createMigratedDatabase(params, kind);
    out() << "Base de dados criada: " << params.database << "\n";
    return 0;
}

// The password is asked for, never taken from the command line (where every
// user of the machine could read it).
int createShop(const QString& folder)
{
    const platform::InstallRoot root(folder);
    if (refuseUnusable(root))
        return 1;
    const admin::NewPassword typed = admin::promptNewPassword(QStringLiteral("Senha do usuário adm: "));
    if (!passwordGiven(typed))
        return 1;
    const QString password = typed.text;
    // An empty line piped in reaches this point as Typed, so emptiness is refused here.
    if (password.isEmpty()) {
        err() << "Erro: a senha do usuário adm não pode ser vazia.\n";
        return 1;
    }

    admin::ShopContents contents;
    contents.users = {
        {QStringLiteral("adm"), QStringLiteral("Administrador"), QStringLiteral("Administrador"), password}};
    // With this flag, createShop replaces a built-in database password with a random one. The
    // returned login is printed once below.
    contents.randomDatabasePassword = true;
    const platform::DbCredentials login = admin::createShop(root, contents);
    out() << "Instalação criada em " << root.path() << "\n"
          << "Senha da base de dados (usuário " << login.user() << "), guardada em " << root.configFile() << ": "
          << login.password() << "\n"
          << "Anote-a: ela não será mostrada de novo. Num servidor Firebird, dê essa senha ao usuário " << login.user()
          << ";\nnos terminais, grave-a em balcora.conf com balcora-admin set-db-password.\n";
    return 0;
}

int createDemo(const QString& folder)
{
    const platform::InstallRoot root(folder);
    if (refuseUnusable(root))
        return 1;
    // The host name binds the demo's cash register to the machine that runs this command.
    const admin::ShopContents contents = admin::demoShopContents(QSysInfo::machineHostName());
    admin::createShop(root, contents);
    out() << "Loja de demonstração criada em " << root.path() << "\n"
          << "Usuários:\n";
    for (const admin::ShopUser& user : contents.users)
        out() << "  " << user.login << " (" << user.group << "), senha: " << user.password << "\n";
    return 0;
}

int hashPassword()
{
    const admin::NewPassword typed = admin::promptNewPassword(QStringLiteral("Senha: "));
    if (!passwordGiven(typed))
        return 1;
    if (typed.text.isEmpty()) {
        err() << "Erro: a senha não pode ser vazia.\n";
        return 1;
    }
    // A password the login box cannot take is refused, because a hash of it could never be matched
    // at login.
    if (const QString problem = admin::loginPasswordProblem(typed.text); !problem.isEmpty()) {
        err() << "Erro: " << problem << "\n";
        return 1;
    }
    out() << platform::hashPassword(typed.text) << "\n";
    return 0;
}

// Only the stored copy changes: the database server's own password is
// changed on the server.
int setDbPassword(const QString& folder)
{
    const platform::InstallRoot root(folder);
    // Only the folder's existence is checked here, not refuseUnusable.
    if (!QFileInfo(root.path()).isDir()) {
        err() << "Erro: a pasta " << root.path() << " não existe.\n";
        return 1;
    }
    const admin::NewPassword typed = admin::promptNewPassword(QStringLiteral("Nova senha da base de dados: "));
    if (!passwordGiven(typed))
        return 1;
    if (typed.text.isEmpty()) {
        err() << "Erro: a senha não pode ser vazia.\n";
        return 1;
    }
    const platform::DbCredentials current = platform::DbCredentials::read(root);
    QString error;
    // The stored user name is kept and only the password is replaced. write reports its reason
    // through error.
    if (!platform::DbCredentials(current.user(), typed.text).write(root, &error)) {
        err() << "Erro: " << error << "\n";
        return 1;
    }
    out() << "Senha da base de dados gravada em " << root.configFile() << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // hash-password is the only command without an argument, so it is matched before the argument
    // count check.
    if (args == QStringList{QStringLiteral("hash-password")})
        return hashPassword();
    if (args.size() < 2)
        return usage();
    const QString& command = args.at(0);
    // The failure text names a database for create-server and create-local and the installation
    // for any other command.
    const bool onDatabase = command == QLatin1String("create-server") || command == QLatin1String("create-local");
    const QString failure = onDatabase ? QStringLiteral("não foi possível criar a base de dados.")
                                       : QStringLiteral("não foi possível criar a instalação.");
    try {
        // Each command needs exactly one argument. For example, "create-shop a b" gives three
        // arguments, matches nothing and falls through to usage, exit 2.
        if (command == QLatin1String("create-server") && args.size() == 2)
            return createDatabase(args[1], data::SchemaKind::Server);
        if (command == QLatin1String("create-local") && args.size() == 2)
            return createDatabase(args[1], data::SchemaKind::Local);
        if (command == QLatin1String("create-shop") && args.size() == 2)
            return createShop(args[1]);
        if (command == QLatin1String("create-demo") && args.size() == 2)
            return createDemo(args[1]);
        if (command == QLatin1String("set-db-password") && args.size() == 2)
            return setDbPassword(args[1]);
    } catch (const data::DbError& e) {
        // DbError is caught before std::exception so that it gets the failure description.
        return reportDbError(failure, e);
    } catch (const std::exception& e) {
        // Messages built with toStdString are UTF-8, so they are decoded as UTF-8.
        err() << "Erro: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return usage();
}
