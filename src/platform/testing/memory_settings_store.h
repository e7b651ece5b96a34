/*
 * Keeps values in a QMap with no syncing or conversion, so a test reads back exactly the QVariant
 * it stored.
 */
#pragma once

#include "platform/settings_store.h"

#include <QMap>

namespace platform::testing {

// A settings store that lives in memory only.
class MemorySettingsStore final : public SettingsStore {
public:
    // A missing name gives a default-constructed, invalid QVariant, as the SettingsStore contract
    // requires.
    QVariant value(const QString& name) const override { return m_values.value(name); }
    void setValue(const QString& name, const QVariant& value) override { m_values.insert(name, value); }
    bool contains(const QString& name) const override { return m_values.contains(name); }
    void remove(const QString& name) override { m_values.remove(name); }

private:
    QMap<QString, QVariant> m_values;
};

} // namespace platform::testing
