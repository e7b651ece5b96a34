#pragma once

#include <QString>

#include <optional>

namespace admin {

// Asks for a new password on the terminal with echo off, twice; reads one
// line from standard input when it is not a terminal. Nothing when the two
// entries differ or the input ends.
std::optional<QString> promptNewPassword(const QString& prompt);

// Why the login box could never take this password; empty when it can.
QString loginPasswordProblem(const QString& password);

} // namespace admin
