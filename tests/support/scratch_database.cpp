/*
 * Makes the test's database file in its temporary folder, either fresh or copied from a template,
 * and attaches db to it.
 */
#include "scratch_database.h"

#include "template_database.h"

#include <QTest>

ScratchDatabase::ScratchDatabase(Schema schema, const QString& name)
{
    QVERIFY2(m_dir.isValid(), "temporary folder");
    m_params.database = m_dir.filePath(name);
    m_params.user = QStringLiteral("sysdba");
    if (schema == Schema::None) {
        data::Database creator;
        creator.create(m_params);
        // Lets go of the file before skipDiskSync attaches to it on its own.
        creator.detach();
        test_support::skipDiskSync(m_params.database);
    } else {
        test_support::copyTemplateDatabase(
            schema == Schema::Server ? data::SchemaKind::Server : data::SchemaKind::Local, m_params.database);
    }
    db.attach(m_params);
}
