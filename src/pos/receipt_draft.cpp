/*
 * Renders a ReceiptDraft: sums its items, chooses the block under the items by its totals mode,
 * then appends the payments, plans and message as stored.
 */
#include "pos/receipt_draft.h"

namespace pos {

using core::Money;

Money ReceiptDraft::subtotal() const
{
    Money sum;
    for (const SaleItem& i : items)
        sum += i.subtotal;
    return sum;
}

Money ReceiptDraft::total() const
{
    Money sum;
    for (const SaleItem& i : items)
        sum += i.total;
    return sum;
}

QStringList ReceiptDraft::header() const { return receipt::header(company, saleNumber, started, customer, copy); }

QStringList ReceiptDraft::body() const
{
    QStringList lines;
    switch (totals) {
    case Totals::None:
        lines = receipt::items(items);
        break;
    case Totals::Provisional:
        lines = receipt::items(items) + receipt::provisionalTotals(total());
        break;
    case Totals::SaleDiscount:
        // The sale discount is derived as the items' subtotals minus their totals, e.g. 100,00
        // minus 90,00 prints 10,00.
        lines = receipt::itemsWithoutDiscount(items) + receipt::totals(subtotal(), subtotal() - total(), total());
        break;
    }
    return lines + payments + plans + message;
}

QString receiptCustomer(const QString& code, const QString& name)
{
    // Both parts are trimmed; an empty code and an empty name give just "-".
    return code.trimmed() + QLatin1Char('-') + name.trimmed();
}

} // namespace pos
