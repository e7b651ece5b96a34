/*
 * Runs the authorisation dialog. authorise validates the typed pair, and a match of the
 * maintenance account or of an active Administrador opens TFCadCliente from the catalog before the
 * dialog accepts. For an administrator, the session's group and login are swapped to theirs only
 * while that screen opens and are then restored by a scope guard. A wrong pair disables the
 * confirm button for a delay that grows with each failure.
 */
#include "users/ui/tfloginautoriz.h"

#include "users/ui/login_banner.h"
#include "users/login_check.h"
#include "users/ui/login_form.h"
#include "users/ui/typed_login.h"
#include "forms/screen_catalog.h"
#include "users/user_groups.h"
#include "data/db_error.h"
#include "platform/message_service.h"
#include "platform/session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include "users/ui/login_services.h"

namespace users {

using platform::MessageIcon;

namespace {

// Caps the delay at five times the base: with the default 1000 ms, failures 1, 3 and 7 wait 1000,
// 3000 and 5000 ms, and zero is raised to one step.
constexpr int LongestDelayInSteps = 5;

} // namespace

TFLoginAutoriz::TFLoginAutoriz(const LoginServices& services, const forms::ScreenCatalog& screens, QWidget* parent,
                               std::chrono::milliseconds failureDelay)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_services(services),
      m_screens(screens), m_failureDelay(failureDelay)
{
    setObjectName(QStringLiteral("FLoginAutoriz"));
    setWindowTitle(QStringLiteral("Autorizar Operação"));

    auto* banner = new LoginBanner(QStringLiteral("Autorizar Operação"), this);
    banner->setLine(QStringLiteral("Para autorizar esta operação, informe um login do tipo 'Administrador'!"));
    banner->line()->setObjectName(QStringLiteral("lblNota"));
    banner->line()->setWordWrap(true);

    const LoginForm form = buildLoginForm(this, banner, QStringLiteral("Autorizar"), QStringLiteral("btAutorizar"));
    m_user = form.user;
    m_password = form.password;
    m_authoriseButton = form.confirm;

    connect(m_authoriseButton, &QPushButton::clicked, this, &TFLoginAutoriz::authorise);
    connect(form.cancel, &QPushButton::clicked, this, &TFLoginAutoriz::reject);
    m_user->setFocus();
}

std::chrono::milliseconds TFLoginAutoriz::delayAfter(int failures) const
{
    return m_failureDelay * qBound(1, failures, LongestDelayInSteps);
}

void TFLoginAutoriz::authorise()
{
    // No attempt is checked while the hold after a failure lasts.
    if (!m_authoriseButton->isEnabled())
        return;
    const std::optional<LoginMatch> checked =
        checkTypedLogin(m_services.logins, m_services.messages, m_user, m_password);
    if (!checked)
        return;
    const LoginMatch match = *checked;
    // The password is cleared once it has been checked, whatever the answer.
    m_password->clear();

    switch (match.kind) {
    case LoginMatch::Kind::MaintenanceAccount:
        // The maintenance account opens the registry without touching the session.
        m_screens.open({QStringLiteral("TFCadCliente"), this});
        accept();
        return;
    case LoginMatch::Kind::None:
        m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"),
                                 QStringLiteral("Usuário e/ou senha inválido!"));
        holdAfterFailure();
        return;
    case LoginMatch::Kind::User:
        break;
    }
    // Only the Administrador group passes; any other group is refused and the dialog stays open
    // for another try.
    if (match.group != users::Administrator) {
        m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"),
                                 QStringLiteral("Este usuário não possui perfil administrador."));
        return;
    }
    if (match.status == users::Inactive) {
        m_services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Usuário inativo no sistema!"));
        reject();
        return;
    }
    if (match.status != users::Active)
        return;

    platform::Session& session = m_services.session;
    const QString previousLogin = session.login();
    const QString previousGroup = session.userGroup();
    {
        // The guard restores group and login when the block ends, also if opening the screen
        // throws, so the administrator is current only while open runs.
        const auto restore = qScopeGuard([&] {
            session.setUserGroup(previousGroup);
            session.setLogin(previousLogin);
        });
        session.setUserGroup(match.group);
        session.setLogin(match.login);
        m_screens.open({QStringLiteral("TFCadCliente"), this});
    }
    accept();
}

void TFLoginAutoriz::holdAfterFailure()
{
    ++m_failures;
    m_authoriseButton->setEnabled(false);
    // With this dialog as context, the timer's callback is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(delayAfter(m_failures), this, [this] {
        m_authoriseButton->setEnabled(true);
        m_password->setFocus();
    });
}

} // namespace users
