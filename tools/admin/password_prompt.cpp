/*
 * Reads a password from standard input. On a terminal it turns echo off, shows the prompt on
 * standard error and asks twice; from a pipe or file it takes one line without confirmation. While
 * echo is off, an ending signal first puts back the saved terminal mode and the earlier signal
 * actions, then is raised again. It also checks a password against the login box's length limit.
 */
#include "password_prompt.h"

#include "users/user_groups.h"

#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace admin {

namespace {

// These are the signals whose handlers are swapped while echo is off. savedActions keeps one
// earlier action per entry, in the same order.
const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

termios savedTerminal{};
struct sigaction savedActions[std::size(EndingSignals)];

// Puts the terminal back as it was, then lets the signal end the program as
// it would have.
void restoreAndRaise(int signal)
{
    // Only tcsetattr, sigaction and raise are called, all usable inside a signal handler. raise
    // then runs under the restored action, which is normally the default that ends the process.
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i)
        sigaction(EndingSignals[i], &savedActions[i], nullptr);
    raise(signal);
}

// Echo off on the terminal for its lifetime.
class EchoOff {
public:
    EchoOff()
    {
        tcgetattr(STDIN_FILENO, &savedTerminal);
        struct sigaction action {};
        action.sa_handler = restoreAndRaise;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(EndingSignals); ++i)
            sigaction(EndingSignals[i], &action, &savedActions[i]);
        termios silent = savedTerminal;
        // Only ECHO is cleared, so line input works as before. TCSAFLUSH also discards input that
        // was typed before the prompt and not yet read.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    ~EchoOff()
    {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        for (std::size_t i = 0; i < std::size(EndingSignals); ++i)
            sigaction(EndingSignals[i], &savedActions[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
};

// One line of standard input without its line end; with echo off while it is typed.
std::optional<QString> readSecretLine(const QString& prompt, bool terminal)
{
    std::string line;
    bool read = false;
    {
        std::optional<EchoOff> echoOff;
        if (terminal) {
            echoOff.emplace();
            std::cerr << prompt.toStdString() << std::flush;
        }
        read = static_cast<bool>(std::getline(std::cin, line));
    }
    // Enter was not echoed, so a newline is written once echo is back to end the prompt line.
    if (terminal)
        std::cerr << std::endl;
    if (!read)
        return std::nullopt;
    // A trailing carriage return from CRLF input is dropped. An empty line still comes back as an
    // empty, present string.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

} // namespace

NewPassword promptNewPassword(const QString& prompt)
{
    const bool terminal = isatty(STDIN_FILENO) != 0;
    const std::optional<QString> first = readSecretLine(prompt, terminal);
    if (!first)
        return {NewPassword::Outcome::NotGiven, {}};
    // Piped input has no one to type a confirmation, so the first line is taken as is.
    if (!terminal)
        return {NewPassword::Outcome::Typed, *first};
    const std::optional<QString> second = readSecretLine(QStringLiteral("Confirme a senha: "), terminal);
    if (!second)
        return {NewPassword::Outcome::NotGiven, {}};
    if (*second != *first)
        return {NewPassword::Outcome::Mismatch, {}};
    return {NewPassword::Outcome::Typed, *first};
}

QString loginPasswordProblem(const QString& password)
{
    // QString::size counts UTF-16 code units. A password exactly PasswordMaxLength long is
    // accepted.
    if (password.size() <= users::PasswordMaxLength)
        return {};
    return QStringLiteral("a senha tem mais de %1 caracteres, o máximo que a tela de entrada aceita.")
        .arg(users::PasswordMaxLength);
}

} // namespace admin
