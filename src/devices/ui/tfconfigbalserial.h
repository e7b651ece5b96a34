#pragma once

#include "devices/scale_settings.h"
#include "forms/screen_shell.h"
#include "platform/install_root.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace devices {

class SerialLineFields;

// This terminal's counter scale ("BALANÇA SERIAL"): its serial port,
// protocol and time-out, kept in ConfigZoz.ini. "Testar balança" reads a
// weight through the scale as shown, saved or not.
class TFConfigBalSerial final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFConfigBalSerial(platform::MessageService& messages, platform::InstallRoot root, QWidget* parent = nullptr);

    ScaleSettings shown() const;

protected:
    bool hasUnsavedChanges() const override { return shown() != m_saved; }

private:
    void showSettings(const ScaleSettings& settings);
    void save();
    void testScale();

    platform::InstallRoot m_root;
    ScaleSettings m_saved;
    QCheckBox* m_enabled;
    SerialLineFields* m_line;
    QComboBox* m_protocol;
    QSpinBox* m_timeout;
};

} // namespace devices
