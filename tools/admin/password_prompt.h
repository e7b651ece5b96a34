#pragma once

#include <QString>

namespace admin {

struct NewPassword {
    enum class Outcome {
        Typed,
        NotGiven, // standard input ended before a line
        Mismatch, // the two entries on the terminal differ
    };
    Outcome outcome;
    QString text;
};

// Asks for a new password on the terminal with echo off, twice; reads one
// line from standard input when it is not a terminal. Echo comes back even
// when the program is interrupted while it waits.
NewPassword promptNewPassword(const QString& prompt);

// Why the login box could never take this password; empty when it can.
QString loginPasswordProblem(const QString& password);

} // namespace admin
