#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace printers {

// How long a printer may keep the program waiting.
struct LinkTimeouts {
    int connectMs = 3000; // to reach a network printer
    int stallMs = 10000;  // with no byte taken by the printer
    int answerMs = 700;   // for a status answer
};

// One open connection to an ESC/POS printer, for one print. Failures throw
// platform::OperationError with the message for the operator.
class EscPosLink {
public:
    virtual ~EscPosLink() = default;
    // Sends every byte, waiting while the printer takes them.
    virtual void send(const QByteArray& bytes) = 0;
    // Sends a real-time request and waits for its one-byte answer; nothing
    // when the printer does not answer in time (many never do).
    virtual std::optional<quint8> ask(const QByteArray& request) = 0;
    // Waits until the printer took everything, then closes.
    virtual void close() = 0;
};

// A printer on a device file (e.g. /dev/usb/lp0). The file must exist: it is
// never created.
std::unique_ptr<EscPosLink> openDeviceLink(const QString& path, const LinkTimeouts& timeouts = {});
// A printer listening on host:port.
std::unique_ptr<EscPosLink> openNetworkLink(const QString& host, int port, const LinkTimeouts& timeouts = {});

} // namespace printers
