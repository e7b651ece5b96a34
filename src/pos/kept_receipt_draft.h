#pragma once

#include "pos/receipt_draft.h"

namespace platform {
class InstallRoot;
}

namespace pos {

// The receipt of the sale in progress is kept beside it in the sale's file
// (nrVenda.ini: the customer in section VENDA, the totals block and the
// payment, instalment and message lines in section CUPOM), so a program
// started again shows the same receipt. The number and start are the sale's
// own keys; the items are the sale's rows. Throws an OperationError when the
// file cannot be written.
void keepReceiptDraft(const platform::InstallRoot& root, const ReceiptDraft& draft);
// Fills what was kept into `draft` (number, start and items untouched).
void readKeptReceiptDraft(const platform::InstallRoot& root, ReceiptDraft& draft);

} // namespace pos
