#pragma once

#include "forms/screen_shell.h"
#include "platform/install_root.h"
#include "printers/receipt_printer_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace data {
class DataModule;
}

namespace printers {

// This terminal's receipt printer ("IMPRESSORA DE CUPOM"): the system
// printer or an ESC/POS printer on a device or on the network, its code page
// and cash drawer, kept in ConfigZoz.ini. "Imprimir página de teste" prints
// through the printer as shown, saved or not.
class TFConfigImpCupom final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFConfigImpCupom(platform::MessageService& messages, platform::InstallRoot root, data::DataModule& local,
                     QWidget* parent = nullptr);

    ReceiptPrinterSettings shown() const;

protected:
    bool hasUnsavedChanges() const override { return shown() != m_saved; }

private:
    void showSettings(const ReceiptPrinterSettings& settings);
    void enableFields();
    void save();
    void printTestPage();

    platform::InstallRoot m_root;
    data::DataModule& m_local;
    ReceiptPrinterSettings m_saved;
    QComboBox* m_kind;
    QLineEdit* m_device;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QComboBox* m_codePage;
    QCheckBox* m_drawer;
    QCheckBox* m_status;
};

} // namespace printers
