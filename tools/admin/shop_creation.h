#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace data {
class Transaction;
}
namespace platform {
class IniFile;
class InstallRoot;
} // namespace platform

namespace admin {

struct ShopUser {
    QString login;
    QString fullName;
    QString group; // "Administrador" or "Usuário"
    QString password;
};

// What a new install root holds besides its empty databases and
// configuration files.
struct ShopContents {
    std::vector<ShopUser> users;
    // Further rows of the server database, written in one transaction.
    std::function<void(data::Transaction& server)> fillServer;
    // Terminal settings of ConfigZoz.ini beyond the basic ones.
    std::function<void(platform::IniFile& configZoz)> configureTerminal;
};

// Creates the install root of a "Servidor" installation: an empty server
// database and local database (latest schemas), the users (passwords stored
// as hashes), DB.ini naming the server database and the basic ConfigZoz.ini
// values. Refuses a root that already has either database, and a password
// longer than the login box takes. On a failure the databases it created are
// removed again. Throws data::DbError or std::runtime_error.
void createShop(const platform::InstallRoot& root, const ShopContents& contents);

} // namespace admin
