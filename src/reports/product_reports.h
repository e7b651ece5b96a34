#pragma once

#include <QList>
#include <QString>

namespace reports {

// A choice of the complementary product reports: the products it lists
// (a fixed query of PRODUTO) and how they are printed.
struct ProductReportChoice {
    QString caption;
    QString query;
    bool bestSellers = false; // the best-sellers layout, else the stock list
    QString title;            // the stock list's title
};

// The five choices, the stock situations first and the best sellers last.
QList<ProductReportChoice> productReportChoices();

} // namespace reports
