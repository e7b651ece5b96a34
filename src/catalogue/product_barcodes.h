#pragma once

#include <QString>

#include <functional>

namespace data {
class Connection;
}
namespace platform {
class InstallRoot;
}

namespace catalogue {

// The scale-label prefix of this terminal (ConfigZoz.ini [BALANCA] PREF,
// 2 when not set): a barcode starting with it is read as a scale label.
int scaleLabelPrefix(const platform::InstallRoot& root);

// Barcodes of products: whether one is taken, and new ones for products
// that come without.
class ProductBarcodes {
public:
    // Draws one decimal digit, 0 to 9.
    using DigitSource = std::function<int()>;

    explicit ProductBarcodes(data::Connection& server);

    // Whether a product has this barcode: one keyed query. An empty barcode
    // is never taken (products without one store none).
    bool taken(const QString& barcode);

    // A free EAN-13 code: twelve drawn digits and their check digit. It never
    // starts with the scale-label prefix (such a first digit becomes 7, or 8
    // when the prefix is 7 itself); a code a product already has is drawn
    // again. OperationError when no free code came up in many draws.
    QString generate(int scalePrefix, const DigitSource& digits = randomDigit);

    static int randomDigit();

private:
    data::Connection& m_server;
};

} // namespace catalogue
