#pragma once

#include "pos/receipt_draft.h"
#include "pos/recorded_sale.h"

namespace pos {

// What a sale's VENDAS rows keep of the receipt printed at its finishing.
RecordedReceipt receiptRecord(const ReceiptDraft& draft);

// The receipt of a recorded sale as its finishing printed it (without the
// receipt message); a sale recorded without its receipt shows its rows'
// totals and payments below the items.
ReceiptDraft recordedReceiptDraft(const ReceiptCompany& company, const RecordedSale& sale);

// The second copy of a recorded sale's receipt: the receipt printed at its
// finishing, with `message` under it, marked "2a Via"; for a sale recorded
// without its receipt, the copy built from its rows alone.
QStringList receiptCopy(const ReceiptCompany& company, const RecordedSale& sale, const QString& message);

} // namespace pos
