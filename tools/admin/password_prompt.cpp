#include "password_prompt.h"

#include "users/user_groups.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace admin {

namespace {

// One line of standard input without its line end; with echo off while it is typed.
std::optional<QString> readSecretLine(const QString& prompt, bool terminal)
{
    termios saved{};
    if (terminal) {
        std::cerr << prompt.toStdString() << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << std::endl;
    }
    if (!read)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

} // namespace

std::optional<QString> promptNewPassword(const QString& prompt)
{
    const bool terminal = isatty(STDIN_FILENO) != 0;
    const std::optional<QString> first = readSecretLine(prompt, terminal);
    if (!first || !terminal)
        return first;
    const std::optional<QString> second = readSecretLine(QStringLiteral("Confirme a senha: "), terminal);
    if (!second || *second != *first)
        return std::nullopt;
    return first;
}

QString loginPasswordProblem(const QString& password)
{
    if (password.size() <= users::PasswordMaxLength)
        return {};
    return QStringLiteral("a senha tem mais de %1 caracteres, o máximo que a tela de entrada aceita.")
        .arg(users::PasswordMaxLength);
}

} // namespace admin
