#pragma once

#include <QString>

namespace synchronization {

// Where the mirror and the hand-back report what they are doing: a status
// text and a progress bar running over a range.
class SyncProgress {
public:
    virtual ~SyncProgress() = default;
    virtual void setStatus(const QString& text) = 0;
    virtual void setRange(int maximum) = 0;
    virtual void setPosition(int position) = 0;
};

class SilentProgress final : public SyncProgress {
public:
    void setStatus(const QString&) override {}
    void setRange(int) override {}
    void setPosition(int) override {}
};

} // namespace synchronization
