/*
 * Runs the login dialog. Each show started by the program resets the boxes, and enter validates
 * the typed pair through checkTypedLogin. Every ending goes through finish, which records an
 * Outcome and closes the dialog. Only an active matching user writes the session's group and
 * login, and a wrong pair counts against loginAttempts, whose exhaustion ends the program.
 */
#include "users/ui/tflogin.h"

#include "users/login_attempts.h"
#include "users/ui/login_banner.h"
#include "users/login_check.h"
#include "users/ui/login_form.h"
#include "users/ui/typed_login.h"
#include "users/user_groups.h"
#include "data/db_error.h"
#include "platform/message_service.h"
#include "platform/session.h"
#include "platform/settings_store.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>

#include "users/ui/login_services.h"

namespace users {

using platform::MessageIcon;

namespace {

// The login a maintenance machine is prepared for.
const QString MaintenanceMachineLogin = QStringLiteral("adm");

} // namespace

// The flags ask to keep the dialog above other windows, and setModal blocks input to the program's
// other windows while it is open.
TFLogin::TFLogin(const LoginServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_services(services)
{
    setObjectName(QStringLiteral("FLogin"));
    setModal(true);

    auto* banner = new LoginBanner(QStringLiteral("Automação Comercial"), this);
    m_header = banner->line();

    const LoginForm form = buildLoginForm(this, banner, QStringLiteral("Entrar"), QStringLiteral("btEntrar"));
    m_user = form.user;
    m_password = form.password;
    m_enterButton = form.confirm;
    m_cancelButton = form.cancel;

    connect(m_enterButton, &QPushButton::clicked, this, &TFLogin::enter);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFLogin::reject);
}

QString TFLogin::headerText(const QDate& today)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // The result is a long Brazilian Portuguese date: weekday, day without leading zero, "de",
    // month name, "de", four-digit year, then a period.
    return brazil.toString(today, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")) + QLatin1Char('.');
}

void TFLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring the window, and keeps
    // what was typed; only a show by the program resets the boxes.
    if (event->spontaneous())
        return;
    setWindowTitle(QStringLiteral("Balcora ") + QStringLiteral(BALCORA_VERSION));
    m_header->setText(headerText(QDate::currentDate()));
    m_password->clear();
    // On a machine marked for maintenance, the login is filled in and the cursor starts in the
    // password box.
    if (m_services.settings.contains(platform::settings::MaintenanceMachine)) {
        m_user->setText(MaintenanceMachineLogin);
        m_password->setFocus();
    } else {
        m_user->clear();
        m_user->setFocus();
    }
}

void TFLogin::enter()
{
    const std::optional<LoginMatch> checked =
        checkTypedLogin(m_services.logins, m_services.messages, m_user, m_password);
    if (!checked)
        return;
    const LoginMatch& match = *checked;

    if (match.kind == LoginMatch::Kind::None) {
        m_services.messages.show(MessageIcon::Error, QStringLiteral("Erro"),
                                 QStringLiteral("Usuário e/ou senha inválido!"));
        // fail() reports whether this failure used up the attempts, and then the program ends
        // instead of offering another try.
        if (m_services.loginAttempts.fail()) {
            m_services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                     QStringLiteral("Por medida de segurança, o Sistema será finalizado!"));
            finish(Outcome::ProgramEnds);
            return;
        }
        m_password->clear();
        m_password->setFocus();
        return;
    }
    if (match.status == users::Inactive) {
        m_services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Usuário inativo no sistema!"));
        finish(Outcome::Cancelled);
        return;
    }
    // A status other than Active or Inactive leaves the dialog open with no message.
    if (match.status != users::Active)
        return;
    m_services.session.setUserGroup(match.group);
    m_services.session.setLogin(match.login);
    finish(Outcome::LoggedIn);
}

void TFLogin::reject() { finish(Outcome::Cancelled); }

void TFLogin::finish(Outcome outcome)
{
    m_outcome = outcome;
    m_password->clear();
    // Only LoggedIn maps to Accepted, while Cancelled and ProgramEnds both reject, so callers read
    // outcome() to tell them apart.
    QDialog::done(outcome == Outcome::LoggedIn ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace users
