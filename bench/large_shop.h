#pragma once

#include "data/database.h"

#include <QString>

#include <functional>
#include <vector>

class QTextStream;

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

// Creates a server database holding a large shop and an empty terminal
// database beside it, writing each step's time to out.
void fillShopAndTerminal(const data::ConnectionParams& server, const data::ConnectionParams& local,
                         const LargeShopSize& size, QTextStream& out);

// A server database named on the command line: a file (embedded engine) or
// host/port:path (password in BALCORA_BENCH_PASSWORD).
data::ConnectionParams serverParams(const QString& arg);

struct Percentiles {
    double p50 = 0;
    double p95 = 0;
};
Percentiles percentiles(std::vector<double> ms);

} // namespace bench
