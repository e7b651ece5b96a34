#pragma once

#include "core/money.h"
#include "pos/receipt_builder.h"
#include "pos/sale_item.h"

#include <QList>
#include <QStringList>

namespace pos {

// The non-fiscal receipt of one sale as it stands: what the sale screen shows
// beside the items, what finishing completes and prints, and what a second
// copy shows again. Its lines are rendered from it, never read back out of a
// screen.
struct ReceiptDraft {
    // The block under the items.
    enum class Totals {
        None,         // while items are entered
        Provisional,  // finishing opened: the total, no discount on the sale
        SaleDiscount, // a discount on the whole sale: the items without their discount lines, the full block
    };

    ReceiptCompany company;
    QString saleNumber;
    QString started; // short date and long time the sale started
    // After "CLIENTE: ": empty until the sale is confirmed, then code-name
    // ("-" without a customer).
    QString customer;
    QList<SaleItem> items;
    Totals totals = Totals::None;
    // The payment lines and, after them, each instalment screen's lines, as
    // the sale was confirmed.
    QStringList payments;
    QStringList plans;
    // The receipt message under its rule, once "Imprimir" was pressed.
    QStringList message;
    // A second copy ("2a Via" under the title).
    bool copy = false;

    core::Money subtotal() const; // the items' subtotals
    core::Money total() const;    // what the items charge
    QStringList header() const;
    QStringList body() const;
    QStringList lines() const { return header() + body(); }
};

// The customer line's text once the sale is confirmed.
QString receiptCustomer(const QString& code, const QString& name);

} // namespace pos
