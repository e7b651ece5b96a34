#pragma once

#include "users/ui/login_services.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace users {

// The login screen, at start-up and on a user switch. A successful login
// makes the user the session's current user (the main window follows the
// session); everything else leaves the session as it was.
class TFLogin final : public QDialog {
    Q_OBJECT
public:
    enum class Outcome {
        LoggedIn,
        // "Cancelar", the window closed, or an inactive user: at start-up the
        // program ends, during a switch the previous user stays.
        Cancelled,
        // The third failed login of the process: the program ends.
        ProgramEnds,
    };

    explicit TFLogin(const LoginServices& services, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }

    // The header: today's date in the long date format and ".".
    static QString headerText(const QDate& today);

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enter();
    void finish(Outcome outcome);

    LoginServices m_services;
    Outcome m_outcome = Outcome::Cancelled;

    QLabel* m_header;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_enterButton;
    QPushButton* m_cancelButton;
};

} // namespace users
