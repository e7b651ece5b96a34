#pragma once

#include "platform/message_service.h"

#include <QList>
#include <QQueue>

#include <optional>

namespace platform::testing {

// One message box as a screen asked for it; text as given, line breaks unchanged.
struct ShownMessage {
    MessageIcon icon;
    QString caption;
    QString text;
    std::optional<DefaultButton> questionDefault; // set for questions only

    bool isQuestion() const { return questionDefault.has_value(); }
};

// Records every box instead of showing it and answers questions from a queue
// the test fills beforehand. A question with the queue empty fails the running
// test and is answered "Não".
class RecordingMessageService final : public MessageService {
public:
    void show(MessageIcon icon, const QString& caption, const QString& text) override;
    bool ask(MessageIcon icon, const QString& caption, const QString& text, DefaultButton defaultButton) override;

    void queueAnswer(bool yes) { m_answers.enqueue(yes); }
    qsizetype pendingAnswers() const { return m_answers.size(); }

    const QList<ShownMessage>& shown() const { return m_shown; }
    // Every box so far as "caption: text", in order.
    QStringList shownTexts() const;
    void clear() { m_shown.clear(); }

private:
    QList<ShownMessage> m_shown;
    QQueue<bool> m_answers;
};

} // namespace platform::testing
