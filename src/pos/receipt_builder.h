#pragma once

#include "core/money.h"
#include "pos/sale_item.h"

#include <QList>
#include <QStringList>

namespace data {
class Connection;
}

namespace pos {

struct RecordedSale;

// The shop as the receipt header names it (EMPRESA).
struct ReceiptCompany {
    QString fantasyName;
    QString address;
    QString number;
    QString district;
    QString cnpj;
    QString stateRegistration;
    QString phone;
};

ReceiptCompany readReceiptCompany(data::Connection& connection);

// The 42-column non-fiscal receipt of a sale as it is built on screen.
namespace receipt {

// The eleven header lines; a second copy has "2a Via" under the title.
QStringList header(const ReceiptCompany& company, const QString& saleNumber, const QString& started,
                   const QString& customer = {}, bool copy = false);
// One item's block: its number line ("001"; from 1000 on all the digits), the quantity and
// price line and, when it has a discount and withDiscount, the discount line.
QStringList itemBlock(int itemNumber, const SaleItem& item, bool withDiscount = true);
// Every item's block, numbered from 1.
QStringList items(const QList<SaleItem>& items);
// Every item's block numbered from 1 without discount lines: the body as a
// sale discount rebuilds it, before its totals block.
QStringList itemsWithoutDiscount(const QList<SaleItem>& items);
// The totals shown while the sale is handed to finishing.
QStringList provisionalTotals(core::Money total);
// The totals block of a sale with a sale discount (subtotal = sum of the
// items' subtotals, total = what is charged).
QStringList totals(core::Money subtotal, core::Money discount, core::Money total);
// The receipt message under a rule, appended once when the receipt is
// printed: one line per line of the message, an empty message an empty line.
QStringList message(const QString& text);
// The second receipt ("2a Via") of a sale recorded without its receipt,
// built from its rows alone, its payments included.
QStringList reprint(const ReceiptCompany& company, const RecordedSale& sale);
// What that receipt shows below its header: the items, the totals and the
// payments as they were recorded.
QStringList recordedBody(const RecordedSale& sale);
// The same without the items: the totals and the payments.
QStringList recordedPayments(const RecordedSale& sale);

} // namespace receipt
} // namespace pos
