/*
 * Opens a serial device in raw, non-blocking mode and moves bytes under deadlines, turning system
 * failures into operator messages that name the device. The constructor checks the line, opens the
 * file and sets the framing through termios. If either setup step fails, it closes the descriptor
 * again before throwing; otherwise the destructor closes it. Writes and reads both loop around the
 * non-blocking calls and wait through poll. A stalled or vanished port therefore ends in a thrown
 * error or an empty read instead of a hang.
 */
#include "devices/serial_port.h"

#include "platform/operation_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace devices {

namespace {

// B0 is returned for any other speed, which cannot reach here from the constructor because
// checkSerialLine refuses speeds outside the list first.
speed_t speedConstant(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

// strerror's text is in the system's locale encoding, hence fromLocal8Bit.
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Waits for `events` until the deadline; the revents seen, 0 at the deadline.
short waitFor(int fd, short events, QDeadlineTimer deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const qint64 left = deadline.remainingTime();
        // A negative remaining time means the deadline never expires, which poll takes as -1; an
        // expired deadline gives 0, a single check without waiting.
        const int r = ::poll(&p, 1, left < 0 ? -1 : int(left));
        if (r > 0)
            return p.revents;
        // A signal interrupting poll retries with the time now left; any other poll failure is
        // treated like reaching the deadline.
        if (r == 0 || errno != EINTR)
            return 0;
    }
}

} // namespace

SerialPort::SerialPort(const SerialLine& line, const QString& what) : m_path(line.device.trimmed()), m_what(what)
{
    checkSerialLine(line, what);
    // O_NONBLOCK lets read and write return at once, leaving all waiting to poll; O_NOCTTY keeps
    // the port from becoming the process's controlling terminal.
    m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        // The message reuses `what`: its first letter is uppercased to start the sentence, and
        // that letter also serves as the gender ending, e.g. "a balança" gives "A balança não foi
        // encontrada".
        if (error == ENOENT || error == ENODEV || error == ENXIO)
            throw failure(
                QStringLiteral(
                    "%1 não foi encontrad%2 em %3.\r\nVerifique se está ligad%2 e conectad%2 a este computador.")
                    .arg(m_what.at(0).toUpper() + m_what.mid(1), m_what.left(1), m_path));
        if (error == EACCES || error == EPERM)
            throw failure(
                QStringLiteral("Sem permissão para usar %1 em %2.\r\n"
                               "O usuário deste computador precisa ter acesso ao dispositivo (grupo \"dialout\").")
                    .arg(m_what, m_path));
        throw failure(QStringLiteral("Não foi possível abrir %1 em %2:\r\n%3").arg(m_what, m_path, systemText(error)));
    }
    termios tio{};
    // tcgetattr fails on files that are not terminals, which separates a wrong path, such as a
    // regular file, from a serial port.
    if (::tcgetattr(m_fd, &tio) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw failure(QStringLiteral("%1 não é uma porta serial:\r\n%2").arg(m_path, systemText(error)));
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, speedConstant(line.baud));
    ::cfsetospeed(&tio, speedConstant(line.baud));
    // Size, parity, stop-bit and hardware flow-control bits are cleared before being set from the
    // line, so none of the device's earlier framing survives.
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines and CREAD turns on the receiver.
    tio.c_cflag |= (line.dataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
    if (line.parity != Parity::None)
        tio.c_cflag |= PARENB | (line.parity == Parity::Odd ? PARODD : 0);
    if (line.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    // With VMIN and VTIME at zero, read returns at once with whatever is buffered.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw failure(
            QStringLiteral("Não foi possível configurar %1 em %2:\r\n%3").arg(m_what, m_path, systemText(error)));
    }
}

SerialPort::~SerialPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SerialPort::discardInput()
{
    ::tcflush(m_fd, TCIFLUSH);
    // A pseudo-terminal or adapter may still hold bytes the flush did not reach.
    char sink[256];
    // Reading stops once nothing is left, because the non-blocking descriptor returns EAGAIN
    // instead of waiting.
    while (::read(m_fd, sink, sizeof sink) > 0) {
    }
}

void SerialPort::write(const QByteArray& bytes, int stallMs)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means the output buffer is full; any other error means the device is gone.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw lineLost();
        // Each stall gets a fresh stallMs, so the limit bounds time without progress, not the
        // whole write.
        const short seen = waitFor(m_fd, POLLOUT, QDeadlineTimer(stallMs));
        if (seen & (POLLHUP | POLLERR | POLLNVAL))
            throw lineLost();
        if (seen == 0)
            throw failure(
                QStringLiteral("%1 parou de receber dados em %2.").arg(m_what.at(0).toUpper() + m_what.mid(1), m_path));
    }
}

QByteArray SerialPort::read(QDeadlineTimer deadline)
{
    QByteArray got;
    for (;;) {
        // Only the first wait uses the deadline; once bytes are in hand, the loop drains what is
        // already buffered and returns at EAGAIN.
        if (got.isEmpty() && waitFor(m_fd, POLLIN, deadline) == 0)
            return got;
        char buffer[256];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!got.isEmpty())
                return got;
            // Poll reported input but read found none, so the loop waits again until the deadline.
            continue;
        }
        // End of file or an error with nothing to read: the other end is gone.
        if (!got.isEmpty())
            return got;
        // Bytes already gathered are returned first, so the loss surfaces on the next read.
        throw lineLost();
    }
}

platform::OperationError SerialPort::lineLost() const
{
    return failure(QStringLiteral("A comunicação com %1 em %2 foi interrompida.\r\nVerifique o cabo e tente novamente.")
                       .arg(m_what, m_path));
}

platform::OperationError SerialPort::failure(const QString& text) const
{
    return {platform::MessageIcon::Error, QStringLiteral("Erro"), text};
}

} // namespace devices
