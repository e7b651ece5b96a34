/*
 * Reads the scale-label prefix from the terminal's ini and draws EAN-13 codes for products that
 * have none. generate draws twelve digits from a replaceable DigitSource and moves the first digit
 * off the prefix. It appends the check digit and asks the server whether a product already holds
 * that code, trying again up to Attempts times.
 */
#include "catalogue/product_barcodes.h"

#include "core/ean13.h"
#include "data/connection.h"
#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "platform/operation_error.h"

#include <QRandomGenerator>

namespace catalogue {

namespace {

constexpr int Attempts = 50;

} // namespace

int scaleLabelPrefix(const platform::InstallRoot& root)
{
    // Falls back to prefix 2 when the key is missing.
    return platform::IniFile(root.configZozIni()).readInt(QStringLiteral("BALANCA"), QStringLiteral("PREF"), 2);
}

ProductBarcodes::ProductBarcodes(data::Connection& server) : m_server(server) {}

bool ProductBarcodes::taken(const QString& barcode)
{
    // Empty barcodes are answered without a query.
    if (barcode.isEmpty())
        return false;
    return m_server.queryValue(QStringLiteral("select first 1 1 from PRODUTO where CODBARRAS = ?"), {barcode})
        .isValid();
}

int ProductBarcodes::randomDigit() { return static_cast<int>(QRandomGenerator::global()->bounded(10)); }

QString ProductBarcodes::generate(int scalePrefix, const DigitSource& digits)
{
    const QString prefix = QString::number(scalePrefix);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        QString code;
        for (int i = 0; i < 12; ++i)
            code += QChar(u'0' + digits() % 10);
        // With prefix 2, a draw such as 2345… becomes 7345…. With prefix 7 it becomes 8…. With a
        // two-digit prefix like 20, only the first digit is replaced.
        if (code.startsWith(prefix))
            code[0] = prefix.startsWith(QLatin1Char('7')) ? QLatin1Char('8') : QLatin1Char('7');
        // complete appends the EAN-13 check digit to the twelve digits, and the result is then
        // checked for a clash.
        code = core::ean13::complete(code);
        if (!taken(code))
            return code;
    }
    throw platform::OperationError(
        platform::MessageIcon::Error, QStringLiteral("Erro"),
        QStringLiteral("Não foi possível gerar um código de barras livre. Tente novamente."));
}

} // namespace catalogue
