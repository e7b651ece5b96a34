#pragma once

#include <QStringList>

namespace data {

class Connection;

// Runs a script of statements on a connection (the shared "ExecutaScript"):
// statements split on ";" (quotes, comments and SET TERM respected); a
// "Commit work;" line commits what ran before it. Whatever runs after the
// last commit is committed at the end; on a failure the statements since the
// last commit are rolled back and the error is raised.
void executeScript(Connection& connection, const QStringList& lines);

} // namespace data
