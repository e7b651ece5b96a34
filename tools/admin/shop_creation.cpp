#include "shop_creation.h"

#include "password_prompt.h"

#include "startup/database_config_file.h"
#include "data/database.h"
#include "data/database_setup.h"
#include "data/transaction.h"
#include "platform/db_credentials.h"
#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "platform/password_hash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace admin {

namespace {

void refuseExisting(const QString& database)
{
    if (QFileInfo::exists(database))
        throw std::runtime_error(QStringLiteral("%1 já existe; nada foi alterado.").arg(database).toStdString());
}

void addUsers(data::Transaction& server, const std::vector<ShopUser>& users)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const ShopUser& user : users) {
        server.execute(QStringLiteral("insert into USUARIOS (CODUSER, NMCOMPLETO, TPUSER, LOGIN, SENHA, DTCAD, HRCAD, STATUS) "
                                      "values (next value for USUARIOS, ?, ?, ?, ?, ?, ?, ?)"),
                       {user.fullName, user.group, user.login, platform::hashPassword(user.password), now.date(),
                        now.time(), QStringLiteral("Ativo")});
    }
}

// Keeps what an existing file already says.
void writeDefault(platform::IniFile& ini, const QString& section, const QString& key, const QString& value)
{
    if (!ini.valueExists(section, key))
        ini.writeString(section, key, value);
}

void writeBasicTerminalSettings(platform::IniFile& configZoz)
{
    const QString background = QStringLiteral("12615680");
    writeDefault(configZoz, QStringLiteral("FORMPRINC"), QStringLiteral("COLOR"), background);
    writeDefault(configZoz, QStringLiteral("FORMVENDAS"), QStringLiteral("COLOR"), background);
    writeDefault(configZoz, QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM"), QStringLiteral("Qtd. * Cód. Barras"));
    writeDefault(configZoz, QStringLiteral("FORMVENDAS"), QStringLiteral("MODELOCUPOM"), QStringLiteral("0"));
    const std::pair<const char*, const char*> scale[] = {{"TAMCDB", "13"}, {"PREF", "2"},     {"TAMCDP", "6"},
                                                         {"ZEROFX", "0"},  {"TPCDB", "0"},    {"TAMPESVL", "5"},
                                                         {"CASDEC", "3"},  {"DIGVER", "1"}};
    for (const auto& [key, value] : scale)
        writeDefault(configZoz, QStringLiteral("BALANCA"), QString::fromLatin1(key), QString::fromLatin1(value));
}

} // namespace

void createShop(const platform::InstallRoot& root, const ShopContents& contents)
{
    for (const ShopUser& user : contents.users) {
        if (const QString problem = loginPasswordProblem(user.password); !problem.isEmpty())
            throw std::runtime_error(QStringLiteral("Usuário %1: %2").arg(user.login, problem).toStdString());
    }
    if (!QDir().mkpath(root.path()))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1.").arg(root.path()).toStdString());
    refuseExisting(root.serverDatabase());
    refuseExisting(root.localDatabase());

    const platform::DbCredentials credentials = platform::DbCredentials::read(root);
    const data::ConnectionParams server{root.serverDatabase(), credentials.user(), credentials.password()};
    const data::ConnectionParams local{root.localDatabase(), credentials.user(), credentials.password()};
    QStringList created;
    try {
        data::createMigratedDatabase(server, data::SchemaKind::Server);
        created << server.database;
        data::createMigratedDatabase(local, data::SchemaKind::Local);
        created << local.database;

        data::Database db;
        db.attach(server);
        {
            data::Transaction tr(db);
            addUsers(tr, contents.users);
            if (contents.fillServer)
                contents.fillServer(tr);
            tr.commit();
        }
        db.detach();

        platform::IniFile configZoz(root.configZozIni());
        writeBasicTerminalSettings(configZoz);
        if (contents.configureTerminal)
            contents.configureTerminal(configZoz);
        QString error;
        if (!configZoz.save(&error) || !startup::writeServerDatabaseConfig(root))
            throw std::runtime_error(QStringLiteral("Não foi possível gravar a configuração em %1. %2")
                                         .arg(root.path(), error)
                                         .toStdString());
    } catch (...) {
        for (const QString& file : created)
            QFile::remove(file);
        throw;
    }
}

} // namespace admin
