#pragma once

#include "stock/price_history.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace stock {

// The new values of a price adjustment as they are typed and computed; a
// value is empty until then.
struct NewPriceValues {
    struct Table {
        std::optional<core::Money> price;
        std::optional<core::Money> profit;
        std::optional<core::Money> percent;
    };
    std::optional<core::Money> purchase;
    std::array<std::optional<core::Money>, TaxCount> taxPercent;
    std::array<std::optional<core::Money>, TaxCount> taxAmount;
    std::optional<core::Money> otherCosts;
    std::optional<core::Money> totalCost;
    std::array<Table, TableCount> tables;

    // As they are written (an empty value as zero).
    CostsAndPrices written() const;
};

// A change from the current value: new − current, and its size as a
// percentage of the current value (none when the current value is zero).
struct RateOfChange {
    core::Money amount;
    std::optional<core::Money> percent;
};

// The question a table's new profit per unit asks when it is zero or negative.
enum class ProfitQuestion { None, Zero, Negative };
QString profitQuestionText(ProfitQuestion question);

// "REAJUSTE INDIVIDUAL DE PREÇOS" while it is typed: the rules run when a
// new value is left, with the pricing formulas of core::pricing.
//   purchase price   the tax percentages and amounts back to zero, then the total cost
//   a tax percentage its amount on the new purchase price, then the total cost
//   other costs      the total cost
//   total cost       purchase + taxes + other costs; every table's profit % is the
//                    current one, and when it is above zero the table's price and
//                    profit follow it; a price kept gets its profit over the new cost
//   a profit %       the table's profit per unit and price
//   a price          the table's profit per unit and profit %
class PriceAdjustmentSheet {
public:
    explicit PriceAdjustmentSheet(const CostsAndPrices& current = {});

    const CostsAndPrices& current() const { return m_current; }
    NewPriceValues values;

    void purchaseLeft();
    void taxPercentLeft(int tax);
    void otherCostsLeft();
    ProfitQuestion percentLeft(int table);
    ProfitQuestion priceLeft(int table);

    // "Taxa de Variação": nothing until the new value exists.
    std::optional<RateOfChange> purchaseChange() const;
    std::optional<RateOfChange> totalCostChange() const;

private:
    void totalCostChanged();
    ProfitQuestion question(int table) const;

    CostsAndPrices m_current;
};

// Why "Confirmar" refuses, and where the focus goes.
struct AdjustmentProblem {
    enum class Field { Product, Purchase, Price };
    Field field;
    int table = 0; // for Price
    QString text;
};
// The checks of "Confirmar", in order; a profit of zero passes.
std::optional<AdjustmentProblem> checkAdjustment(bool productChosen, const NewPriceValues& values);

// A product as the barcode and name fields list it.
struct ProductChoice {
    int code = 0;
    QString barcode;
    QString name;
    QString reference;
};

// What "Confirmar" writes.
struct PriceAdjustmentOrder {
    int product = 0;
    CostsAndPrices before; // the current values the adjustment was typed over
    NewPriceValues after;
    // The history row's key once an attempt drew it: an attempt that finds
    // that row written (the answer to its commit was lost) writes nothing.
    std::optional<qint64> history;
};

// The individual price adjustment of a product: one HISTPROD row with
// every value before and after, and the product's new costs and prices
// pointing at that row (CODHIST, TEMAJUSTE), in one transaction. Rights are
// those of the module "FAlteraVlProd".
class PriceAdjustment {
public:
    using Clock = std::function<QDateTime()>;
    enum class Lookup { BarcodeStartsWith, NameContains };
    static constexpr int ListedProducts = 100;

    PriceAdjustment(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                    Clock clock = {});

    // The first products whose barcode begins with, or whose name contains,
    // the text (taken literally).
    QList<ProductChoice> findProducts(Lookup lookup, const QString& text);
    std::optional<ProductPrices> product(int code);

    // Returns the history row's key. Throws platform::OperationError (a
    // check, a right, the product changed or deleted since it was loaded;
    // nothing written) and data::DbError (nothing written, or, when the
    // answer to the commit was lost, the adjustment written: confirming the
    // same order again then writes nothing more).
    qint64 confirm(PriceAdjustmentOrder& order);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    Clock m_clock;
};

} // namespace stock
