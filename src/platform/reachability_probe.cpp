/*
 * Decides whether a host answers on the network. It parses an optional port, then resolves the
 * host to one address, preferring IPv4. A target with a port is tried only by a TCP connection to
 * that port. Otherwise one ICMP echo is sent through an unprivileged datagram socket. When the
 * echo cannot be tried (an IPv6 address, or the socket is refused), a TCP connection to
 * DatabasePort decides instead.
 */
#include "platform/reachability_probe.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <optional>

namespace platform {

namespace {

constexpr int EchoDataBytes = 56;
constexpr int EchoTtl = 64;

struct Target {
    QString host;
    std::optional<quint16> port;
};

// "host" or "host:port"; an IPv6 address (several ":") never carries a port.
Target parseTarget(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = trimmed.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port <= 65535)
            return {trimmed.left(colon), static_cast<quint16>(port)};
    }
    return {trimmed, std::nullopt};
}

std::optional<QHostAddress> resolve(const QString& host)
{
    // A literal address is used as is, with no name lookup.
    const QHostAddress literal(host);
    if (!literal.isNull())
        return literal;
    const QHostInfo info = QHostInfo::fromName(host);
    std::optional<QHostAddress> found;
    // The first IPv4 address wins; failing that, the first address of any family; nothing when the
    // lookup found no address.
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
        if (!found)
            found = address;
    }
    return found;
}

// Closes its descriptor on scope exit, so every early return in icmpEcho releases the socket.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// One echo to an IPv4 address: true on a reply, false on none within the
// timeout, nothing when the system refuses the socket.
std::optional<bool> icmpEcho(const QHostAddress& address, std::chrono::milliseconds timeout)
{
    // A datagram ICMP socket needs no raw-socket privilege. Failure here returns nullopt rather
    // than false, so that the caller falls back to TCP.
    FileDescriptor socket(::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP));
    if (socket.get() < 0)
        return std::nullopt;
    // The result of setting the TTL is not checked, so on failure the system default applies.
    const int ttl = EchoTtl;
    ::setsockopt(socket.get(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    // toIPv4Address gives host byte order; htonl converts it to the network order sockaddr_in
    // needs.
    destination.sin_addr.s_addr = htonl(address.toIPv4Address());

    constexpr quint16 sequence = 1;
    // The header is followed by 56 data bytes holding 0, 1, 2, … 55.
    std::array<unsigned char, sizeof(icmphdr) + EchoDataBytes> packet{};
    auto* header = reinterpret_cast<icmphdr*>(packet.data());
    header->type = ICMP_ECHO;
    header->code = 0;
    header->un.echo.sequence = htons(sequence); // the kernel fills in the identifier and the checksum
    for (int i = 0; i < EchoDataBytes; ++i)
        packet[sizeof(icmphdr) + i] = static_cast<unsigned char>(i);

    // A failed send counts as no answer, not as a refused socket, so no TCP fallback follows.
    if (::sendto(socket.get(), packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&destination),
                 sizeof destination) < 0)
        return false;

    const QDeadlineTimer deadline(timeout);
    // Loops because non-matching datagrams are skipped; each poll waits only for the time still
    // left before the deadline.
    while (!deadline.hasExpired()) {
        pollfd waiting{socket.get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(deadline.remainingTime()));
        // A poll interrupted by a signal is retried with the remaining time.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        std::array<unsigned char, 1500> reply{};
        const ssize_t received = ::recv(socket.get(), reply.data(), reply.size(), 0);
        // The reply is read as starting with the ICMP header; anything shorter than one is
        // ignored.
        if (received < static_cast<ssize_t>(sizeof(icmphdr)))
            continue;
        const auto* answer = reinterpret_cast<const icmphdr*>(reply.data());
        if (answer->type == ICMP_ECHOREPLY && ntohs(answer->un.echo.sequence) == sequence)
            return true;
    }
    return false;
}

} // namespace

bool tcpPortAnswers(const QString& host, quint16 port, std::chrono::milliseconds timeout)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // The chrono timeout is narrowed to the int milliseconds waitForConnected takes.
    const bool connected = socket.waitForConnected(static_cast<int>(timeout.count()));
    // Drops the connection at once; the probe only needs to know whether it was accepted.
    socket.abort();
    return connected;
}

bool SystemReachabilityProbe::answers(const QString& target, std::chrono::milliseconds timeout)
{
    const Target parsed = parseTarget(target);
    // A blank target never answers.
    if (parsed.host.isEmpty())
        return false;
    const std::optional<QHostAddress> address = resolve(parsed.host);
    if (!address)
        return false;
    if (parsed.port)
        return tcpPortAnswers(address->toString(), *parsed.port, timeout);
    if (address->protocol() == QAbstractSocket::IPv4Protocol) {
        if (const std::optional<bool> echoed = icmpEcho(*address, timeout))
            return *echoed;
    }
    // Reached for IPv6 addresses and when the system refuses the ICMP socket.
    return tcpPortAnswers(address->toString(), DatabasePort, timeout);
}

} // namespace platform
