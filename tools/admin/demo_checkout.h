#pragma once

#include <QDateTime>
#include <QString>

namespace data {
class Transaction;
}
namespace platform {
class IniFile;
}

namespace admin {

// Products sold by weight, registered with the scale's product codes as
// their barcodes, so labels of the demo scale layout enter them at the
// checkout.
void addDemoWeighedProducts(data::Transaction& tr, const QDateTime& now, const QString& registrar);

// The demo scale prints layout "A": prefix 2, four-digit product code, a
// fixed zero and the price to pay with two decimals.
void writeDemoScaleLayout(platform::IniFile& configZoz);

} // namespace admin
