/*
 * Lays out the user and password boxes and two buttons under a banner on a given dialog and hands
 * back the controls, so the login and authorisation screens share one layout. The confirm button's
 * text and name come from the caller.
 */
#include "users/ui/login_form.h"

#include "users/user_groups.h"
#include "platform/ui/enter_navigation.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace users {

namespace {

QLineEdit* loginEdit(const QString& name, int maxLength)
{
    // Created without a parent; the dialog takes it once the layout holding it is installed.
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(200);
    return edit;
}

QPushButton* button(const QString& text, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

} // namespace

LoginForm buildLoginForm(QDialog* dialog, QWidget* banner, const QString& confirmText, const QString& confirmName)
{
    LoginForm f;
    // Both limits come from users/user_groups.h, so typing stops at what USUARIOS stores.
    f.user = loginEdit(QStringLiteral("edUsuario"), users::LoginMaxLength);
    f.password = loginEdit(QStringLiteral("edSenha"), users::PasswordMaxLength);
    f.password->setEchoMode(QLineEdit::Password);
    f.password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    auto* form = new QFormLayout;
    form->setContentsMargins(24, 18, 24, 8);
    form->setVerticalSpacing(10);
    form->setHorizontalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Usuário:"), f.user);
    form->addRow(QStringLiteral("Senha:"), f.password);

    f.confirm = button(confirmText, confirmName);
    f.cancel = button(QStringLiteral("Cancelar"), QStringLiteral("btCancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 8, 24, 18);
    buttons->addStretch();
    buttons->addWidget(f.confirm);
    buttons->addWidget(f.cancel);

    // Installed on dialog with zero margins, so the banner reaches the edges while the form and
    // the buttons keep their own 24-pixel sides.
    auto* root = new QVBoxLayout(dialog);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner);
    root->addLayout(form);
    root->addLayout(buttons);
    // With SetFixedSize the dialog takes the layout's size and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Installed last, when every box and button already belongs to dialog.
    platform::EnterNavigation::install(dialog);
    return f;
}

} // namespace users
