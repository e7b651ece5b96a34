#pragma once

#include <QString>

#include <functional>

namespace data {
class Database;
}

namespace bench {

struct LargeShopSize {
    int products = 100000;
    int customers = 5000;
    int shifts = 2000;
    int saleRows = 1000000;
};

// Fills an empty, migrated server database with a large shop. Reports each
// step's name and its duration in milliseconds.
void fillLargeShop(data::Database& db, const LargeShopSize& size,
                   const std::function<void(const QString& step, qint64 ms)>& report);

// The barcode of product n (1-based) of the large shop.
QString largeShopBarcode(int product);

} // namespace bench
