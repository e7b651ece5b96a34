#pragma once

#include "connection.h"

#include <QString>

#include <optional>

namespace data {

class DbError;

enum class WriteOperation { Post, Delete };

// The program's own message for a refused write, where it has one.
struct WriteErrorMessage {
    QString caption;
    QString text;
};

// A refused delete of a row that others refer to, or a post refused by one of
// the named unique constraints, on the server's datasets. Anything else
// (and everything on the local database) is shown with the database's text.
std::optional<WriteErrorMessage> writeErrorMessage(const DbError& error, WriteOperation operation, Role role,
                                                   const QString& table);

} // namespace data
