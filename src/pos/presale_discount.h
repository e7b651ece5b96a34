#pragma once

#include "core/money.h"
#include "pos/discount_mode.h"

#include <QStringList>

#include <functional>

namespace data {
class Connection;
}
namespace platform {
class OperationError;
}

namespace pos {

// What a discount left on a pre-sale: the footer amounts the pre-sale screen
// shows and the lines of its statement log.
struct PreSaleDiscountResult {
    core::Money percent;
    core::Money subtotal;
    core::Money discount;
    core::Money totalToPay;
    core::Money residue;
    QStringList log;
};

// The refusal of a change to a pre-sale loaded into a sale at the till.
platform::OperationError preSaleInSale(qint32 preSale);

// A discount over every row of an open pre-sale (PREVENDA), in one
// transaction. A percentage is applied to each row's price by the database;
// a value is shared out over the rows in proportion to their subtotals.
// Either way the cents rounding leaves go to one row (the first that can
// take them, in NRCAD order), so the rows' charged totals add up exactly to
// the pre-sale's total to pay. A new discount replaces the previous one.
class PreSaleDiscount {
public:
    explicit PreSaleDiscount(data::Connection& server);

    // Runs in the connection's unit of work when one is open.
    PreSaleDiscountResult apply(qint32 preSale, DiscountUnit unit, core::Money amount);

private:
    data::Connection& m_server;
};

// The dialog's mode for the pre-sale screen (a discount in %, as that screen
// fixes it); applied() takes the result to show.
class PreSaleDiscountMode final : public DiscountMode {
public:
    PreSaleDiscountMode(data::Connection& server, std::function<qint32()> preSale,
                        std::function<void(const PreSaleDiscountResult&)> applied);

    DiscountSetup setup() const override;
    DiscountNext apply(const DiscountRequest& request, platform::MessageService& messages) override;

private:
    PreSaleDiscount m_discount;
    std::function<qint32()> m_preSale;
    std::function<void(const PreSaleDiscountResult&)> m_applied;
};

} // namespace pos
