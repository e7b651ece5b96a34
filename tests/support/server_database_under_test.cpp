/*
 * Chooses between the test server and an embedded scratch file according to the environment. When
 * there is a server, it copies the server template into the server's folder and removes that copy
 * on destruction.
 */
#include "support/server_database_under_test.h"

#include "support/template_database.h"

#include <QDir>
#include <QFile>
#include <QUuid>

ServerDatabaseUnderTest::ServerDatabaseUnderTest(const QString& name)
{
    const QString serverDir = qEnvironmentVariable("BALCORA_TEST_SERVER_DIR");
    const QString password = qEnvironmentVariable("BALCORA_TEST_DB_PASSWORD");
    if (serverDir.isEmpty() || password.isEmpty()) {
        m_embedded.emplace(ScratchDatabase::Schema::Server, name);
        m_params = m_embedded->params();
        return;
    }
    // A fresh UUID prefix keeps each test's file apart from other files in the same server folder.
    m_serverFile =
        QDir(serverDir).absoluteFilePath(QStringLiteral("%1-%2").arg(QUuid::createUuid().toString(QUuid::Id128), name));
    test_support::copyTemplateDatabase(data::SchemaKind::Server, m_serverFile);
    // The server runs as its own user.
    QFile::setPermissions(m_serverFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    const int port = qEnvironmentVariableIntValue("BALCORA_TEST_SERVER_PORT");
    // Unset, zero or negative means the default port.
    m_port = quint16(port > 0 ? port : 3050);
    m_params = {throughPort(m_port), QStringLiteral("SYSDBA"), password};
}

QString ServerDatabaseUnderTest::throughPort(quint16 port) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(m_serverFile);
}

ServerDatabaseUnderTest::~ServerDatabaseUnderTest()
{
    // This is empty in the embedded case, whose file goes away with its temporary folder.
    if (!m_serverFile.isEmpty())
        QFile::remove(m_serverFile);
}

void ServerDatabaseUnderTest::release()
{
    if (m_embedded)
        m_embedded->db.detach();
}
