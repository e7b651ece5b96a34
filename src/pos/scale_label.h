#pragma once

#include "core/quantity.h"
#include "pos/price_table.h"

#include <QList>
#include <QString>

namespace data {
class Connection;
}
namespace platform {
class IniFile;
}

namespace pos {

// What the value printed on a scale label stands for (ConfigZoz.ini
// [BALANCA] TPCDB).
enum class ScaleValueKind { Price = 0, Weight = 1, Quantity = 2 };

// The layout of the labels printed by the shop's scale: a prefix digit, the
// product code, fixed zeros, the value and (ignored) a check digit.
struct ScaleLayout {
    int totalLength = 13;
    int prefix = 2;
    int codeLength = 6;
    int fixedZeros = 0;
    ScaleValueKind kind = ScaleValueKind::Price;
    int valueLength = 5;
    int decimals = 3; // 2 or 3; anything else: none
    bool checkDigit = true;

    bool operator==(const ScaleLayout&) const = default;
};

struct ScalePreset {
    QString name; // "A - XCCCC0TTTTTTDV"
    ScaleLayout layout;
};

// The eight layouts offered by the scale settings, "A" to "H".
const QList<ScalePreset>& scalePresets();

// Whether the terminal's settings hold a scale layout at all.
bool hasScaleLayout(const platform::IniFile& configZoz);
// The layout labels are decoded with: missing keys take the defaults above.
ScaleLayout readScaleLayout(const platform::IniFile& configZoz);
// The layout as the settings screen shows it: missing keys read as 0, apart
// from the label length (13) and the check digit (set).
ScaleLayout readScaleLayoutForEditing(const platform::IniFile& configZoz);
// Writes all eight keys (negative fixed zeros and decimals as 0).
void writeScaleLayout(platform::IniFile& configZoz, const ScaleLayout& layout);

struct ScaleLabel {
    QString productCode;
    ScaleValueKind kind = ScaleValueKind::Price;
    // The weight or quantity, or the price to pay (in units of 0.0001 as well).
    core::Quantity value;
};

// Decodes a label; throws platform::OperationError with the message the
// operator is shown when the label does not fit the layout.
ScaleLabel decodeScaleLabel(const ScaleLayout& layout, const QString& label);

// The product and quantity a label stands for: the code is matched against
// barcodes, a price is divided by the product's price in `table` (three
// decimals). Throws platform::OperationError ("Item não localizado!", no
// price in the table, a label that does not fit).
struct ScaleEntry {
    QString barcode;
    core::Quantity quantity;
};
ScaleEntry readScaleEntry(data::Connection& products, const ScaleLayout& layout, const QString& label,
                          PriceTable table);

// The code-field entry ("6,17*1234") a scale label stands for.
QString scaleLabelEntry(data::Connection& products, PriceTable table, const ScaleLayout& layout, const QString& label);

} // namespace pos
