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

} // namespace admin
