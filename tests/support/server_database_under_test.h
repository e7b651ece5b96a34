#pragma once

#include "data/database.h"
#include "support/scratch_database.h"

#include <optional>

// A migrated server database of its own for one test: on the test run's
// Firebird server on 127.0.0.1 when there is one (BALCORA_TEST_SERVER_DIR
// and BALCORA_TEST_DB_PASSWORD set, port BALCORA_TEST_SERVER_PORT or 3050),
// reached through the network as a terminal reaches it; otherwise a file
// opened through the embedded engine. Removed afterwards.
class ServerDatabaseUnderTest {
public:
    explicit ServerDatabaseUnderTest(const QString& name = QStringLiteral("server.fdb"));
    ~ServerDatabaseUnderTest();
    ServerDatabaseUnderTest(const ServerDatabaseUnderTest&) = delete;
    ServerDatabaseUnderTest& operator=(const ServerDatabaseUnderTest&) = delete;

    const data::ConnectionParams& params() const { return m_params; }
    bool onServer() const { return !m_embedded; }
    // On the server: its port, and the database named through another port
    // of this machine (a relay in front of the server).
    quint16 serverPort() const { return m_port; }
    QString throughPort(quint16 port) const;
    // Lets another process have the file (the embedded engine holds it).
    void release();

private:
    std::optional<ScratchDatabase> m_embedded;
    QString m_serverFile;
    quint16 m_port = 0;
    data::ConnectionParams m_params;
};
