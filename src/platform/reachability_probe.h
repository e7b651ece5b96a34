#pragma once

#include <QString>

#include <chrono>

namespace platform {

// Whether a server machine answers on the network.
class ReachabilityProbe {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{4000};

    virtual ~ReachabilityProbe() = default;

    // target is an address or a host name, optionally followed by ":" and a
    // TCP port ("192.168.0.10", "SERVIDOR", "127.0.0.1:3051").
    virtual bool answers(const QString& target, std::chrono::milliseconds timeout = DefaultTimeout) = 0;
};

// The network itself. A bare address or name gets one ICMP echo (56 data
// bytes, TTL 64) through an unprivileged ICMP datagram socket; where the
// system refuses such sockets (or for IPv6) a TCP connection to the database
// port 3050 stands in for it. A target with a port is tried by a TCP
// connection to that port only.
class SystemReachabilityProbe final : public ReachabilityProbe {
public:
    static constexpr quint16 DatabasePort = 3050;

    bool answers(const QString& target, std::chrono::milliseconds timeout = DefaultTimeout) override;
};

// True when a TCP connection to host:port is accepted within timeout.
bool tcpPortAnswers(const QString& host, quint16 port, std::chrono::milliseconds timeout);

} // namespace platform
