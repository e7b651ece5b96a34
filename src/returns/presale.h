#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "pos/price_table.h"
#include "pos/sale_product.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
enum class RightKind;
} // namespace platform

namespace returns {

// The payment kinds a pre-sale is taken with, in the order offered.
const QStringList& preSalePaymentKinds();
// "Dinheiro" and "À Prazo" need a customer from the first item on.
bool preSaleNeedsCustomer(const QString& paymentKind);
// The statement of one pre-sale's rows, in the order they were entered; its
// one parameter is the pre-sale number.
QString preSaleRowsStatement();

struct PreSaleCustomer {
    int code = 0; // CODCLI, 0 for none
    QString name;
    QString barcode;
};

// The item being entered: the product as found, its quantity and the price
// of the chosen table.
struct PreSaleItem {
    pos::SaleProduct product;
    core::Quantity quantity;
    core::Money price;
    bool fromSearch = false; // picked in the product search: keeps the product's CODHIST
    core::Money subtotal() const { return (price * quantity).roundedTo2(); }
};

// The footer amounts of a pre-sale.
struct PreSaleTotals {
    core::Money percent;  // PCTDESC of the first row
    core::Money subtotal; // sum of SUBTOTAL
    core::Money discount; // sum of VLTOTDESC
    core::Money total;    // sum of VLTOTALCOBRADO
};

// The rows of a pre-sale on the server (PREVENDA, one row per item), each
// change in one transaction with its values bound. Open pre-sales can be
// changed; closed ones, and those loaded into a sale at the till, are
// refused. Stock is only compared, never reserved. Starting a pre-sale and
// adding to it need the screen's insert right, changing it the change right,
// deleting it the delete right. Refusals throw
// platform::OperationError with the operator's message; database failures
// data::DbError.
class PreSales {
public:
    using Clock = std::function<QDateTime()>;

    PreSales(data::Connection& server, const platform::Session& session, platform::Rights& rights, Clock clock);

    // A new pre-sale number, from a generator: two terminals never share one.
    qint32 newNumber();

    // The item an entry "QUANTIDADE*CÓDIGO" (or a code alone) stands for,
    // with the quantity compared with the stock; nothing for an empty entry.
    std::optional<PreSaleItem> itemFromEntry(const QString& entry, pos::LookupKey key, pos::PriceTable table);
    // A product picked in the product search, its quantity still to come.
    std::optional<PreSaleItem> itemFromSearch(int productCode, pos::PriceTable table);
    // The unit and stock tests of a quantity typed for the item being entered.
    void checkQuantity(const PreSaleItem& item) const;

    // Saves the item into pre-sale `number` with the pre-sale's customer and
    // payment kind (checked first, in the screen's order); while the
    // pre-sale is being changed every row takes them. Returns the row's key.
    qint64 confirm(qint32 number, const PreSaleCustomer& customer, const QString& paymentKind, const PreSaleItem& item,
                   bool changing);
    // Gives every row of the pre-sale the customer and payment kind.
    void setTerms(qint32 number, const PreSaleCustomer& customer, const QString& paymentKind);
    // Deletes one row and spreads the pre-sale's discount percentage again
    // over the rest, in one transaction.
    PreSaleTotals removeItem(qint32 number, qint64 row);
    // Deletes every row of the pre-sale (open or closed, not while in a
    // sale); `right`: Delete, or Insert for dropping a new one.
    void remove(qint32 number, platform::RightKind right);

    PreSaleTotals totals(qint32 number);
    // The pre-sale a row belongs to; nothing when the row is gone.
    std::optional<qint32> numberOfRow(qint64 row);

private:
    // Locks the pre-sale's rows; refuses a closed one (unless allowed) and
    // one loaded into a sale. Returns the number of rows.
    int holdOpen(qint32 number, bool closedAllowed);

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    Clock m_clock;
};

} // namespace returns
