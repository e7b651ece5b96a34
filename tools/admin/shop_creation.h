#pragma once

#include "platform/db_credentials.h"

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
    // A new random database password for a root whose balcora.conf has none
    // of its own (a new shop); otherwise the stored or built-in one (the demo).
    bool randomDatabasePassword = false;
    // Work done through the program's operations once the root is complete.
    std::function<void(const platform::InstallRoot& root)> afterCreation;
};

// Creates the install root of a "Servidor" installation: an empty server
// database and local database (latest schemas), the users (passwords stored
// as hashes), DB.ini naming the server database and the basic ConfigZoz.ini
// values, and balcora.conf with the database login (mode 0600). A new root
// and every database are built under temporary names and moved into place
// when complete, so running it again after an interruption finishes the
// work: what an interrupted run provably left half-built is moved aside and
// built again. Refuses a root that already has a complete server database,
// a database file it cannot prove half-built, and a password longer than the
// login box takes. On a failure what it
// created is removed again. Throws data::DbError or std::runtime_error.
// Returns the database login written to balcora.conf.
platform::DbCredentials createShop(const platform::InstallRoot& root, const ShopContents& contents);

} // namespace admin
