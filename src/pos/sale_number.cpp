#include "pos/sale_number.h"

#include <limits>

namespace pos {

std::optional<qint32> composeSaleNumber(const QString& machine, qint64 cashRegister, qint64 counter)
{
    const QString m = machine.trimmed();
    if (m.isEmpty() || cashRegister < 0 || counter < 0)
        return std::nullopt;
    for (QChar c : m)
        if (!c.isDigit() || c.unicode() >= 128)
            return std::nullopt;
    const QString digits = m + QString::number(cashRegister) + QString::number(counter);
    if (digits.size() > 10)
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace pos
