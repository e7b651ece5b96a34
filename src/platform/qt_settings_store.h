#pragma once

#include "platform/settings_store.h"

#include <QSettings>

namespace platform {

// The settings store in QSettings' native format for the user scope,
// organisation "Fenwaldo", application "Korvalim".
//
// Every read first reloads what another process (the server monitor) has
// written, and every change is written out at once.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();

    QVariant value(const QString& name) const override;
    void setValue(const QString& name, const QVariant& value) override;
    bool contains(const QString& name) const override;
    void remove(const QString& name) override;

    // Where the values are kept (for messages and tests).
    QString fileName() const { return m_settings.fileName(); }

private:
    mutable QSettings m_settings;
};

} // namespace platform
