#pragma once

#include "platform/monitor_control.h"

namespace platform::testing {

// Counts the starts and stops asked for.
class FakeMonitorControl final : public MonitorControl {
public:
    void start() override { ++m_starts; }
    void stop() override { ++m_stops; }

    int starts() const { return m_starts; }
    int stops() const { return m_stops; }

private:
    int m_starts = 0;
    int m_stops = 0;
};

} // namespace platform::testing
