#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace data {
class Connection;
}

namespace cash {

// A query of closed shifts (AFCAIXA), its values bound, ordered by shift.
struct ShiftQuery {
    QString select;
    QVariantList params;
};

// The searches of the shift history and of the shift chart. Open shifts
// (AFCAIXA_TMP) are never among them. An empty register name means every
// register where a search allows it.
namespace shift_history {

enum class DateColumn { Opening, Closing }; // DT_ABERT, DT_FECH

ShiftQuery all(const QString& cashRegister = {});
// No shift (a list before its first search).
ShiftQuery none();
// One shift by its number, whatever register was chosen; nothing when the
// text is not a whole number.
std::optional<ShiftQuery> byShift(const QString& number);
ShiftQuery onDate(DateColumn column, const QDate& date, const QString& cashRegister = {});
// A period of one register (an empty name matches none).
ShiftQuery inPeriod(DateColumn column, const QDate& from, const QDate& to, const QString& cashRegister);

} // namespace shift_history

// One point of the shift chart: a shift's final balance at its closing date.
struct ClosingBalance {
    int shift = 0;
    QDate closed;
    core::Money balance;
};

// The final balances of the shifts a query lists, by closing date (shifts
// closed the same day in shift order).
QList<ClosingBalance> closingBalances(data::Connection& server, const ShiftQuery& query);

} // namespace cash
