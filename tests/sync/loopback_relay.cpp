/*
 * Relays TCP connections from a loopback port to a target port on a worker thread, so a test can
 * make the network vanish under a client. The constructor binds a free port and starts run. cut,
 * silence and restore send a one-byte command through a pipe that wakes the thread's poll, and the
 * destructor sends Stop and joins. Cut resets every link and stops listening; silence stops
 * listening and freezes links without closing them; restore listens on the same port again and
 * resumes forwarding.
 */
#include "loopback_relay.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <vector>

namespace {

int listenOn(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0)
        qFatal("relay: cannot listen on 127.0.0.1:%u (errno %d)", port, errno);
    return fd;
}

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

quint16 boundPort(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Blocking write of everything read (a loopback peer always drains).
bool forward(int from, int to)
{
    char buffer[65536];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    // Zero means the peer closed and a negative value means an error; either one ends the link.
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE.
        const ssize_t n = ::send(to, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Ends both sides at once, as a dropped network does (a reset, not a goodbye).
void reset(int fd)
{
    // A zero linger time makes close send a reset instead of a normal shutdown.
    const linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

} // namespace

LoopbackRelay::LoopbackRelay(quint16 targetPort) : m_targetPort(targetPort)
{
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        qFatal("relay: no pipe");
    // m_port keeps the chosen port so that restore can listen on it again.
    const int listener = listenOn(0);
    m_port = boundPort(listener);
    m_thread = std::thread([this, listener] { run(listener); });
}

LoopbackRelay::~LoopbackRelay()
{
    // Stop must reach the thread before join, which would otherwise wait forever on a poll with no
    // timeout.
    send(Command::Stop);
    m_thread.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void LoopbackRelay::cut()
{
    send(Command::Cut);
    m_up = false;
}

void LoopbackRelay::silence()
{
    send(Command::Silence);
    m_up = false;
}

void LoopbackRelay::restore()
{
    send(Command::Restore);
    m_up = true;
}

void LoopbackRelay::send(Command command)
{
    const char c = char(command);
    if (::write(m_wake[1], &c, 1) != 1)
        qFatal("relay: cannot reach its thread");
}

void LoopbackRelay::run(int listener)
{
    struct Link {
        int client;
        int server;
    };
    std::vector<Link> links;
    bool silent = false;
    const auto cutAll = [&] {
        for (const Link& l : links) {
            reset(l.client);
            reset(l.server);
        }
        m_cutConnections += int(links.size());
        links.clear();
    };
    for (;;) {
        // The wake pipe is always at index 0 and the listener, while open, at index 1; the links
        // follow in pairs.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
        if (listener >= 0)
            fds.push_back({listener, POLLIN, 0});
        const size_t firstLink = fds.size();
        // While silent, the links are not polled, so their data stays queued and both ends wait
        // without any error.
        for (const Link& l : silent ? std::vector<Link>() : links) {
            fds.push_back({l.client, POLLIN, 0});
            fds.push_back({l.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            qFatal("relay: poll failed (errno %d)", errno);
        }
        if (fds[0].revents) {
            char command = 0;
            if (::read(m_wake[0], &command, 1) != 1)
                continue;
            if (command == char(Command::Stop)) {
                cutAll();
                if (listener >= 0)
                    ::close(listener);
                return;
            }
            if (command == char(Command::Cut) || command == char(Command::Silence)) {
                if (command == char(Command::Cut))
                    cutAll();
                silent = command == char(Command::Silence);
                if (listener >= 0)
                    ::close(listener);
                listener = -1;
            } else if (command == char(Command::Restore)) {
                silent = false;
                if (listener < 0)
                    listener = listenOn(m_port);
            }
            continue; // the descriptors polled may be gone
        }
        if (silent)
            continue;
        std::vector<Link> open;
        for (size_t i = 0; i < links.size(); ++i) {
            // Link i's client and server sit at firstLink + 2i and firstLink + 2i + 1; with the
            // listener open, link 1 is at 4 and 5.
            const pollfd& c = fds[firstLink + 2 * i];
            const pollfd& s = fds[firstLink + 2 * i + 1];
            bool alive = true;
            if (c.revents)
                alive = forward(links[i].client, links[i].server);
            if (alive && s.revents)
                alive = forward(links[i].server, links[i].client);
            if (alive) {
                open.push_back(links[i]);
            } else {
                // One side closed on its own: close the other gently.
                ::close(links[i].client);
                ::close(links[i].server);
            }
        }
        links.swap(open);
        if (listener >= 0 && fds[1].revents) {
            // Accepted after the links are handled, so the new link is never matched against this
            // round's descriptors.
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = connectTo(m_targetPort);
                // An unreachable target ends the client with a reset.
                if (server < 0)
                    reset(client);
                else
                    links.push_back({client, server});
            }
        }
    }
}
