#pragma once

#include <QtGlobal>

namespace data {
class Connection;
}
namespace platform {
class OperationError;
}

namespace pos {

class SaleDatabases;

// Whether sale `number` of terminal `machine` is in the VENDAS of `sales`.
// Rows of the same number recorded by another terminal are another sale:
// refused with an OperationError, never taken for this one (its items would
// be dropped as recorded). Rows without a terminal, or a terminal without a
// number, cannot tell and count as recorded.
bool saleRecordedIn(data::Connection& sales, qint32 number, int machine);
// The items of sale `number` gone from the sale in progress (VENDASTMP).
void removeSaleItems(data::Connection& local, qint32 number);

// Run when the sale screen opens, before the sale in progress is taken up:
// removes the items of sales already recorded (the program ended between
// recording and removal). Returns the number of sales cleared. Throws
// data::DbError.
int clearRecordedLeftovers(SaleDatabases& databases);

// A client marks a sale's items as sent before booking it on the server;
// when the answer is lost and the server cannot be asked, the items stay
// marked and the sale may be recorded there. Such a sale is neither
// cancelled nor altered until the server says which.
enum class SentSale {
    NotSent,     // no item is marked: the sale is the terminal's to change
    Unanswered,  // marked, and the server cannot be asked now
    Recorded,    // the server holds it: its items were removed
    NotRecorded, // the server does not hold it: its items were unmarked
};
// Finds out for sale `number` of the sale in progress, asking the server
// when it is reachable, and clears or unmarks the items as the answer says.
// Throws data::DbError (the terminal's database failed).
SentSale checkSentSale(SaleDatabases& databases, qint32 number);

enum class SaleChange { Cancel, Alter };
// The refusal of a change to a sale found Unanswered or Recorded.
platform::OperationError sentSaleRefusal(SentSale state, qint32 number, SaleChange change);

} // namespace pos
