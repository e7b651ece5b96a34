#pragma once

#include "data/role.h"
#include "pos/customer_lookup.h"

#include <functional>

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace pos {

// Which database a sale reads products from and reserves stock in: the
// main database on the server machine, the server's on a client while the
// server is online, the terminal's own while it is offline. The sale in
// progress itself always lives in the terminal's database.
class SaleDatabases {
public:
    SaleDatabases(data::Connection& server, data::Connection& local, const platform::Session& session,
                  std::function<bool()> serverOnline);

    data::Connection& local() { return m_local; }
    data::Connection& connection(data::Role role);

    data::Role productsRole() const;
    data::Connection& products() { return connection(productsRole()); }
    // A client terminal that cannot reach the server.
    bool clientOffline() const;
    bool clientInstall() const;
    // This terminal's machine number (0 when it has none).
    int machine() const;

    // How a typed name finds customers: anywhere in the name on a client
    // terminal reaching the server, by its beginning elsewhere.
    CustomerLookup::NameMatch customerNameMatch() const;
    // Where the receipt message is read: a client terminal's own copy, the
    // main database on the server machine.
    data::Connection& receiptMessageSource();

private:
    data::Connection& m_server;
    data::Connection& m_local;
    const platform::Session& m_session;
    std::function<bool()> m_serverOnline;
};

} // namespace pos
