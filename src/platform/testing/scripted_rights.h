#pragma once

#include "platform/access_rights.h"

#include <QList>
#include <QPair>

namespace platform::testing {

// Grants every right but those refused, and records what was asked.
class ScriptedRights final : public Rights {
public:
    bool allowed(RightKind kind, const QString& screenName) override
    {
        m_asked.append({kind, screenName});
        return !m_refused.contains(kind);
    }

    void refuse(RightKind kind) { m_refused.append(kind); }
    const QList<QPair<RightKind, QString>>& asked() const { return m_asked; }

private:
    QList<RightKind> m_refused;
    QList<QPair<RightKind, QString>> m_asked;
};

} // namespace platform::testing
