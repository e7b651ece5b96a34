#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "pos/discount_mode.h"

#include <QString>

#include <functional>

namespace pos {

class SaleDatabases;

// What a product allows off its price (PRODUTO): the permitted discount per
// unit (VLDESC, PCTDESC) and the profit per unit (VLPU, PCTLPU).
struct ItemDiscountLimits {
    core::Money permittedValue;
    core::Money permittedPercent;
    core::Money profitValue;
    core::Money profitPercent;
};

enum class ItemDiscountVerdict { Apply, AskEqualsProfit, AskAbovePermitted, AskAboveProfit };

// Whether a discount on an item applies at once or needs the operator's
// confirmation, with the question to ask.
struct ItemDiscountCheck {
    ItemDiscountVerdict verdict = ItemDiscountVerdict::Apply;
    QString caption;
    QString text;
};

ItemDiscountCheck checkItemDiscount(const ItemDiscountLimits& limits, DiscountUnit unit, core::Money amount);

// An item's discount in four decimals, each step from the one before.
struct ItemDiscountAmounts {
    core::Money unitDiscount;
    core::Money totalDiscount;
    core::Money percent;
    core::Money charged;
};

ItemDiscountAmounts itemDiscountAmounts(core::Money price, core::Quantity quantity, core::Money subtotal,
                                        DiscountUnit unit, core::Money amount);

// The discount of one item of the sale in progress (a VENDASTMP row), checked
// against its product in the product database. A negative discount, or one
// above the item's price, is refused by check() and by apply() alike, and so
// is any discount on a sale the server may hold (see checkSentSale()).
class ItemDiscount {
public:
    explicit ItemDiscount(SaleDatabases& databases);

    ItemDiscountCheck check(qint64 row, DiscountUnit unit, core::Money amount);
    // Writes the discount to the row (amounts stored with two decimals, the
    // charged total always the subtotal less the stored discount).
    ItemDiscountAmounts apply(qint64 row, DiscountUnit unit, core::Money amount);

private:
    struct Row {
        int productCode = 0;
        core::Quantity quantity;
        core::Money price;
        core::Money subtotal;
    };
    Row read(qint64 row);

    SaleDatabases& m_db;
};

// The dialog's mode for the sale screen: the item the screen has selected;
// applied() runs after each discount so the screen shows it.
class SaleItemDiscountMode final : public DiscountMode {
public:
    SaleItemDiscountMode(SaleDatabases& databases, std::function<qint64()> currentRow,
                         std::function<void(qint64)> applied);

    DiscountSetup setup() const override;
    DiscountNext apply(const DiscountRequest& request, platform::MessageService& messages) override;

private:
    ItemDiscount m_discount;
    std::function<qint64()> m_currentRow;
    std::function<void(qint64)> m_applied;
};

} // namespace pos
