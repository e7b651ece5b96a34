/*
 * A background thread asks serverGone once per interval and, each time it answers yes, aborts the
 * server's link; the destructor sets the stop flag under the mutex, wakes the thread and joins it.
 */
#include "data/server_watchdog.h"

#include "data/database.h"

namespace data {

// m_thread is the last member, so the thread starts only after every field it reads is set.
ServerWatchdog::ServerWatchdog(Database& server, std::function<bool()> serverGone, std::chrono::milliseconds interval)
    : m_server(server), m_serverGone(std::move(serverGone)), m_interval(interval), m_thread([this] { run(); })
{
}

ServerWatchdog::~ServerWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ServerWatchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
        lock.unlock();
        // An attachment made while the verdict was being taken is left alone.
        const quint64 attachment = m_server.attachments();
        if (m_serverGone())
            m_server.abortLink(attachment);
        lock.lock();
    }
}

} // namespace data
