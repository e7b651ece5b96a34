#pragma once

#include "connection.h"

#include <QString>

#include <vector>

namespace data {

// When a new row's key is drawn from the table's generator.
enum class KeyDraw { AtPost, AtStart, Never };

// What every new dataset of one table starts from on one connection: its
// designed query and how its new rows draw their key.
struct TableDefinition {
    QString table;
    QString designedSql;
    KeyDraw keyDraw = KeyDraw::AtPost;
};

// The definition of every table a connection has datasets for.
const std::vector<TableDefinition>& tableDefinitions(Role role);

} // namespace data
