/*
 * Chooses a sale's connections from the session's installation mode and the server-online
 * callback, answering each question again on every call.
 */
#include "pos/sale_databases.h"

#include "data/connection.h"
#include "platform/session.h"

namespace pos {

SaleDatabases::SaleDatabases(data::Connection& server, data::Connection& local, const platform::Session& session,
                             std::function<bool()> serverOnline)
    : m_server(server), m_local(local), m_session(session), m_serverOnline(std::move(serverOnline))
{
}

data::Connection& SaleDatabases::connection(data::Role role) { return role == data::Role::Server ? m_server : m_local; }

bool SaleDatabases::clientInstall() const { return m_session.installationMode() == platform::InstallationMode::Client; }

// An empty callback counts as offline, the same as one that returns false; a non-client
// installation is never offline here.
bool SaleDatabases::clientOffline() const
{
    // Anything but a word of "online" from the monitor counts as offline.
    return clientInstall() && !(m_serverOnline && m_serverOnline());
}

data::Role SaleDatabases::productsRole() const { return clientOffline() ? data::Role::Local : data::Role::Server; }

int SaleDatabases::machine() const { return m_session.machineNumber().toInt(); }

CustomerLookup::NameMatch SaleDatabases::customerNameMatch() const
{
    // Contains only on a client installation that currently reaches the server.
    return clientInstall() && !clientOffline() ? CustomerLookup::NameMatch::Contains
                                               : CustomerLookup::NameMatch::StartsWith;
}

// Client installations read their local copy; every other mode reads the server connection.
data::Connection& SaleDatabases::receiptMessageSource() { return clientInstall() ? m_local : m_server; }

} // namespace pos
