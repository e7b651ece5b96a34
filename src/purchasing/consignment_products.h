#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace purchasing {

// A product as the consignment registry offers it.
struct ConsignableProduct {
    int code = 0;
    QString barcode;
    QString name;
    QString unit;
    core::Quantity stock;
    core::Money price; // VLVENDA, table I
};

// By code (what the product search hands back), by barcode, or the first by
// name containing the text.
std::optional<ConsignableProduct> productByCode(data::Connection& server, int code);
std::optional<ConsignableProduct> productByBarcode(data::Connection& server, const QString& barcode);
std::optional<ConsignableProduct> productByName(data::Connection& server, const QString& text);

} // namespace purchasing
