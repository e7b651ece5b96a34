#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "reports/analysis_control.h"
#include "reports/sales_filter.h"
#include "reports/shop_text_header.h"

#include <QList>
#include <QStringList>

namespace data {
class Connection;
}

namespace reports {

// One product's sold items summed; its barcode, name, unit and unit price
// are those of its first item.
struct SoldProduct {
    int code = 0;
    QString barcode;
    QString name;
    QString unit;
    core::Money price;
    core::Quantity quantity;
    core::Money subtotal;
    core::Money discounts;
    core::Money surcharges;
    core::Money total;
};

struct ProductsSold {
    QList<SoldProduct> products; // by product code
    core::Money subtotal;
    core::Money discounts;
    core::Money surcharges;
    core::Money total;
};

// The sold items the filter covers (it must pass check()) summed per product.
// The groups whose name contains `typed` (taken literally), by name: the
// products-sold screen's group drop-down.
data::SearchStatement groupChoiceStatement(const QString& typed);
// The terminal's last products-sold analysis (RELAPRODVEND) in its order.
QString productsSoldRowsStatement();

ProductsSold sumProductsSold(data::Connection& server, const SalesFilter& filter, const AnalysisControl& control = {});

// Replaces the rows of the terminal's RELAPRODVEND with these products, in
// their order, in one transaction.
void keepProductsSold(data::Connection& local, const ProductsSold& sold);

// The 42-column text of the products-sold report.
QStringList productsSoldText(const ShopTextHeader& shop, const SalesFilter& filter, const ProductsSold& sold);

} // namespace reports
