/*
 * Gives each test its own database file in a temporary folder, either bare or migrated to the
 * server or local schema. It then keeps an attachment to that file open in db.
 */
#pragma once

#include "data/database.h"
#include "data/database_setup.h"
#include "data/transaction.h"

#include <QTemporaryDir>
#include <QTest>

// A database file of its own for one test, removed afterwards. Opened through
// the embedded engine.
class ScratchDatabase {
public:
    enum class Schema { None, Server, Local };

    explicit ScratchDatabase(Schema schema = Schema::None, const QString& name = QStringLiteral("test.fdb"))
    {
        QVERIFY2(m_dir.isValid(), "temporary folder");
        m_params.database = m_dir.filePath(name);
        m_params.user = QStringLiteral("sysdba");
        // A bare database is created, and its creating connection is detached, so that db below
        // opens its own attachment.
        if (schema == Schema::None) {
            data::Database creator;
            creator.create(m_params);
            creator.detach();
        } else {
            data::createMigratedDatabase(m_params, schema == Schema::Server ? data::SchemaKind::Server
                                                                               : data::SchemaKind::Local);
        }
        db.attach(m_params);
    }

    // Other connections, such as a second data module, attach with these same parameters.
    const data::ConnectionParams& params() const { return m_params; }
    QString folder() const { return m_dir.path(); }

    data::Database db;

private:
    QTemporaryDir m_dir;
    data::ConnectionParams m_params;
};
