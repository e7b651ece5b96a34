/*
 * Offers two ways to ask Rights for a permission. checkRight shows the shared access-denied
 * warning and returns false; requireRight throws OperationError with the same caption and text,
 * for code that reports failures by exception.
 */
#include "platform/access_rights.h"

#include "platform/message_service.h"
#include "platform/operation_error.h"

namespace platform {

QString accessDeniedText()
{
    // Lines end in \r\n, with a blank line between paragraphs.
    return QStringLiteral(
        "Acesso negado.\r\n\r\nDe acordo com as diretivas do Controle de Acesso de Usuários,\r\n"
        "você não possui permissão para esta opção.\r\n\r\nEntre em contato com o Administrador do sistema!");
}

bool checkRight(Rights& rights, MessageService& messages, RightKind kind, const QString& screenName)
{
    if (rights.allowed(kind, screenName))
        return true;
    messages.show(MessageIcon::Warning, QStringLiteral("Balcora"), accessDeniedText());
    return false;
}

void requireRight(Rights& rights, RightKind kind, const QString& screenName)
{
    if (!rights.allowed(kind, screenName))
        throw OperationError(MessageIcon::Warning, QStringLiteral("Balcora"), accessDeniedText());
}

} // namespace platform
