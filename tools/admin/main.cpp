// balcora-admin: shop administration from the command line.
#include "data/database_setup.h"
#include "data/db_error.h"
#include "platform/db_credentials.h"
#include "platform/install_root.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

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

int usage()
{
    err() << "Uso:\n"
             "  balcora-admin create-server ARQUIVO   cria uma base de dados do servidor vazia\n"
             "  balcora-admin create-local ARQUIVO    cria uma base de dados local (terminal) vazia\n";
    err().flush();
    return 2;
}

int createDatabase(const QString& file, data::SchemaKind kind)
{
    const auto credentials = platform::DbCredentials::read(platform::InstallRoot::fromEnvironment());
    data::ConnectionParams params{QFileInfo(file).absoluteFilePath(), credentials.user(), credentials.password()};
    data::createMigratedDatabase(params, kind);
    out() << "Base de dados criada: " << params.database << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2)
        return usage();
    try {
        if (args[0] == QLatin1String("create-server"))
            return createDatabase(args[1], data::SchemaKind::Server);
        if (args[0] == QLatin1String("create-local"))
            return createDatabase(args[1], data::SchemaKind::Local);
    } catch (const data::DbError& e) {
        err() << "Erro: " << e.text() << "\n";
        return 1;
    }
    return usage();
}
