#pragma once

#include <QDate>
#include <QString>

namespace finance {

// What the settlement screen says of a receivable's due date today.
QString dueDateStatus(const QString& state, const QDate& due, const QDate& today);

} // namespace finance
