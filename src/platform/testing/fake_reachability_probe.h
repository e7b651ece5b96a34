/*
 * Matches the exact target text against a set, with no parsing or resolution, so "host" and
 * "host:3050" are separate entries.
 */
#pragma once

#include "platform/reachability_probe.h"

#include <QSet>
#include <QStringList>

namespace platform::testing {

// Answers for the targets the test marks as reachable and records every probe.
class FakeReachabilityProbe final : public ReachabilityProbe {
public:
    void setReachable(const QString& target, bool reachable = true)
    {
        // Marking a target twice keeps one entry; unmarking removes it whatever was done before.
        if (reachable)
            m_reachable.insert(target);
        else
            m_reachable.remove(target);
    }

    bool answers(const QString& target, std::chrono::milliseconds timeout = DefaultTimeout) override
    {
        m_probed << target;
        // probed keeps every target in call order, repeats included, but only the latest timeout
        // is kept.
        m_lastTimeout = timeout;
        return m_reachable.contains(target);
    }

    const QStringList& probed() const { return m_probed; }
    std::chrono::milliseconds lastTimeout() const { return m_lastTimeout; }

private:
    QSet<QString> m_reachable;
    QStringList m_probed;
    // Zero until the first probe.
    std::chrono::milliseconds m_lastTimeout{0};
};

} // namespace platform::testing
