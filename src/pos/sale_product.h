#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "pos/price_table.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace data {
class Connection;
class Statement;
} // namespace data

namespace pos {

// The column a code typed at the checkout is looked up in.
enum class LookupKey { Barcode, RegistryCode };

// What a sale needs of a product row.
struct SaleProduct {
    int code = 0;
    QString barcode;
    QString name;
    QString unit;
    QVariant groupCode;
    QString groupName;
    QVariant makerCode;
    QString makerName;
    core::Quantity stock;
    core::Money prices[3]; // the three price tables; an empty price is 0
    bool promotion = false;
    QDate promotionLimit;
    core::Money promotionUnitDiscount;
    core::Money promotionPercent;
    QVariant historyCode; // CODHIST when the product follows price adjustments

    core::Money price(PriceTable table) const { return prices[int(table)]; }
    // Sold by the unit or the piece ("UN", "PC", "PÇ"): no fractions of it.
    bool soldWhole() const;
    // Sold by the kilogram ("KG"): weighed on the counter scale.
    bool soldByWeight() const { return unit.trimmed().compare(QStringLiteral("KG"), Qt::CaseInsensitive) == 0; }
    // The product's own promotion holds up to and including its last day.
    bool promotionApplies(const QDate& today) const
    {
        return promotion && promotionLimit.isValid() && today <= promotionLimit;
    }
};

// One keyed query on the indexed column. A registry code that is not a
// number finds nothing.
std::optional<SaleProduct> findSaleProduct(data::Connection& products, LookupKey key, const QString& code);
// Its select, one parameter: the code.
QString saleProductQuery(LookupKey key);

// The PRODUTO columns a SaleProduct is read from, for other selects that
// return sale products; saleProductAt reads them from the current row.
// Refuses a fractional quantity of a product sold whole, naming its unit.
void checkQuantityForUnit(const SaleProduct& product, core::Quantity quantity);

extern const QString SaleProductColumns;
SaleProduct saleProductAt(const data::Statement& row);

} // namespace pos
