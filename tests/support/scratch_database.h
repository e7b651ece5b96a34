#pragma once

#include "data/database.h"
#include "data/database_setup.h"
#include "data/transaction.h"

#include <QTemporaryDir>
#include <QTest>

// A database file of its own for one test, removed afterwards, opened through
// the embedded engine. A migrated one starts as a copy of the build's
// template database of its kind.
class ScratchDatabase {
public:
    enum class Schema { None, Server, Local };

    explicit ScratchDatabase(Schema schema = Schema::None, const QString& name = QStringLiteral("test.fdb"));

    const data::ConnectionParams& params() const { return m_params; }
    QString folder() const { return m_dir.path(); }

    data::Database db;

private:
    QTemporaryDir m_dir;
    data::ConnectionParams m_params;
};
