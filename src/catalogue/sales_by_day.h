#pragma once

#include "core/quantity.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace catalogue {

// A product as the sales chart shows it.
struct ChartProduct {
    qint64 code = 0;
    QString barcode;
    QString name;
    QString unit;
    core::Quantity stock;
};

std::optional<ChartProduct> chartProduct(data::Connection& server, qint64 code);

// The quantity of a product sold on one day.
struct DaySales {
    QDate day;
    core::Quantity quantity;
};

// The quantities of a product sold each day of a period (both days
// included), cancelled sales left out; days without sales are absent.
QList<DaySales> salesByDay(data::Connection& server, qint64 product, const QDate& from, const QDate& to);

} // namespace catalogue
