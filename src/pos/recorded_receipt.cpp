/*
 * Converts between a printed receipt draft and what a recorded sale keeps of it, and rebuilds
 * second copies from the record.
 */
#include "pos/recorded_receipt.h"

#include "core/ptbr.h"

namespace pos {

RecordedReceipt receiptRecord(const ReceiptDraft& draft)
{
    // Payments and instalment lines are stored as one list, so a rebuilt draft puts them all in
    // payments and leaves plans empty.
    return {draft.started, draft.customer, draft.totals == ReceiptDraft::Totals::SaleDiscount,
            draft.payments + draft.plans};
}

ReceiptDraft recordedReceiptDraft(const ReceiptCompany& company, const RecordedSale& sale)
{
    ReceiptDraft draft;
    draft.company = company;
    draft.saleNumber = QString::number(sale.number);
    draft.items = sale.items;
    if (sale.receipt) {
        draft.started = sale.receipt->started;
        draft.customer = sale.receipt->customer;
        // Finishing showed the provisional totals unless the sale was discounted.
        draft.totals =
            sale.receipt->saleDiscount ? ReceiptDraft::Totals::SaleDiscount : ReceiptDraft::Totals::Provisional;
        draft.payments = sale.receipt->payments;
        return draft;
    }
    // Without a stored receipt the header is rebuilt from the sale's date and time, and the totals
    // mode stays None because recordedPayments already carries the totals.
    draft.started = core::ptbr::date(sale.date) + QLatin1Char(' ') + core::ptbr::time(sale.time);
    if (sale.customer.identified())
        draft.customer = receiptCustomer(QString::number(sale.customer.code), sale.customer.name);
    draft.payments = receipt::recordedPayments(sale);
    return draft;
}

QStringList receiptCopy(const ReceiptCompany& company, const RecordedSale& sale, const QString& message)
{
    if (!sale.receipt)
        return receipt::reprint(company, sale);
    ReceiptDraft draft = recordedReceiptDraft(company, sale);
    draft.copy = true;
    draft.message = receipt::message(message);
    return draft.lines();
}

} // namespace pos
