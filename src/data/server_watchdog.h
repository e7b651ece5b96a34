#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace data {

class Database;

// Keeps a terminal from freezing on a server gone silent (its machine powered
// off, a cable pulled): no reset reaches the terminal, so a call waits on the
// half-open link until TCP gives up, minutes later. From a thread of its own
// the watchdog asks serverGone every interval and, while it says so, closes
// the server attachment's link: the blocked call (or the next one) fails at
// once as a lost connection, which the program already handles by going on
// offline.
class ServerWatchdog {
public:
    ServerWatchdog(Database& server, std::function<bool()> serverGone,
                   std::chrono::milliseconds interval = std::chrono::milliseconds(500));
    ~ServerWatchdog();
    ServerWatchdog(const ServerWatchdog&) = delete;
    ServerWatchdog& operator=(const ServerWatchdog&) = delete;

private:
    void run();

    Database& m_server;
    std::function<bool()> m_serverGone;
    std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace data
