#pragma once

#include <QString>

namespace startup {

// Where the local mirror, and the hand-back of offline work offered before
// it, show what they are doing: which table of how many is being copied, a
// status text ("Excluindo Clientes", "Sincronizando caixa...") and a
// progress bar running over a range. Each call is visible at once.
class MirrorDisplay {
public:
    virtual ~MirrorDisplay() = default;
    virtual void tableStarts(int number, int count) = 0;
    virtual void setStatus(const QString& text) = 0;
    virtual void setRange(int maximum) = 0;
    virtual void setPosition(int position) = 0;
};

} // namespace startup
