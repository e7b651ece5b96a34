/*
 * Tells the fiscal document emitter of a committed sale or cancellation. Any exception it throws
 * becomes a log line and a warning to the operator and never reaches the caller.
 */
#include "pos/fiscal_documents.h"

#include "platform/message_service.h"
#include "platform/operation_error.h"

#include <QDebug>

#include <exception>

namespace pos {

void tellFiscalDocuments(FiscalDocuments& documents, platform::MessageService& messages, FiscalEvent event, qint32 sale)
{
    const bool recorded = event == FiscalEvent::SaleRecorded;
    QString why;
    try {
        if (recorded)
            documents.saleRecorded(sale);
        else
            documents.saleCancelled(sale);
        // Success returns here; only the catch paths reach the log and the message.
        return;
    } catch (const platform::OperationError& e) {
        why = e.text();
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = QStringLiteral("erro desconhecido");
    }
    qWarning() << "fiscal document of sale" << sale << (recorded ? "recorded" : "cancelled") << "failed:" << why;
    // The wording follows the event; %1 is the sale number and %2 the reason caught.
    messages.show(platform::MessageIcon::Warning, QStringLiteral("Documento fiscal"),
                  (recorded
                       ? QStringLiteral("A venda nº %1 está gravada, mas o documento fiscal não foi emitido:\r\n%2\r\n"
                                        "Emita o documento fiscal desta venda mais tarde.")
                       : QStringLiteral("O cancelamento da venda nº %1 está gravado, mas o documento fiscal não foi "
                                        "cancelado:\r\n%2\r\nCancele o documento fiscal desta venda mais tarde."))
                      .arg(sale)
                      .arg(why));
}

} // namespace pos
