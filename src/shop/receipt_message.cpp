/*
 * Keeps the receipt-foot message in the lowest-numbered MSGCF row. read returns that row's MSG as
 * a string. save checks the length, then in one write either updates that row or inserts a new
 * active one.
 */
#include "shop/receipt_message.h"

#include "data/connection.h"
#include "data/transaction.h"
#include "platform/operation_error.h"

namespace shop {

ReceiptMessage::ReceiptMessage(data::Connection& server) : m_server(server) {}

QString ReceiptMessage::read()
{
    return m_server.queryValue(QStringLiteral("select first 1 MSG from MSGCF order by NRCAD")).toString();
}

void ReceiptMessage::save(const QString& text)
{
    if (text.size() > MaxLength)
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("A mensagem pode ter no máximo %1 caracteres.").arg(MaxLength));
    m_server.write([&](data::Transaction& tr) {
        // An invalid QVariant means MSGCF has no row yet, which selects the insert with a
        // sequence-drawn NRCAD.
        const QVariant code = tr.queryValue(QStringLiteral("select first 1 NRCAD from MSGCF order by NRCAD"));
        if (code.isValid())
            tr.execute(QStringLiteral("update MSGCF set MSG = ? where NRCAD = ?"), {text, code});
        else
            tr.execute(QStringLiteral("insert into MSGCF (NRCAD, MSG, ATIVO) values (next value for MSGCF, ?, 1)"),
                       {text});
    });
}

} // namespace shop
