#pragma once

#include "forms/screen_shell.h"
#include "platform/install_root.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace pos {

struct ScaleLayout;

// The layout of the labels the shop's scale prints ("CÓDIGO DE BARRAS DE
// BALANÇA"), kept in ConfigZoz.ini [BALANCA]. Choosing a preset fills every
// field; "Salvar" needs one chosen.
class TFConfigBal final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFConfigBal(platform::MessageService& messages, platform::InstallRoot root, QWidget* parent = nullptr);

    QListWidget* presets() const { return m_presets; }
    ScaleLayout shown() const;

private:
    void showLayout(const ScaleLayout& layout);
    void save();
    QSpinBox* number(const char* name, int max);

    platform::InstallRoot m_root;
    QSpinBox* m_length;
    QSpinBox* m_prefix;
    QSpinBox* m_codeLength;
    QSpinBox* m_zeros;
    QComboBox* m_kind;
    QSpinBox* m_valueLength;
    QSpinBox* m_decimals;
    QCheckBox* m_checkDigit;
    QListWidget* m_presets;
};

} // namespace pos
