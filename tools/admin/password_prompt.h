#pragma once

#include <QString>

#include <optional>

namespace admin {

// Asks for a new password on the terminal with echo off, twice; reads one
// line from standard input when it is not a terminal. Nothing when the two
// entries differ or the input ends.
std::optional<QString> promptNewPassword(const QString& prompt);

} // namespace admin
