/*
 * Reads, writes and applies the layout of scale-printed barcodes kept in the BALANCA section of
 * the terminal's settings. read() fills a ScaleLayout key by key from a fallback layout, and
 * writeScaleLayout stores the same eight keys back. decodeScaleLabel cuts a label into product
 * code and value at the layout's offsets. readScaleEntry turns that into a barcode and quantity,
 * dividing a printed price by the product's price, and scaleLabelEntry formats the result as the
 * code field's quantity*barcode entry.
 */
#include "pos/scale_label.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "pos/entry_pair.h"
#include "pos/sale_product.h"

namespace pos {

namespace {

const QString Section = QStringLiteral("BALANCA");

// Every preset is a 13-character label with prefix 2 and a check digit; only the code length,
// fixed zeros, value kind, value size and decimals differ.
ScaleLayout preset(int codeLength, int zeros, ScaleValueKind kind, int valueLength, int decimals)
{
    return {.totalLength = 13,
            .prefix = 2,
            .codeLength = codeLength,
            .fixedZeros = zeros,
            .kind = kind,
            .valueLength = valueLength,
            .decimals = decimals,
            .checkDigit = true};
}

ScaleLayout read(const platform::IniFile& ini, const ScaleLayout& missing)
{
    const auto value = [&](const char* key, int fallback) {
        return ini.readInt(Section, QString::fromLatin1(key), fallback);
    };
    ScaleLayout layout;
    layout.totalLength = value("TAMCDB", missing.totalLength);
    layout.prefix = value("PREF", missing.prefix);
    layout.codeLength = value("TAMCDP", missing.codeLength);
    layout.fixedZeros = value("ZEROFX", missing.fixedZeros);
    const int kind = value("TPCDB", int(missing.kind));
    // TPCDB 1 is Weight, 2 is Quantity, and any other number reads as Price.
    layout.kind = kind == 1 ? ScaleValueKind::Weight : kind == 2 ? ScaleValueKind::Quantity : ScaleValueKind::Price;
    layout.valueLength = value("TAMPESVL", missing.valueLength);
    layout.decimals = value("CASDEC", missing.decimals);
    layout.checkDigit = ini.readBool(Section, QStringLiteral("DIGVER"), missing.checkDigit);
    return layout;
}

platform::OperationError notAScaleLabel()
{
    return {platform::MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("O código não parece ter sido impresso por uma balança.\r\n"
                           "Verifique as configurações da estrutura do código!")};
}

} // namespace

const QList<ScalePreset>& scalePresets()
{
    using K = ScaleValueKind;
    // Built once on first use and shared by every caller.
    static const QList<ScalePreset> presets{
        {QStringLiteral("A - XCCCC0TTTTTTDV"), preset(4, 1, K::Price, 6, 2)},
        {QStringLiteral("B - XCCCC00PPPPPDV"), preset(4, 2, K::Weight, 5, 3)},
        {QStringLiteral("C - XCCCC00QQQQQDV"), preset(4, 2, K::Quantity, 5, 3)},
        {QStringLiteral("D - XCCCCCTTTTTTDV"), preset(5, 0, K::Price, 6, 2)},
        {QStringLiteral("E - XCCCCC0PPPPPDV"), preset(5, 1, K::Weight, 5, 3)},
        {QStringLiteral("F - XCCCCC0QQQQQDV"), preset(5, 1, K::Quantity, 5, 3)},
        {QStringLiteral("G - XCCCCCCPPPPPDV"), preset(6, 0, K::Weight, 5, 3)},
        {QStringLiteral("H - XCCCCCCQQQQQDV"), preset(6, 0, K::Quantity, 5, 3)},
    };
    return presets;
}

bool hasScaleLayout(const platform::IniFile& configZoz) { return configZoz.sectionExists(Section); }

ScaleLayout readScaleLayout(const platform::IniFile& configZoz) { return read(configZoz, ScaleLayout{}); }

ScaleLayout readScaleLayoutForEditing(const platform::IniFile& configZoz)
{
    return read(configZoz, ScaleLayout{.totalLength = 13,
                                       .prefix = 0,
                                       .codeLength = 0,
                                       .fixedZeros = 0,
                                       .kind = ScaleValueKind::Price,
                                       .valueLength = 0,
                                       .decimals = 0,
                                       .checkDigit = true});
}

void writeScaleLayout(platform::IniFile& configZoz, const ScaleLayout& layout)
{
    const auto put = [&](const char* key, int value) { configZoz.writeInt(Section, QString::fromLatin1(key), value); };
    put("TAMCDB", layout.totalLength);
    put("PREF", layout.prefix);
    put("TAMCDP", layout.codeLength);
    put("ZEROFX", qMax(layout.fixedZeros, 0));
    // The enum's numbers are the TPCDB values read() maps back, so a written layout reads back
    // with the same kind.
    put("TPCDB", int(layout.kind));
    put("TAMPESVL", layout.valueLength);
    put("CASDEC", qMax(layout.decimals, 0));
    configZoz.writeBool(Section, QStringLiteral("DIGVER"), layout.checkDigit);
}

ScaleLabel decodeScaleLabel(const ScaleLayout& layout, const QString& label)
{
    const QString text = label.trimmed();
    // The label's first character must equal the configured prefix written in decimal, e.g. "2".
    if (text.isEmpty() || text.left(1) != QString::number(layout.prefix))
        throw notAScaleLabel();
    // The prefix takes one character, so the value starts after it, the code and the fixed zeros.
    // Layout B (code 4, zeros 2, value 5) gives valueStart 7 and needed 12: in "2123400012345" the
    // code is "1234" and the value "01234".
    const int valueStart = layout.codeLength + qMax(layout.fixedZeros, 0) + 1; // 0-based
    const int needed = valueStart + layout.valueLength;
    // A value limited to 12 digits always fits the 64-bit integer read below.
    if (layout.codeLength <= 0 || layout.valueLength <= 0 || layout.valueLength > 12)
        throw notAScaleLabel();
    // Only a minimum length is checked: characters past the value, such as the check digit, are
    // not read, so a longer label still decodes.
    if (text.size() < needed)
        throw platform::OperationError(
            platform::MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("O código informado tem %1 dígitos; a estrutura configurada exige ao menos %2.\r\n"
                           "Verifique o código ou as configurações da estrutura do código!")
                .arg(text.size())
                .arg(needed));
    const QString code = text.mid(1, layout.codeLength);
    const QString digits = text.mid(valueStart, layout.valueLength);
    const auto allDigits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    };
    if (!allDigits(code) || !allDigits(digits))
        throw notAScaleLabel();
    // Decimals other than 2 or 3 read the value as a whole number: "01234" with 3 places is 1.234,
    // with 0 places 1234.
    const int places = layout.decimals == 2 || layout.decimals == 3 ? layout.decimals : 0;
    return {code, layout.kind, core::Quantity::fromScaled(digits.toLongLong(), places)};
}

ScaleEntry readScaleEntry(data::Connection& products, const ScaleLayout& layout, const QString& label, PriceTable table)
{
    const auto error = [](const QString& text) {
        return platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"), text);
    };
    const ScaleLabel decoded = decodeScaleLabel(layout, label);
    core::Quantity q = decoded.value;
    // Weight and quantity labels are not looked up here; their code is returned unchecked.
    if (decoded.kind == ScaleValueKind::Price) {
        const std::optional<SaleProduct> product = findSaleProduct(products, LookupKey::Barcode, decoded.productCode);
        if (!product)
            throw error(QStringLiteral("Item não localizado!"));
        const core::Money price = product->price(table);
        // A zero or negative price is refused before the division below.
        if (price.units() <= 0)
            throw error(
                QStringLiteral("Não foi definido valor de venda na %1 para este item!").arg(priceTableName(table)));
        // A price label becomes the quantity bought: 6.17 to pay for a product at 12.34 a unit
        // gives 0.500.
        q = core::Quantity::from(core::Money::from(decoded.value) / price).rounded(3);
    }
    return {decoded.productCode, q};
}

QString scaleLabelEntry(data::Connection& products, PriceTable table, const ScaleLayout& layout, const QString& label)
{
    const ScaleEntry entry = readScaleEntry(products, layout, label, table);
    // The quantity comes first, as it would be typed in the code field before the barcode.
    return shortQuantityText(entry.quantity) + QLatin1Char('*') + entry.barcode;
}

} // namespace pos
