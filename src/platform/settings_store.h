#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// The current user's settings values of the vendor key "Fenwaldo"/"Korvalim".
// A name is either a value of the key itself ("ewn") or "FPrinc/" and the
// name of a value of the main window's subkey ("FPrinc/MostraLembrete").
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // An invalid QVariant when the value does not exist. Numbers may come
    // back as text: read them with toInt().
    virtual QVariant value(const QString& name) const = 0;
    virtual void setValue(const QString& name, const QVariant& value) = 0;
    virtual bool contains(const QString& name) const = 0;
    virtual void remove(const QString& name) = 0;
};

namespace settings {

// "ONLINE" or "OFFLINE", written by the server monitor.
inline const QString ServerStatus = QStringLiteral("M8H23N51-59G0-1087-4MN5-7010204CMVEW");
// Present (with any value) only on a maintenance machine.
inline const QString MaintenanceMachine = QStringLiteral("ewn");
// 1 = show the reminders screen at start.
inline const QString ShowReminders = QStringLiteral("FPrinc/MostraLembrete");

// A value of the main window's subkey, such as the older main-screen texts
// ("txt1TEXTO", "FORMCOLOR", ...).
inline QString mainWindowValue(const QString& name) { return QStringLiteral("FPrinc/") + name; }

} // namespace settings

} // namespace platform
