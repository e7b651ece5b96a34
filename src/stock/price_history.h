#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace data {
class Connection;
}

namespace stock {

// ICMS, ISS and IPI, in this order.
enum Tax { Icms = 0, Iss = 1, Ipi = 2 };
constexpr int TaxCount = 3;
constexpr int TableCount = 3; // price tables I, II and III

// A tax on the purchase price: its percentage and its amount.
struct TaxValue {
    core::Money percent;
    core::Money amount;
    bool operator==(const TaxValue&) const = default;
};

// One price table: its sale price, profit per unit and profit percentage.
struct PriceTableValues {
    core::Money price;
    core::Money profit;
    core::Money percent;
    bool operator==(const PriceTableValues&) const = default;
};

// A product's costs and prices, as PRODUTO holds them (a NULL as zero) and
// as a price-history row keeps them before and after a change.
struct CostsAndPrices {
    core::Money purchase;                            // VLCOMPRA
    std::array<TaxValue, TaxCount> taxes;            // PCTICMS/VLICMS, PCTISS/VLISS, PCTIPI/VLIPI
    core::Money otherCosts;                          // VL_OUTROS_CUSTOS
    core::Money totalCost;                           // VLTC
    std::array<PriceTableValues, TableCount> tables; // VLVENDA/VLPU/PCTLPU, …2, …3

    // Each value as a NUMERIC(18,2) column keeps it.
    CostsAndPrices stored() const;
    bool operator==(const CostsAndPrices&) const = default;
};

// A product with its costs and prices.
struct ProductPrices {
    int code = 0;
    QString barcode;
    QString name;
    CostsAndPrices values;
};

// The product's costs and prices now; nothing when there is no such
// product. `lock`: the row stays locked until the transaction of the active
// unit of work ends.
std::optional<ProductPrices> readProductPrices(data::Connection& connection, int product, bool lock = false);

// Sets the product's cost and price columns to `values` (as stored).
void writeProductPrices(data::Connection& connection, int product, const CostsAndPrices& values);

// A change of a product's costs or prices: the history row (HISTPROD) with
// every value before and after it, under `key`, dated `at` and signed by
// `user`. The product is then pointed at that row (CODHIST) and marked as
// having a history (TEMAJUSTE = 1). Runs in the caller's unit of work.
void writePriceHistory(data::Connection& connection, qint64 key, const ProductPrices& before,
                       const CostsAndPrices& after, const QString& user, const QDateTime& at);

// Saves a change of a product's registry row through `write` (which posts
// it) and, when its costs or prices changed, records the change in the
// price history, all in one transaction. Throws data::DbError (nothing
// saved).
void saveWithPriceHistory(data::Connection& connection, int product, const QString& user, const QDateTime& at,
                          const std::function<void()>& write);

// An item of a sale: its product, the price-history row it was sold under
// (CODHIST, NULL when none) and its unit price (VLPROD).
struct SoldItem {
    int product = 0;
    QVariant history;
    core::Money price;
};

// The profit per unit a sale books for each item, in order: the profit of
// the price table whose price is the item's, among the prices the product
// had when the item was sold — those of its history row, or, for an item
// without one of a product adjusted since, those before the product's first
// adjustment, or else the product's own — and, when no table has that price,
// the price less the total cost of the same source. Nothing for an item whose
// product is gone. The recording books it and the cancellation takes it back.
QList<std::optional<core::Money>> bookedUnitProfits(data::Connection& connection, const QList<SoldItem>& items);

} // namespace stock
