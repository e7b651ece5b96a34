#pragma once

#include "forms/screen_shell.h"

#include <optional>

class QListWidget;

namespace pos {

// The sale screen's search mode ("LOCALIZAÇÃO RÁPIDA DE ITEM"): by barcode,
// by registry code or by product name. Nothing is chosen at first.
class TFAlteraCampoProcura final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFAlteraCampoProcura(platform::MessageService& messages, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // After "Confirmar": the row chosen (0 to 2), or nothing.
    std::optional<int> choice() const { return m_choice; }

private:
    QListWidget* m_list;
    std::optional<int> m_choice;
};

} // namespace pos
