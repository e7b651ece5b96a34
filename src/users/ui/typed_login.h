#pragma once

#include "users/login_check.h"

#include <optional>

class QLineEdit;

namespace platform {
class MessageService;
}

namespace users {

// What the login and the authorisation screens do with the two boxes before
// they look at the answer: an empty box is named ("Informe o Usuário!",
// "Informe a Senha!") and focused; otherwise the pair is checked, and a
// database failure is shown with its own text. Nothing when the screen
// should stop there.
std::optional<LoginMatch> checkTypedLogin(const LoginCheck& logins, platform::MessageService& messages, QLineEdit* user,
                                          QLineEdit* password);

} // namespace users
