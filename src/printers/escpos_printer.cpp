/*
 * Prints receipts on an ESC/POS printer. print() checks the settings, builds the whole byte job,
 * opens a network or device link by the kind, runs requireReady on that same link when queryStatus
 * is set, then sends the job and closes. requireReady and its helper answer turn one-byte status
 * answers into OperationErrors carrying the operator's message, while a missing or rejected answer
 * lets the print go on.
 */
#include "printers/escpos_printer.h"

#include "platform/operation_error.h"
#include "printers/escpos_commands.h"

namespace printers {

namespace {

using escpos::StatusRequest;
using platform::MessageIcon;
using platform::OperationError;

// Not-ready conditions carry a warning icon, unlike the error icon that refused settings carry.
OperationError notReady(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }

// A byte that isStatusAnswer rejects counts the same as no answer, so a stray byte is treated like
// silence.
std::optional<quint8> answer(EscPosLink& link, StatusRequest request)
{
    const std::optional<quint8> a = link.ask(escpos::statusRequest(request));
    if (a && escpos::isStatusAnswer(*a))
        return a;
    return std::nullopt;
}

} // namespace

EscPosPrinter::EscPosPrinter(ReceiptPrinterSettings settings, LinkTimeouts timeouts)
    : m_settings(std::move(settings)), m_timeouts(timeouts)
{
}

PrintOutcome EscPosPrinter::print(const QStringList& lines, bool openDrawer, const QString& qrCode)
{
    checkReceiptPrinterSettings(m_settings);
    // The drawer pulse needs both the caller's request and the terminal's setting.
    const QByteArray job = escpos::receipt(lines, m_settings.codePage, openDrawer && m_settings.openDrawer, qrCode);
    const std::unique_ptr<EscPosLink> link = m_settings.kind == ReceiptPrinterKind::Network
                                                 ? openNetworkLink(m_settings.host, m_settings.port, m_timeouts)
                                                 : openDeviceLink(m_settings.device, m_timeouts);
    // The check runs before send, so a printer found not ready receives none of the job.
    if (m_settings.queryStatus)
        requireReady(*link);
    link->send(job);
    link->close();
    return PrintOutcome::Printed;
}

void EscPosPrinter::requireReady(EscPosLink& link) const
{
    static const QString PaperOut = QStringLiteral("A impressora de cupom está sem papel.\r\n"
                                                   "Coloque uma bobina nova e imprima novamente.");
    const std::optional<quint8> printer = answer(link, StatusRequest::Printer);
    if (!printer)
        return; // a printer that does not report its state
    // With bit 0x08 set the offline cause is asked; the paper-out message is checked before the
    // cover one, and an unanswered cause still ends in the offline message.
    if (*printer & 0x08) {
        const std::optional<quint8> cause = answer(link, StatusRequest::OfflineCause);
        if (cause && (*cause & 0x20))
            throw notReady(PaperOut);
        if (cause && (*cause & 0x04))
            throw notReady(QStringLiteral("A tampa da impressora de cupom está aberta.\r\n"
                                          "Feche a tampa e imprima novamente."));
        throw notReady(QStringLiteral("A impressora de cupom está fora de linha (offline).\r\n"
                                      "Verifique a impressora e imprima novamente."));
    }
    const std::optional<quint8> paper = answer(link, StatusRequest::PaperSensor);
    // Both bits of 0x60 must be set: an answer of 0x20 alone lets the print go on.
    if (paper && (*paper & 0x60) == 0x60)
        throw notReady(PaperOut);
}

} // namespace printers
