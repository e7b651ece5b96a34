#pragma once

#include <QString>

namespace data {
class Connection;
}

namespace reports {

// The shop's EMPRESA row (the first one) as the text reports head it.
struct ShopTextHeader {
    QString name;         // NMFANT
    QString addressLine;  // ENDERECO, NUMERO-BAIRRO
    QString documentLine; // "CNPJ: ...  I.E: ..."
    QString phoneLine;    // "Tel.: ..."
};

ShopTextHeader readShopTextHeader(data::Connection& connection);

} // namespace reports
