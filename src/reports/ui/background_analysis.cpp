/*
 * Runs one piece of work at a time on its own std::thread over a fresh Connection. start resets
 * the result state and launches run. run publishes the attachment handle under m_attachment so
 * cancel can stop it with fb_cancel_operation, and it gives the work a control that reads the
 * cancel flag and emits progress. The outcome is posted back to the object's thread, which clears
 * m_running, joins the thread and emits finished.
 */
#include "reports/ui/background_analysis.h"

#include "data/connection.h"

namespace reports {

BackgroundAnalysis::BackgroundAnalysis(data::ConnectionParams database, data::Role role, QObject* parent)
    : QObject(parent), m_database(std::move(database)), m_role(role)
{
}

BackgroundAnalysis::~BackgroundAnalysis()
{
    cancel();
    join();
}

bool BackgroundAnalysis::start(Work work)
{
    if (m_running)
        return false;
    join();
    m_cancelRequested = false;
    m_wasCancelled = false;
    m_failure = nullptr;
    m_running = true;
    m_thread = std::thread([this, work = std::move(work)] { run(work); });
    return true;
}

void BackgroundAnalysis::cancel()
{
    if (!m_running)
        return;
    m_cancelRequested = true;
    // The lock keeps run from clearing m_working during the call; fb_cancel_raise makes the
    // running statement fail with the engine's error.
    const std::lock_guard lock(m_attachment);
    if (m_working) {
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &m_working, fb_cancel_raise);
    }
}

void BackgroundAnalysis::rethrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void BackgroundAnalysis::run(const Work& work)
{
    bool cancelled = false;
    std::exception_ptr failure;
    try {
        data::Connection connection(m_role);
        connection.open(m_database);
        {
            const std::lock_guard lock(m_attachment);
            // Set only while the work runs and reset to 0 on every way out of it, thrown or not,
            // so cancel never targets a finished attachment.
            m_working = *connection.database().handle();
        }
        AnalysisControl control;
        control.cancelled = [this] { return m_cancelRequested.load(); };
        control.progress = [this](int done, int total) { Q_EMIT progressed(done, total); };
        try {
            work(connection, control);
        } catch (...) {
            const std::lock_guard lock(m_attachment);
            m_working = 0;
            throw;
        }
        const std::lock_guard lock(m_attachment);
        m_working = 0;
    } catch (const AnalysisCancelled&) {
        cancelled = true;
    } catch (...) {
        // A statement stopped by cancel() fails with the engine's own error.
        cancelled = m_cancelRequested;
        if (!cancelled)
            failure = std::current_exception();
    }
    // Published to the screen's thread with the signal.
    QMetaObject::invokeMethod(
        this,
        [this, cancelled, failure] {
            m_wasCancelled = cancelled;
            m_failure = failure;
            m_running = false;
            join();
            Q_EMIT finished();
        },
        Qt::QueuedConnection);
}

void BackgroundAnalysis::join()
{
    // Joining from the worker thread itself would throw std::system_error, so that case is
    // skipped.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

} // namespace reports
