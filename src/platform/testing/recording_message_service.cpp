/*
 * Records each box in call order and answers questions from a queue the test fills.
 */
#include "platform/testing/recording_message_service.h"

#include <QTest>

namespace platform::testing {

void RecordingMessageService::show(MessageIcon icon, const QString& caption, const QString& text)
{
    // nullopt as the default marks a plain message, so isQuestion() is false for it.
    m_shown.append({icon, caption, text, std::nullopt});
}

bool RecordingMessageService::ask(MessageIcon icon, const QString& caption, const QString& text,
                                  DefaultButton defaultButton)
{
    // Recorded before answering, so even an unexpected question shows up in shown().
    m_shown.append({icon, caption, text, defaultButton});
    if (m_answers.isEmpty()) {
        const QByteArray message = "Unexpected question \"" + caption.toUtf8() + "\": " + text.toUtf8();
        // qFail marks the running test as failed; returning false stands for "Não".
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        return false;
    }
    // Answers are consumed first in, first out.
    return m_answers.dequeue();
}

QStringList RecordingMessageService::shownTexts() const
{
    QStringList texts;
    for (const ShownMessage& m : m_shown)
        texts << m.caption + QStringLiteral(": ") + m.text;
    return texts;
}

} // namespace platform::testing
