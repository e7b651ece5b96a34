/*
 * Holds the per-process session values. Every setter goes through assign, which emits changed()
 * only when a value really differs.
 */
#include "platform/session.h"

namespace platform {

QString installationModeName(InstallationMode mode)
{
    // Any mode other than Server is named "Cliente".
    return mode == InstallationMode::Server ? QStringLiteral("Servidor") : QStringLiteral("Cliente");
}

Session::Session(QObject* parent) : QObject(parent) {}

template <typename T>
void Session::assign(T& field, const T& value)
{
    // An equal value emits nothing, so ServerWatch clearing reconnectionHandled on every offline
    // tick does not make listeners refresh each second.
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void Session::setLogin(const QString& login) { assign(m_login, login); }
void Session::setUserGroup(const QString& group) { assign(m_userGroup, group); }
void Session::setInstallationMode(InstallationMode mode) { assign(m_installationMode, mode); }
void Session::setCashRegisterName(const QString& name) { assign(m_cashRegisterName, name); }
void Session::setMachineNumber(const QString& number) { assign(m_machineNumber, number); }
void Session::setReconnectionHandled(bool handled) { assign(m_reconnectionHandled, handled); }

} // namespace platform
