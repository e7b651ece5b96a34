#pragma once

#include <QObject>
#include <QString>

namespace platform {

enum class InstallationMode { Server, Client };

// "Servidor" or "Cliente", as shown and as compared by every screen.
QString installationModeName(InstallationMode mode);

// The state of this process that every screen reads: who is logged in, how
// this terminal is installed, which cash register and machine number it works
// as. changed() is emitted after any value actually changes, so the main
// window can refresh its status bar.
class Session final : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);

    QString login() const { return m_login; }
    void setLogin(const QString& login);

    QString userGroup() const { return m_userGroup; }
    void setUserGroup(const QString& group);

    // Server until start-up has decided.
    InstallationMode installationMode() const { return m_installationMode; }
    void setInstallationMode(InstallationMode mode);

    // The name of the cash register this terminal works as; empty when none.
    QString cashRegisterName() const { return m_cashRegisterName; }
    void setCashRegisterName(const QString& name);

    // This terminal's number as decimal text; empty while the machine is not bound.
    QString machineNumber() const { return m_machineNumber; }
    void setMachineNumber(const QString& number);

    // Set while the current online period needs no resynchronisation.
    bool reconnectionHandled() const { return m_reconnectionHandled; }
    void setReconnectionHandled(bool handled);

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value);

    QString m_login;
    QString m_userGroup;
    InstallationMode m_installationMode = InstallationMode::Server;
    QString m_cashRegisterName;
    QString m_machineNumber;
    bool m_reconnectionHandled = false;
};

} // namespace platform
