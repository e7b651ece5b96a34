#pragma once

#include "devices/serial_line.h"
#include "platform/operation_error.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

namespace devices {

// An open serial port in raw mode, framed as its line says. Failures throw
// platform::OperationError with the operator's message, naming the device
// as `what` ("a balança", "o visor do cliente").
class SerialPort {
public:
    SerialPort(const SerialLine& line, const QString& what);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Drops whatever arrived before now.
    void discardInput();
    // Sends every byte; a port that takes none for `stallMs` fails.
    void write(const QByteArray& bytes, int stallMs = 2000);
    // The bytes that have arrived, waiting until the deadline for the
    // first; nothing at the deadline. A line that is gone (cable pulled,
    // adapter unplugged) fails.
    QByteArray read(QDeadlineTimer deadline);

private:
    platform::OperationError lineLost() const;
    platform::OperationError failure(const QString& text) const;

    QString m_path;
    QString m_what;
    int m_fd = -1;
};

} // namespace devices
