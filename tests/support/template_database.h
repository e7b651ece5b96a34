#pragma once

#include "data/schema_migrator.h"

#include <QString>

namespace test_support {

// A migrated database of this kind, made once per build and schema and
// copied by tests instead of migrating a database of their own. Never attach
// to it: the embedded engine must not hold the file while it is copied.
QString templateDatabase(data::SchemaKind kind);

// Lets the engine write the database's pages without waiting for the disk:
// a scratch file need not survive a power cut, and tests run much faster.
void skipDiskSync(const QString& file);

// Copies the template to target (which must not exist yet), writable.
void copyTemplateDatabase(data::SchemaKind kind, const QString& target);

} // namespace test_support
