#pragma once

#include "core/money.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace catalogue {

// The cost and price columns of a product being edited, by column name
// ("VLCOMPRA"); an empty field has no value.
using PriceValues = QHash<QString, std::optional<core::Money>>;

// What leaving a field changed: the columns given new values (or emptied),
// and the warning to show, if any.
struct PriceRecomputation {
    QStringList changed;
    QString warning;
};

// The warning when a sale price does not cover the total cost.
QString priceBelowCostText();

// Keeps the cost and price columns consistent when the user leaves one of
// them:
//   PCTICMS / PCTISS / PCTIPI    the tax amount on VLCOMPRA, the total cost, table I
//   VLCOMPRA (not empty)         the total cost and table I (tax amounts stay)
//   VL_OUTROS_CUSTOS             PCT_OUTROS_CUSTOS when above 0, the total cost, table I
//   PCTLPU, PCTLPU2, PCTLPU3     that table's profit per unit and sale price
//   VLVENDA, VLVENDA2, VLVENDA3  that table's profit per unit and profit %
// Table I is repriced from its profit % only when PCTLPU holds a value; cost
// changes never touch tables II and III. A sale price at or below the total
// cost, typed or reached from a profit %, warns and empties that price (and,
// for table III, its profit % and profit per unit too). Other columns change
// nothing.
PriceRecomputation recomputeAfterLeaving(const QString& column, PriceValues& values);

// The columns recomputeAfterLeaving reads and writes.
const QStringList& priceColumns();

} // namespace catalogue
