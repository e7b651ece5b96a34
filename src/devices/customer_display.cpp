/*
 * Formats the two lines a customer display shows and drives the display itself. The free functions
 * build DisplayText for the idle, item, total and change screens and turn it into control and text
 * bytes. CustomerDisplay connects lazily on the first show and keeps a send function and a close
 * function over whichever link the settings name. It drops both after any failure, so the next
 * show reconnects and sends the start sequence again.
 */
#include "devices/customer_display.h"

#include "core/ptbr.h"
#include "devices/serial_port.h"
#include "platform/operation_error.h"
#include "printers/code_pages.h"
#include "printers/escpos_link.h"

namespace devices {

namespace {

// Every line is written at exactly DisplayColumns characters, so the trailing spaces overwrite
// whatever a longer earlier text left behind.
QString cut(const QString& text) { return text.left(DisplayColumns).leftJustified(DisplayColumns, QLatin1Char(' ')); }

QString rightAligned(const QString& text)
{
    return text.right(DisplayColumns).rightJustified(DisplayColumns, QLatin1Char(' '));
}

QString priceText(core::Money value) { return QStringLiteral("R$ ") + core::ptbr::money(value); }

// "1,5" for 1,500; "2" for 2,000.
QString quantityText(core::Quantity q)
{
    QString text = core::ptbr::quantity(q, core::ptbr::Grouping::None);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // The comma is removed only when stripping the zeros has left it bare.
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QByteArray moveTo(int column, int line) { return QByteArray("\x1F\x24") + char(column) + char(line); }

} // namespace

DisplayText idleText()
{
    const QString free = QStringLiteral("CAIXA LIVRE");
    // (20 - 11) / 2 gives 4 leading spaces, so the odd spare column falls on the right. cut pads
    // the line to full width later.
    const qsizetype left = (DisplayColumns - free.size()) / 2;
    return {QString(left, QLatin1Char(' ')) + free, {}};
}

DisplayText itemText(const QString& name, core::Quantity quantity, const QString& unit, core::Money total)
{
    const QString price = priceText(total);
    const QString amount = quantityText(quantity) + QLatin1Char(' ') + unit.trimmed();
    // Example: a price text of 8 characters and an amount of 6 leave a gap of 6, so both fit on
    // one line. With a gap below 1 the amount is dropped and only the price shows, right-aligned.
    const qsizetype gap = DisplayColumns - price.size() - amount.size();
    return {name.trimmed(), gap >= 1 ? amount + QString(gap, QLatin1Char(' ')) + price : rightAligned(price)};
}

DisplayText totalText(core::Money total) { return {QStringLiteral("TOTAL"), rightAligned(priceText(total))}; }

DisplayText changeText(core::Money change) { return {QStringLiteral("TROCO"), rightAligned(priceText(change))}; }

QByteArray displayBytes(const DisplayText& text, printers::CodePage page)
{
    return moveTo(1, 1) + printers::encodeText(cut(text.top), page) + moveTo(1, 2) +
           printers::encodeText(cut(text.bottom), page);
}

QByteArray displayStart(printers::CodePage page)
{
    // ESC @ resets the display and ESC t selects the table for the configured page, so this must
    // precede any text encoded for that page.
    return QByteArray("\x1B\x40\x1B\x74") + char(printers::escPosTableNumber(page));
}

CustomerDisplay::CustomerDisplay(CustomerDisplaySettings settings) : m_settings(std::move(settings)) {}

CustomerDisplay::~CustomerDisplay()
{
    // m_close is set only once the display has been reached. A failure to close is swallowed
    // because a destructor must not throw.
    if (m_close) {
        try {
            m_close();
        } catch (const platform::OperationError&) {
        }
    }
}

void CustomerDisplay::show(const DisplayText& text)
{
    if (!isConfigured())
        return;
    try {
        if (!m_send) {
            // The settings are checked on every reconnect, so a bad configuration surfaces as an
            // OperationError from show rather than at construction.
            checkCustomerDisplaySettings(m_settings);
            if (m_settings.kind == CustomerDisplayKind::Serial) {
                auto port = std::make_shared<SerialPort>(m_settings.line, QStringLiteral("o visor do cliente"));
                // The port stays alive as long as m_send holds the shared_ptr. m_close has nothing
                // to call for it.
                m_send = [port](const QByteArray& bytes) { port->write(bytes); };
                m_close = [] {};
            } else {
                printers::LinkTimeouts timeouts;
                // These timeouts bound how long show can block: one second to connect and two
                // seconds for a stalled send.
                timeouts.connectMs = 1000;
                timeouts.stallMs = 2000;
                std::shared_ptr<printers::EscPosLink> link =
                    m_settings.kind == CustomerDisplayKind::Device
                        ? printers::openDeviceLink(m_settings.line.device, timeouts)
                        : printers::openNetworkLink(m_settings.host, m_settings.port, timeouts);
                m_send = [link](const QByteArray& bytes) { link->send(bytes); };
                m_close = [link] { link->close(); };
            }
            // The start sequence goes out only on a fresh link, before the first text.
            m_send(displayStart(m_settings.codePage));
        }
        m_send(displayBytes(text, m_settings.codePage));
    } catch (const platform::OperationError&) {
        // Clearing both functions makes the next show reconnect from scratch. The old link is
        // released when its last copy goes.
        m_send = {};
        m_close = {};
        // The message names host and port for a network display, and the device path for the other
        // kinds, serial included.
        const QString where = m_settings.kind == CustomerDisplayKind::Network
                                  ? QStringLiteral("%1:%2").arg(m_settings.host).arg(m_settings.port)
                                  : m_settings.line.device;
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Visor do cliente"),
                                       QStringLiteral("O visor do cliente em %1 não respondeu.\r\n"
                                                      "Verifique se ele está ligado e conectado.")
                                           .arg(where));
    }
}

} // namespace devices
