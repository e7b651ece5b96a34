/*
 * Picks the wording the settlement screen shows for a receivable. A closed state wins over any
 * date, an invalid due date gives an empty text, and otherwise the sign and size of the day gap
 * choose the phrase.
 */
#include "finance/due_date_status.h"

namespace finance {

QString dueDateStatus(const QString& state, const QDate& due, const QDate& today)
{
    // The state is trimmed, so a padded "FECHADA" still counts as paid.
    if (state.trimmed() == QLatin1String("FECHADA"))
        return QStringLiteral("Esta conta já foi paga.");
    if (!due.isValid())
        return {};
    // Positive for a future due date. A due date three days before today gives −3 and reads
    // "venceu a 3 dia(s)".
    const qint64 days = today.daysTo(due);
    if (days == -1)
        return QStringLiteral("Esta conta venceu ontem.");
    if (days == -2)
        return QStringLiteral("Esta conta venceu ante ontem.");
    if (days < 0)
        return QStringLiteral("Esta conta venceu a %1 dia(s).").arg(-days);
    if (days == 0)
        return QStringLiteral("Esta conta vence hoje.");
    if (days == 1)
        return QStringLiteral("Esta conta vencerá amanhã.");
    if (days == 2)
        return QStringLiteral("Esta conta vencerá depois de amanhã.");
    return QStringLiteral("Esta conta vencerá em %1 dia(s).").arg(days);
}

} // namespace finance
