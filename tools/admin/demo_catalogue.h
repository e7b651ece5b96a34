#pragma once

#include <QString>

class QDateTime;

namespace data {
class Transaction;
}

namespace admin {

// The demo shop's catalogue: units, manufacturers, suppliers, groups and a
// few hundred products with EAN-13 barcodes whose taxes, total costs, profits
// and three sale prices are computed as the product registry computes them.
void addDemoCatalogue(data::Transaction& tr, const QDateTime& now, const QString& registrar);

} // namespace admin
