#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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

// SIT_PED: an order is "ABERTO" until it is received, then "FECHADO".
extern const QString OrderOpen;
extern const QString OrderClosed;

// "Forma de Pgto", in the order its list shows them.
enum class PaymentForm { Cash = 0, Credit = 1, BankAccount = 2 };
const QStringList& paymentForms();
// The form a FORMA_PGTO text names; nothing for any other text.
std::optional<PaymentForm> paymentFormOf(const QString& text);

// What the order registry types of an order (a PEDCOMPRAS row).
struct PurchaseOrderInput {
    std::optional<QDate> orderDate;        // DT_PED
    std::optional<QDate> expectedDelivery; // PREV_ENTREGA
    int supplier = 0;                      // COD_FORN, from the supplier search
    QString supplierName;                  // NM_FORN
    QString paymentForm;                   // FORMA_PGTO
};

// An order as stored.
struct PurchaseOrder {
    qint64 code = 0; // COD_PED
    std::optional<QDate> orderDate;
    std::optional<QDate> expectedDelivery;
    std::optional<QDate> deliveryDate; // DT_ENTREGA
    int supplier = 0;
    QString supplierName;
    QString paymentForm;
    QString documentKind;       // TP_DOC
    QString documentNumber;     // NR_DOC
    QString state;              // SIT_PED
    core::Money total;          // VL_TOT_PED: the sum of the items' ordered values
    core::Money deliveredTotal; // VL_TOT_QTD_FORN
    qint64 shift = 0;           // NRAFCAIXA

    bool isClosed() const { return state == OrderClosed; }
};

// An item of an order (a LISTAPEDCOMPRAS row).
struct OrderItem {
    qint64 key = 0;              // NRCAD
    qint64 order = 0;            // NRPED
    int product = 0;             // CODPROD
    QString barcode;             // CODBARRASPROD
    QString name;                // NMPROD
    QString unit;                // UN
    core::Money cost;            // VLCTPROD: the product's total cost when the item was entered
    core::Quantity ordered;      // QTDPED
    core::Money orderedValue;    // VLQTDPED
    core::Quantity delivered;    // QTDFORN
    core::Money discountPercent; // PCT_DESC
    core::Money discount;        // VL_DESC
    core::Money deliveredValue;  // VLQTDFORN
};

// The value of an ordered quantity at a cost, as VLQTDPED stores it.
core::Money orderedValue(core::Quantity quantity, core::Money cost);

// An item being entered: the product chosen and the quantity asked for.
struct NewOrderItem {
    qint64 order = 0;
    std::optional<int> product;
    core::Quantity quantity;
    // The row's key once an attempt drew it: an attempt that finds the row
    // saved (the answer to its commit was lost) saves nothing more.
    std::optional<qint64> key;
};

// The refusals the registry shows.
QString requiredFieldsText(); // "Campos em destaque obrigatórios!"
QString closedOrderText();    // "Pedido fechado!"
// Refuses a change to an order that is no longer open, in the caller's unit
// of work: "Pedido fechado!" when it is received, else that it is gone.
[[noreturn]] void refuseNotOpen(data::Connection& server, qint64 order);

// The purchase-order registry: orders and their items. Every change is one
// transaction; the order total moves by the saved item's value in the same
// transaction as the item, so it stays the sum of the saved items. Items of a
// received order can be neither added nor removed. Rights are those of the
// module "FCadPedCompras".
class PurchaseOrders {
public:
    using Clock = std::function<QDateTime()>;

    PurchaseOrders(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                   cash::CashRegisterStatus& status, Clock clock = {});

    // Each throws platform::OperationError (a refused right or check, nothing
    // written) and data::DbError (nothing written).

    // A new open order in the open shift, stamped with today, now and the
    // login; its total starts at 0. Returns COD_PED.
    qint64 create(const PurchaseOrderInput& input);
    // Changes what the registry types of an order.
    void change(qint64 code, const PurchaseOrderInput& input);
    // Deletes an open order with its items; a received one is refused.
    void remove(qint64 code);

    // Saves an item priced at the product's total cost now and raises the
    // order total by its value. Refuses an item without a product or a
    // quantity above zero, and an order that is received. Returns NRCAD.
    qint64 addItem(NewOrderItem& item);
    // Deletes an item of an open order and lowers the order total by its value.
    void removeItem(qint64 key);

    std::optional<PurchaseOrder> order(qint64 code);
    QList<OrderItem> items(qint64 order);
    // Every order's code, in order (the registry's navigation).
    QList<qint64> codes();
    // A supplier's trade name; empty when there is none.
    QString supplierName(const QVariant& supplier);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
};

// The statement of the rows the order reports print: the items of one order
// (bound) with the order's columns, in the order they were entered.
QString orderReportRows();

// Reads an order and its items (also for the receipt and the reports).
std::optional<PurchaseOrder> readOrder(data::Connection& server, qint64 code);
QList<OrderItem> readItems(data::Connection& server, qint64 order);

} // namespace purchasing
