#pragma once

#include "users/ui/login_services.h"

#include <QDialog>

namespace forms {
class ScreenCatalog;
}

#include <chrono>

class QLineEdit;
class QPushButton;

namespace users {

// "Autorizar Operação": an administrator approves, on another user's
// terminal, the opening of the customer registry (a sale over a customer's
// credit limit). The administrator is the current user while the registry is
// open; the previous user is back afterwards.
//
// After each wrong login or password the screen takes no new attempt for a
// while, longer after every failure.
class TFLoginAutoriz final : public QDialog {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultFailureDelay{1000};

    explicit TFLoginAutoriz(const LoginServices& services, const forms::ScreenCatalog& screens,
                            QWidget* parent = nullptr, std::chrono::milliseconds failureDelay = DefaultFailureDelay);

    // How long the screen waits after the n-th failure.
    std::chrono::milliseconds delayAfter(int failures) const;

private:
    void authorise();
    void holdAfterFailure();

    LoginServices m_services;
    const forms::ScreenCatalog& m_screens;
    std::chrono::milliseconds m_failureDelay;
    int m_failures = 0;

    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_authoriseButton;
};

} // namespace users
