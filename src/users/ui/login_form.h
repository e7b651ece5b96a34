#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace users {

// The controls of the login and the authorisation screens.
struct LoginForm {
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr; // shown as "*"
    QPushButton* confirm = nullptr;
    QPushButton* cancel = nullptr;
};

// Lays out on dialog the banner, the "Usuário:" and "Senha:" boxes and the
// confirm and "Cancelar" buttons, with Enter moving to the next control.
LoginForm buildLoginForm(QDialog* dialog, QWidget* banner, const QString& confirmText, const QString& confirmName);

} // namespace users
