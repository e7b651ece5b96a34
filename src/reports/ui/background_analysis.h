#pragma once

#include "data/database.h"
#include "data/role.h"
#include "reports/analysis_control.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace data {
class Connection;
}

namespace reports {

// Runs a report's analysis on a thread of its own, over an attachment of its
// own to the database (a connection is never shared between threads), so the
// screen stays responsive: progress and the end arrive as signals on the
// screen's thread, and cancel() stops the analysis, a statement the database
// is running included.
class BackgroundAnalysis final : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(data::Connection& connection, const AnalysisControl& control)>;

    BackgroundAnalysis(data::ConnectionParams database, data::Role role, QObject* parent = nullptr);
    ~BackgroundAnalysis() override; // cancels a running analysis and waits for it

    bool isRunning() const { return m_running; }
    // Starts work unless an analysis is running already.
    bool start(Work work);
    void cancel();

    // After finished(): whether the analysis was stopped, and what it threw.
    bool wasCancelled() const { return m_wasCancelled; }
    void rethrowFailure() const;

Q_SIGNALS:
    void progressed(int done, int total);
    void finished();

private:
    void run(const Work& work);
    void join();

    data::ConnectionParams m_database;
    data::Role m_role;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancelRequested{false};
    bool m_wasCancelled = false;
    std::exception_ptr m_failure;
    std::mutex m_attachment;     // guards m_working
    isc_db_handle m_working = 0; // the work's attachment while it runs
};

} // namespace reports
