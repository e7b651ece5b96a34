#pragma once

#include <QDateTime>

namespace data {
class Transaction;
}

namespace admin {

// What the demo shop shows at the first login: the company's logo, a payable
// due today, an overdue receivable and exactly two monitored products below
// their minimum stock. Runs after the catalogue and the customers are in.
void addReminderDemo(data::Transaction& tr, const QDateTime& now);

} // namespace admin
