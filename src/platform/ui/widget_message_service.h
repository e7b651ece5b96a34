#pragma once

#include "platform/message_service.h"

namespace platform {

// Message boxes as QMessageBox, modal over the active window, with the text
// shown as plain text (never interpreted as markup).
class WidgetMessageService final : public MessageService {
public:
    void show(MessageIcon icon, const QString& caption, const QString& text) override;
    bool ask(MessageIcon icon, const QString& caption, const QString& text, DefaultButton defaultButton) override;
};

} // namespace platform
