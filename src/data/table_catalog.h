#pragma once

#include "connection.h"

#include <QString>

#include <vector>

namespace data {

// When a new row's key is drawn from the table's generator.
enum class KeyDraw { AtPost, AtStart, Never };

// How the shared dataset of one table behaves on one connection.
struct TableDefinition {
    QString table;
    QString designedSql;
    KeyDraw keyDraw = KeyDraw::AtPost;
};

// Every shared dataset of a connection, in the order they are opened.
const std::vector<TableDefinition>& tableDefinitions(Role role);

} // namespace data
