#pragma once

#include <QString>

namespace synchronization {

// Where the mirror and the hand-back report what they are doing: the table
// being copied, a status text and a progress bar running over a range.
class SyncProgress {
public:
    virtual ~SyncProgress() = default;
    // The mirror starts copying its number-th table of count; a single status
    // line shows it as "Tabela 3 de 10".
    virtual void tableStarts(int number, int count)
    {
        setStatus(QStringLiteral("Tabela %1 de %2").arg(number).arg(count));
    }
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
