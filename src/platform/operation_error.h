#pragma once

#include "platform/message_service.h"

#include <QString>

#include <stdexcept>

namespace platform {

// An operation refused what it was asked (a rule, a right, a missing row): it
// carries the message the user is shown, exactly as it is to appear.
class OperationError : public std::runtime_error {
public:
    OperationError(MessageIcon icon, QString caption, QString text)
        : std::runtime_error(text.toStdString()), m_icon(icon), m_caption(std::move(caption)), m_text(std::move(text))
    {
    }

    MessageIcon icon() const { return m_icon; }
    const QString& caption() const { return m_caption; }
    const QString& text() const { return m_text; }

    void showWith(MessageService& messages) const { messages.show(m_icon, m_caption, m_text); }

private:
    MessageIcon m_icon;
    QString m_caption;
    QString m_text;
};

} // namespace platform
