#pragma once

#include <QString>

#include <functional>

#include <ibase.h>

namespace data {

// Where a database's service manager is and what it calls the database: a
// local path is served by the embedded engine ("service_mgr"); "host:path"
// (or "host/port:path") by the server on that host.
struct ServiceTarget {
    QString serviceManager;
    QString databasePath;
    // The database name a connection uses for another file of the same server.
    QString databaseName(const QString& path) const;
};
ServiceTarget serviceTargetOf(const QString& databaseName);

// One attachment to a Firebird service manager running backups and restores
// with verbose output. A failing service throws DbError with the server's text.
class FirebirdService {
public:
    using OutputLine = std::function<void(const QString& line)>;

    // Throws DbError when the service manager cannot be reached or refuses the login.
    FirebirdService(const QString& serviceManager, const QString& user, const QString& password);
    ~FirebirdService();
    FirebirdService(const FirebirdService&) = delete;
    FirebirdService& operator=(const FirebirdService&) = delete;

    // Backs up, ignoring transactions in limbo, in the non-transportable format.
    void backup(const QString& databasePath, const QString& backupFile, const OutputLine& output);
    // Restores into databasePath, replacing what is there.
    void restore(const QString& backupFile, const QString& databasePath, const OutputLine& output);

private:
    void run(const QByteArray& request, const OutputLine& output);
    void readOutput(const OutputLine& output);
    void waitUntilFinished();

    isc_svc_handle m_handle = 0;
};

} // namespace data
