#pragma once

#include "core/money.h"
#include "pos/discount_mode.h"

#include <QList>

#include <functional>

namespace data {
class Connection;
}

namespace pos {

// Receivables (CAR) or payables (CAP).
enum class AccountKind { Receivable, Payable };

// A discount or surcharge on the selected receivables or payables, each
// receiving the same amount: the value and percentage columns, then
// VLCOBRADO = base + VLACRES − VLDESC and SLDDEV = VLCOBRADO − VLPG, all
// rounded to two decimals. Payables compute through the pricing formulas.
// Every row is checked before any is written (a charge below zero, a balance
// due below zero, a closed account refuse the whole selection) and all rows
// are written in one transaction.
class AccountAdjustment {
public:
    AccountAdjustment(data::Connection& server, AccountKind kind);

    // The sum of the new balances due (SLDDEV) of the rows.
    core::Money apply(const QList<qint64>& accounts, DiscountOperation operation, std::optional<DiscountUnit> unit,
                      core::Money amount);

private:
    data::Connection& m_server;
    AccountKind m_kind;
};

// The dialog's mode for the receivable and payable settlement screens:
// selected() gives the accounts chosen on the screen's list, selectedSum()
// takes their new total balance due.
class AccountAdjustmentMode final : public DiscountMode {
public:
    AccountAdjustmentMode(data::Connection& server, AccountKind kind, std::function<QList<qint64>()> selected,
                          std::function<void(core::Money)> selectedSum);

    DiscountSetup setup() const override;
    DiscountNext apply(const DiscountRequest& request, platform::MessageService& messages) override;

private:
    AccountAdjustment m_adjustment;
    std::function<QList<qint64>()> m_selected;
    std::function<void(core::Money)> m_selectedSum;
};

} // namespace pos
