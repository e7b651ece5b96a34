/*
 * Converts CRLF and lone CR line breaks in message text to LF.
 */
#include "platform/message_service.h"

namespace platform {

QString withPlainLineBreaks(QString text)
{
    // CRLF goes first, else each pair would become two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace platform
