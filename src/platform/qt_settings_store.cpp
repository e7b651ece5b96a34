/*
 * Adapts QSettings to SettingsStore, syncing around every access so that this process and another
 * writer of the same store see each other's values promptly.
 */
#include "platform/qt_settings_store.h"

namespace platform {

QtSettingsStore::QtSettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Fenwaldo"), QStringLiteral("Korvalim"))
{
}

QVariant QtSettingsStore::value(const QString& name) const
{
    // Reloads whatever another process wrote since the last access; without it a stale cached
    // value could be returned.
    m_settings.sync();
    return m_settings.value(name);
}

void QtSettingsStore::setValue(const QString& name, const QVariant& value)
{
    m_settings.setValue(name, value);
    // Written out at once, so a crash or a reader in another process right after sees the new
    // value.
    m_settings.sync();
}

bool QtSettingsStore::contains(const QString& name) const
{
    m_settings.sync();
    return m_settings.contains(name);
}

void QtSettingsStore::remove(const QString& name)
{
    m_settings.remove(name);
    m_settings.sync();
}

} // namespace platform
