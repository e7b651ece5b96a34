#pragma once

#include "role.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

#include <ibase.h>

namespace data {

class StatementCache;

// What is needed to reach a database: a local path (embedded engine) or
// "host:path" / "host/port:path" (through a server).
struct ConnectionParams {
    QString database;
    QString user;
    QString password;
};

// Called after every attempt to attach or create, failed ones too. The
// client library installs its own SIGINT and SIGTERM handlers at the first
// attempt; a program that handles those signals itself installs its handlers
// again from here.
void setAttachObserver(void (*observer)());

// One attachment to a Firebird database.
class Database {
public:
    // A database opened for one of the program's connections knows its role,
    // so fault injection and step counting can tell the two apart.
    explicit Database(std::optional<Role> role = std::nullopt);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new database: dialect 3, page size 8192, UTF8 by default.
    // Fails when the file exists.
    void create(const ConnectionParams& params);
    void attach(const ConnectionParams& params);
    void detach();
    // Deletes the attached database (local or on a server) and detaches.
    void drop();

    bool isAttached() const { return m_handle != 0; }
    // Counts the attachments made (from any thread).
    quint64 attachments() const { return m_attachments; }
    // Closes the network link of attachment number `attachment` through a
    // server, from any thread: a call blocked on it (or the next one) fails
    // at once with a lost connection. Does nothing when that attachment is
    // no longer the current one.
    void abortLink(quint64 attachment) noexcept;
    std::optional<Role> role() const { return m_role; }
    const QString& databaseName() const { return m_name; }
    isc_db_handle* handle() { return &m_handle; }
    // The statements this attachment keeps prepared (see KeptStatements).
    StatementCache& statements() { return *m_statements; }

private:
    void published();

    isc_db_handle m_handle = 0;
    // m_handle as another thread may read it for abortLink().
    std::atomic<isc_db_handle> m_linkHandle{0};
    std::atomic<quint64> m_attachments{0};
    QString m_name;
    std::optional<Role> m_role;
    std::unique_ptr<StatementCache> m_statements;
};

} // namespace data
