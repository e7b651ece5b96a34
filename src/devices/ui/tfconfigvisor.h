#pragma once

#include "devices/customer_display_settings.h"
#include "forms/screen_shell.h"
#include "platform/install_root.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace devices {

class SerialLineFields;

// This terminal's customer display ("VISOR DO CLIENTE"): none, on a serial
// port, or an ESC/POS display on a device or on the network, and its code
// page, kept in ConfigZoz.ini. "Testar visor" writes a test text through the
// display as shown, saved or not.
class TFConfigVisor final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFConfigVisor(platform::MessageService& messages, platform::InstallRoot root, QWidget* parent = nullptr);

    CustomerDisplaySettings shown() const;

protected:
    bool hasUnsavedChanges() const override { return shown() != m_saved; }

private:
    void showSettings(const CustomerDisplaySettings& settings);
    void enableFields();
    void save();
    void testDisplay();

    platform::InstallRoot m_root;
    CustomerDisplaySettings m_saved;
    QComboBox* m_kind;
    SerialLineFields* m_line;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QComboBox* m_codePage;
};

} // namespace devices
