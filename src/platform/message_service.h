#pragma once

#include <QString>

namespace platform {

enum class MessageIcon { Warning, Error, Information, Question };
enum class DefaultButton { Yes, No };

// Modal message boxes and Yes/No questions ("Sim"/"Não"). The caller gives the
// caption and the text exactly as they are to appear; "\r\n" and a lone "\r"
// in the text are line breaks.
class MessageService {
public:
    virtual ~MessageService() = default;

    virtual void show(MessageIcon icon, const QString& caption, const QString& text) = 0;
    // True for "Sim".
    virtual bool ask(MessageIcon icon, const QString& caption, const QString& text, DefaultButton defaultButton) = 0;
};

// text with "\r\n" and lone "\r" turned into "\n".
QString withPlainLineBreaks(QString text);

} // namespace platform
