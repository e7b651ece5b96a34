/*
 * Opens a byte link to a receipt printer, either through a local device node or over TCP, behind
 * the EscPosLink interface. send writes all the bytes or throws an OperationError with a message
 * for the user. ask sends a request and returns the single answer byte, or nothing if none arrives
 * in time. close flushes and closes, and reports any failure by throwing. Every wait is bounded by
 * the LinkTimeouts given at open.
 */
#include "printers/escpos_link.h"

#include "platform/operation_error.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace printers {

namespace {

using platform::MessageIcon;
using platform::OperationError;

OperationError failure(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

OperationError stalled()
{
    return failure(QStringLiteral("A impressora de cupom parou de receber a impressão.\r\n"
                                  "Verifique se ela está ligada, com papel e conectada, e imprima novamente."));
}

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class DeviceLink final : public EscPosLink {
public:
    DeviceLink(const QString& path, const LinkTimeouts& timeouts) : m_path(path), m_timeouts(timeouts)
    {
        const QByteArray native = path.toLocal8Bit();
        // O_NONBLOCK keeps both open and write from blocking on a printer that does not answer.
        // Waits go through poll with a timeout instead.
        constexpr int Flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_APPEND;
        m_fd = ::open(native.constData(), O_RDWR | Flags);
        m_canRead = m_fd >= 0;
        // Some printers can only be written to: then there is no status to read.
        if (m_fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            m_fd = ::open(native.constData(), O_WRONLY | Flags);
        if (m_fd < 0)
            throw openFailure(errno);
        // A plain file (a print captured to disk) has no printer to answer.
        struct stat info {};
        // A regular file, or one that fstat cannot inspect, is treated as unreadable.
        if (m_canRead && (::fstat(m_fd, &info) != 0 || S_ISREG(info.st_mode)))
            m_canRead = false;
    }
    ~DeviceLink() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void send(const QByteArray& bytes) override
    {
        // Partial writes are resumed from done. EINTR retries at once, EAGAIN waits up to stallMs
        // for the device to take more, and any other error throws.
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                throw writeFailure(errno);
            if (!waitFor(POLLOUT, m_timeouts.stallMs))
                throw stalled();
        }
    }

    std::optional<quint8> ask(const QByteArray& request) override
    {
        // Returns nothing before sending anything when the link cannot read, so a write-only link
        // asks the printer nothing.
        if (!m_canRead)
            return std::nullopt;
        send(request);
        if (!waitFor(POLLIN, m_timeouts.answerMs))
            return std::nullopt;
        unsigned char answer = 0;
        if (::read(m_fd, &answer, 1) != 1)
            return std::nullopt;
        return answer;
    }

    void close() override
    {
        // Setting m_fd to -1 first means the destructor does not close the descriptor a second
        // time.
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0 && errno != EINTR)
            throw writeFailure(errno);
    }

private:
    bool waitFor(short event, int timeoutMs) const
    {
        QElapsedTimer clock;
        clock.start();
        pollfd p{m_fd, event, 0};
        for (;;) {
            // The time left is worked out again after each EINTR, so the total wait stays within
            // the timeout. With 2000 ms, an interrupt at 1500 ms polls for 500 more.
            const int left = int(std::max<qint64>(0, timeoutMs - clock.elapsed()));
            const int r = ::poll(&p, 1, left);
            if (r > 0)
                return true;
            if (r == 0 || errno != EINTR)
                return false;
        }
    }

    // Maps errno to a message: missing device, permission (which points to the "lp" group), or the
    // system's own text.
    OperationError openFailure(int error) const
    {
        switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return failure(QStringLiteral("Impressora de cupom não encontrada em %1.\r\n"
                                          "Verifique se ela está ligada e conectada a este computador.")
                               .arg(m_path));
        case EACCES:
        case EPERM:
            return failure(
                QStringLiteral("Sem permissão para usar a impressora de cupom em %1.\r\n"
                               "O usuário deste computador precisa ter acesso ao dispositivo (grupo \"lp\").")
                    .arg(m_path));
        default:
            return failure(QStringLiteral("Não foi possível abrir a impressora de cupom em %1:\r\n%2")
                               .arg(m_path, systemText(error)));
        }
    }

    OperationError writeFailure(int error) const
    {
        // These errors mean the device stopped or went away, so they are reported the same way as
        // a stall.
        if (error == ENODEV || error == ENXIO || error == EIO)
            return stalled();
        return failure(
            QStringLiteral("Não foi possível enviar a impressão para %1:\r\n%2").arg(m_path, systemText(error)));
    }

    QString m_path;
    LinkTimeouts m_timeouts;
    int m_fd = -1;
    bool m_canRead = false;
};

class NetworkLink final : public EscPosLink {
public:
    NetworkLink(const QString& host, int port, const LinkTimeouts& timeouts)
        : m_where(QStringLiteral("%1:%2").arg(host).arg(port)), m_timeouts(timeouts)
    {
        m_socket.connectToHost(host, quint16(port));
        // Blocks for at most connectMs. On failure, the socket error picks which message is
        // thrown.
        if (m_socket.waitForConnected(m_timeouts.connectMs))
            return;
        switch (m_socket.error()) {
        case QAbstractSocket::ConnectionRefusedError:
            throw failure(QStringLiteral("A impressora de cupom em %1 recusou a conexão.\r\n"
                                         "Verifique se ela está ligada e se o endereço e a porta estão certos.")
                              .arg(m_where));
        case QAbstractSocket::HostNotFoundError:
            throw failure(QStringLiteral("Endereço da impressora de cupom não encontrado: %1.").arg(host));
        case QAbstractSocket::SocketTimeoutError:
        case QAbstractSocket::NetworkError:
            throw failure(QStringLiteral("A impressora de cupom em %1 não respondeu (offline).\r\n"
                                         "Verifique se ela está ligada e conectada à rede.")
                              .arg(m_where));
        default:
            throw failure(QStringLiteral("Não foi possível conectar à impressora de cupom em %1:\r\n%2")
                              .arg(m_where, m_socket.errorString()));
        }
    }

    void send(const QByteArray& bytes) override
    {
        // A short count from write means the socket did not accept all the bytes. Otherwise flush
        // waits until all of them have been sent.
        if (m_socket.write(bytes) != bytes.size())
            throw stalled();
        flush();
    }

    std::optional<quint8> ask(const QByteArray& request) override
    {
        send(request);
        // A byte that is already buffered is read at once without waiting.
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(m_timeouts.answerMs))
            return std::nullopt;
        char answer = 0;
        if (!m_socket.getChar(&answer))
            return std::nullopt;
        return quint8(answer);
    }

    void close() override
    {
        flush();
        m_socket.disconnectFromHost();
        // Waits only when the disconnect did not finish at once. It then gives the socket up to
        // stallMs before throwing.
        if (m_socket.state() != QAbstractSocket::UnconnectedState && !m_socket.waitForDisconnected(m_timeouts.stallMs))
            throw stalled();
    }

private:
    void flush()
    {
        // Each wait gets its own stallMs, so the limit applies to each stall rather than to the
        // whole flush.
        while (m_socket.bytesToWrite() > 0)
            if (!m_socket.waitForBytesWritten(m_timeouts.stallMs))
                throw stalled();
    }

    QString m_where;
    LinkTimeouts m_timeouts;
    QTcpSocket m_socket;
};

} // namespace

// Opening happens in the constructor, so a failure comes out of this call as a thrown
// OperationError.
std::unique_ptr<EscPosLink> openDeviceLink(const QString& path, const LinkTimeouts& timeouts)
{
    return std::make_unique<DeviceLink>(path, timeouts);
}

std::unique_ptr<EscPosLink> openNetworkLink(const QString& host, int port, const LinkTimeouts& timeouts)
{
    return std::make_unique<NetworkLink>(host, port, timeouts);
}

} // namespace printers
