#pragma once

#include "forms/screen_shell.h"

class QComboBox;
class QPushButton;

namespace cash {

class TerminalSettings;

// The definition of this terminal's cash register: one of the registered
// names, chosen from a list and confirmed.
class TFDefCaixas final : public forms::ScreenShell {
    Q_OBJECT
public:
    // names: the registered cash registers, in the order listed.
    TFDefCaixas(platform::MessageService& messages, const QStringList& names, TerminalSettings& terminal,
                QWidget* parent = nullptr);

    QComboBox* names() const { return m_names; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    void define();

    TerminalSettings& m_terminal;
    QComboBox* m_names;
    QPushButton* m_confirm;
};

} // namespace cash
