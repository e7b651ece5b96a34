/*
 * Checks the user box before the password box, so with both empty only "Informe o Usuário!"
 * appears. A filled pair goes to LoginCheck::check, and a DbError from it is shown and turned into
 * no result.
 */
#include "users/ui/typed_login.h"

#include "data/db_error.h"
#include "platform/message_service.h"

#include <QLineEdit>

namespace users {

using platform::MessageIcon;

std::optional<LoginMatch> checkTypedLogin(const LoginCheck& logins, platform::MessageService& messages, QLineEdit* user,
                                          QLineEdit* password)
{
    if (user->text().isEmpty()) {
        messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o Usuário!"));
        user->setFocus();
        return std::nullopt;
    }
    if (password->text().isEmpty()) {
        messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe a Senha!"));
        password->setFocus();
        return std::nullopt;
    }
    try {
        // A match of kind None is still returned, and judging it is left to the caller.
        return logins.check(user->text(), password->text());
    } catch (const data::DbError& error) {
        messages.show(MessageIcon::Error, QStringLiteral("Erro"), error.text());
        return std::nullopt;
    }
}

} // namespace users
