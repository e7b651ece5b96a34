/*
 * Builds a shop install root. createShop checks the users' passwords, picks the database login,
 * and then either fills an existing root folder in place or fills a new folder under a staged name
 * that is committed only after fillRoot succeeds. fillRoot first decides what to reuse, move aside
 * or refuse from an earlier run. It then builds the server database at a staged path, with the
 * users and extra rows in one transaction, creates or keeps the local database, and writes
 * ConfigZoz.ini, DB.ini, balcora.conf and the help texts. The afterCreation hook runs only on the
 * final root path.
 */
#include "shop_creation.h"

#include "password_prompt.h"

#include "startup/database_config_file.h"
#include "data/database.h"
#include "data/database_setup.h"
#include "data/db_error.h"
#include "data/staged_path.h"
#include "data/transaction.h"
#include "platform/db_credentials.h"
#include "platform/help_texts.h"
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

void addUsers(data::Transaction& server, const std::vector<ShopUser>& users)
{
    // All users share one creation timestamp taken before the loop. CODUSER comes from the
    // USUARIOS sequence, and only the hash of each password is stored.
    const QDateTime now = QDateTime::currentDateTime();
    for (const ShopUser& user : users) {
        server.execute(
            QStringLiteral("insert into USUARIOS (CODUSER, NMCOMPLETO, TPUSER, LOGIN, SENHA, DTCAD, HRCAD, STATUS) "
                           "values (next value for USUARIOS, ?, ?, ?, ?, ?, ?, ?)"),
            {user.fullName, user.group, user.login, platform::hashPassword(user.password), now.date(), now.time(),
             QStringLiteral("Ativo")});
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
    writeDefault(configZoz, QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM"),
                 QStringLiteral("Qtd. * Cód. Barras"));
    writeDefault(configZoz, QStringLiteral("FORMVENDAS"), QStringLiteral("MODELOCUPOM"), QStringLiteral("0"));
    const std::pair<const char*, const char*> scale[] = {{"TAMCDB", "13"}, {"PREF", "2"},  {"TAMCDP", "6"},
                                                         {"ZEROFX", "0"},  {"TPCDB", "0"}, {"TAMPESVL", "5"},
                                                         {"CASDEC", "3"},  {"DIGVER", "1"}};
    for (const auto& [key, value] : scale)
        writeDefault(configZoz, QStringLiteral("BALANCA"), QString::fromLatin1(key), QString::fromLatin1(value));
}

[[noreturn]] void refuseExisting(const QString& database)
{
    // Every call comes before moveAside or any build step, so the message's claim that nothing
    // changed holds.
    throw std::runtime_error(QStringLiteral("%1 já existe; nada foi alterado.").arg(database).toStdString());
}

// A server database that opens but has zero USUARIOS rows is treated as unfinished and rebuilt.
bool hasUsers(const data::ConnectionParams& server)
{
    data::Database db;
    db.attach(server);
    data::Transaction tr(db, {.readOnly = true});
    return tr.queryValue(QStringLiteral("select count(*) from USUARIOS")).toInt() > 0;
}

// An earlier run that was interrupted may have left databases in the root:
// what it provably left half-built is moved aside and built again, and a
// complete local database is kept. The server database is placed last, so a
// root holding a complete one is finished. Anything else is refused before
// anything is changed.
void fillRoot(const platform::InstallRoot& root, const QString& finalServerDatabase,
              const platform::DbCredentials& credentials, const ShopContents& contents)
{
    const data::ConnectionParams server{root.serverDatabase(), credentials.user(), credentials.password()};
    const data::ConnectionParams local{root.localDatabase(), credentials.user(), credentials.password()};

    QStringList leftovers;
    if (QFileInfo::exists(server.database)) {
        bool unfinished = data::isInterruptedCreation(server);
        if (!unfinished) {
            try {
                unfinished = !hasUsers(server);
            } catch (const data::DbError&) {
                // A server database that cannot be opened or queried is not provably half-built,
                // so it is refused.
                refuseExisting(server.database);
            }
        }
        if (!unfinished)
            refuseExisting(server.database);
        leftovers << server.database;
    }
    bool keepLocal = false;
    if (QFileInfo::exists(local.database)) {
        if (data::isInterruptedCreation(local)) {
            leftovers << local.database;
        } else {
            try {
                data::Database db;
                db.attach(local);
                // A local database is kept only if it opens and its schema level is above zero. A
                // DbError leaves keepLocal false, which leads to a refusal.
                keepLocal = data::SchemaMigrator::currentLevel(db, data::SchemaKind::Local) > 0;
            } catch (const data::DbError&) {
            }
            if (!keepLocal)
                refuseExisting(local.database);
        }
    }
    // Files are moved aside only after every check has passed, so a refusal leaves the root as it
    // was.
    for (const QString& file : leftovers)
        data::moveAside(file);

    // The server database stays under its staged name until commit, which is the last step.
    data::StagedPath serverStage(server.database);
    data::buildMigratedDatabase({serverStage.path(), server.user, server.password}, data::SchemaKind::Server,
                                [&contents](data::Database& db) {
                                    data::Transaction tr(db);
                                    addUsers(tr, contents.users);
                                    if (contents.fillServer)
                                        contents.fillServer(tr);
                                    tr.commit();
                                });
    // Only a local database created by this call is removed on failure. A kept one stays.
    bool localCreated = false;
    try {
        if (!keepLocal) {
            data::createMigratedDatabase(local, data::SchemaKind::Local);
            localCreated = true;
        }
        platform::IniFile configZoz(root.configZozIni());
        writeBasicTerminalSettings(configZoz);
        if (contents.configureTerminal)
            contents.configureTerminal(configZoz);
        QString error;
        // DB.ini gets finalServerDatabase rather than root.serverDatabase(), because for a new
        // root, root is the staged folder whose name goes away at the rename.
        if (!configZoz.save(&error) || !startup::writeServerDatabaseConfig(root, finalServerDatabase) ||
            !credentials.write(root, &error) || !platform::installHelpTexts(root, &error))
            throw std::runtime_error(QStringLiteral("Não foi possível gravar a configuração em %1. %2")
                                         .arg(root.path(), error)
                                         .toStdString());
        serverStage.commit();
    } catch (...) {
        if (localCreated)
            QFile::remove(local.database);
        throw;
    }
}

} // namespace

platform::DbCredentials createShop(const platform::InstallRoot& root, const ShopContents& contents)
{
    // Passwords are checked before anything is touched, so a password that is too long is refused
    // without creating any folder.
    for (const ShopUser& user : contents.users) {
        if (const QString problem = loginPasswordProblem(user.password); !problem.isEmpty())
            throw std::runtime_error(QStringLiteral("Usuário %1: %2").arg(user.login, problem).toStdString());
    }
    platform::DbCredentials credentials = platform::DbCredentials::read(root);
    // Only a built-in password is replaced. A password already in balcora.conf, such as one
    // written by an interrupted run, is reused.
    if (contents.randomDatabasePassword && credentials.usesBuiltInPassword())
        credentials = credentials.withRandomPassword();
    if (QFileInfo::exists(root.path())) {
        fillRoot(root, root.serverDatabase(), credentials, contents);
        if (contents.afterCreation)
            contents.afterCreation(root);
        return credentials;
    }
    const QString parent = QFileInfo(root.path()).absolutePath();
    if (!QDir().mkpath(parent))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1.").arg(parent).toStdString());
    // A new root appears under its name only once it is complete.
    data::StagedPath staged(root.path());
    if (!QDir().mkdir(staged.path()))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1.").arg(staged.path()).toStdString());
    // fillRoot works inside the staged folder. staged.commit then gives the folder root's name.
    fillRoot(platform::InstallRoot(staged.path()), root.serverDatabase(), credentials, contents);
    staged.commit();
    if (contents.afterCreation)
        contents.afterCreation(root);
    return credentials;
}

} // namespace admin
