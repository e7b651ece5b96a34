/*
 * Runs a screen action inside one try block. Each kind of exception becomes a message of its own,
 * and the return value tells whether the action ran to its end.
 */
#include "forms/screen_action.h"

#include "data/db_error.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"

#include <QtGlobal>

namespace forms {

using platform::MessageIcon;

bool runScreenAction(platform::MessageService& messages, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const platform::OperationError& refusal) {
        refusal.showWith(messages);
    } catch (const data::DbError& error) {
        messages.show(MessageIcon::Error, QStringLiteral("Erro"), data::userText(error));
    } catch (const std::exception& mistake) {
        // A programming mistake is written to the log before it is shown, so it is kept even after
        // the user dismisses the box.
        qCritical("Erro interno: %s", mistake.what());
        messages.show(
            MessageIcon::Error, QStringLiteral("Erro interno"),
            QStringLiteral("Ocorreu um erro interno do programa:\r\n%1").arg(QString::fromLocal8Bit(mistake.what())));
    }
    // This line is reached only after one of the handlers above has shown a message.
    return false;
}

} // namespace forms
