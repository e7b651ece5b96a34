#pragma once

#include "core/money.h"
#include "reports/analysis_control.h"
#include "reports/sales_filter.h"
#include "reports/shop_text_header.h"

#include <QStringList>

namespace data {
class Connection;
}

namespace reports {

// What the detailed profit report prints for each item besides its name,
// date and net profit; the consolidated report prints only the totals.
struct ProfitReportOptions {
    bool detailed = true;
    bool itemNumber = true;
    bool barcode = true;
    bool adjustmentCode = true;
    bool saleNumber = true;
    bool saleValue = true;
    bool unitCost = true;
    bool quantity = true;
    bool surcharges = true;
    bool discounts = true;
};

struct ProfitReport {
    QString text; // its lines, separated by '\n'
    QStringList lines() const { return text.split(QLatin1Char('\n')); }
    core::Money totalSales;  // charged for the items of registered products
    core::Money totalProfit; // their net profit, less each card sale's fee once
};

// The profit of the sold items the filter covers (it must pass check()), as
// a 42-column text: each item's unit cost is that of the price-history row
// it was sold under, or, for a product adjusted later, its cost before the
// first adjustment, or else the product's current total cost. Items of
// products no longer registered are left out but keep their item number. A
// card sale's fee (the discounts of its accounts not cancelled) is taken
// once, on the first of its items listed.
ProfitReport analyseProfit(data::Connection& server, const SalesFilter& filter, const ShopTextHeader& shop,
                           const ProfitReportOptions& options, const AnalysisControl& control = {});

} // namespace reports
