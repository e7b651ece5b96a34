#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "purchasing/order_receipt.h"
#include "purchasing/supplier_invoice.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace purchasing {

// How an invoice item stands against the shop's products.
enum class ItemMatch {
    Matched, // a product found (by barcode or the supplier's code) or chosen
    ToMatch, // neither found: a product is still to be chosen or registered
    New,     // to be registered as a new product when the goods are received
};
QString itemMatchText(ItemMatch match); // "Associado", "A associar", "Novo"

// What a new product is registered with.
struct NewProduct {
    QString name;          // NMPROD
    QString barcode;       // CODBARRAS; empty for none
    QString unit;          // UNIDMED, registered as a unit when the shop has none by that name
    core::Money salePrice; // VLVENDA, above the cost
};

// An invoice item and the product it goes into the shop's stock as.
struct ReviewedItem {
    InvoiceItem item;
    ItemMatch match = ItemMatch::ToMatch;
    std::optional<int> product; // CODPROD when matched
    QString productName;
    QString matchedBy; // how the product was found, for the review
    // The shop's units in one unit of the supplier (12 for a box of 12).
    core::Quantity factor = core::Quantity::fromInt(1);
    NewProduct draft; // what a new product is registered with

    // The shop's units received: quantity × factor, to three decimals.
    core::Quantity stockQuantity() const;
    // What the item costs, less its discount, to two decimals.
    core::Money value() const;
    // The cost of one of the shop's units, to two decimals.
    core::Money unitCost() const;
};

// An invoice as the shop sees it: its supplier and items matched.
struct InvoiceReview {
    SupplierInvoice invoice;
    std::optional<int> supplier;      // CODFORN of the supplier with the issuer's CNPJ
    QString supplierName;             // NMFANT, or the issuer's name when unregistered
    std::optional<qint64> receivedAs; // the order an earlier import made of it
    QList<ReviewedItem> items;

    // Every item has a product or is to be registered.
    bool isComplete() const;
};

// What "Receber" was given.
struct InvoiceReceiptInput {
    QDate deliveryDate;  // DT_ENTREGA
    QString paymentForm; // FORMA_PGTO, one of paymentForms()
};

struct InvoiceReceiptOutcome {
    qint64 order = 0;           // COD_PED
    int supplier = 0;           // CODFORN, registered now when it was not
    bool foundReceived = false; // the answer to the commit was lost and the invoice is found received
    // The receipt's payment: for "Crediário", the plan filled with the
    // invoice's instalments as the proposal.
    ReceiptOutcome receipt;
};

QString alreadyReceivedText(qint64 order);

// Goods received from a supplier's electronic invoice: its items matched to
// products, then one purchase order created and received through the
// order receipt, all in one transaction: the supplier and new products
// registered, the supplier's item codes remembered, the stock raised once
// and the invoice's access key kept so it is never received again.
class SupplierInvoiceImport {
public:
    using Clock = std::function<QDateTime()>;

    SupplierInvoiceImport(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                          cash::CashRegisterStatus& status, Clock clock = {});

    // The supplier by CNPJ, whether the invoice was received already, and
    // each item matched: by the remembered supplier code (with its factor),
    // else by barcode (cEAN, then cEANTrib). An item with an unknown barcode
    // is offered as new; one without, to match.
    InvoiceReview review(const SupplierInvoice& invoice);

    // A product chosen for an item: its name, or nothing when there is none.
    std::optional<QString> productName(int product);

    // "Receber". Refuses (platform::OperationError, nothing written) an item
    // without a product, a factor not above zero, a new product without
    // name, unit or a sale price above its cost, an invoice received before,
    // and what the receipt refuses. Throws data::DbError (nothing written;
    // when the answer to the commit was lost, the invoice is found received
    // and the outcome says so).
    InvoiceReceiptOutcome receive(const InvoiceReview& review, const InvoiceReceiptInput& input);

private:
    void check(const InvoiceReview& review) const;
    int registerSupplier(const InvoiceIssuer& issuer, int code, const QDateTime& now);
    int registerProduct(const ReviewedItem& item, int code, int supplier, const QString& supplierName,
                        const QDateTime& now);
    void remember(int supplier, const ReviewedItem& item, int product, const QDateTime& now);
    qint64 createReceivedOrder(const InvoiceReview& review, int supplier, const QString& supplierName,
                               const QList<int>& products, qint64 code, const InvoiceReceiptInput& input,
                               const QDateTime& now);

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
};

} // namespace purchasing
