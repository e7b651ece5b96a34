#pragma once

// A TCP relay on 127.0.0.1 in front of the test server, so a test can make the
// server unreachable the way a network does: cut() ends every connection
// (both ends see it at once) and refuses new ones until restore(); silence()
// refuses new ones and stops carrying data on the open ones without ending
// them, as a server machine powered off does (restore() carries them on). It
// relays on its own thread, whatever the test's thread is doing.
#include <QtGlobal>

#include <atomic>
#include <thread>

class LoopbackRelay {
public:
    explicit LoopbackRelay(quint16 targetPort);
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    quint16 port() const { return m_port; }
    bool isUp() const { return m_up; }
    // Connections the relay carried and ended in a cut.
    int cutConnections() const { return m_cutConnections; }

    void cut();
    void silence();
    void restore();

private:
    enum class Command : char { Cut = 'c', Silence = 'q', Restore = 'r', Stop = 's' };

    void send(Command command);
    void run(int listener);

    quint16 m_targetPort;
    quint16 m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_up{true};
    std::atomic<int> m_cutConnections{0};
    std::thread m_thread;
};
