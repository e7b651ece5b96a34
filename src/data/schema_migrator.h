#pragma once

#include <QString>

namespace data {

class Database;

enum class SchemaKind { Server, Local };

// Brings a database to the latest schema level by applying the numbered
// scripts of its kind in order. The level and kind are recorded in the
// database's own description, so nothing is added to the shop's tables.
class SchemaMigrator {
public:
    static int latestLevel(SchemaKind kind);
    // 0 for a database no script has touched yet. Throws DbError when the
    // database carries the other kind's schema.
    static int currentLevel(Database& db, SchemaKind kind);
    // Applies the scripts above the current level up to targetLevel (the
    // latest when negative). Returns the number of scripts applied.
    static int migrate(Database& db, SchemaKind kind, int targetLevel = -1);
};

} // namespace data
