#pragma once

#include <QDate>

namespace data {
class DataModule;
}

namespace startup {

// The start-up checks: the shared CAP, CAR and PRODUTO datasets are narrowed
// to what the reminders check reports (it restores their designed queries).

// Open payables due today or earlier.
void selectDuePayables(data::DataModule& server, const QDate& today);
// Open receivables due today or earlier.
void selectDueReceivables(data::DataModule& server, const QDate& today);
// Products at or below their minimum stock that are to be reported.
void selectLowStockProducts(data::DataModule& server);

// All three, one after another.
void selectDueItems(data::DataModule& server, const QDate& today);

} // namespace startup
