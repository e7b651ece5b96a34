/*
 * Encodes a text as a QR code matrix with the zint library and renders it. qrCode feeds the text's
 * UTF-8 bytes to zint at level M and unpacks zint's bit-packed rows into a module vector. qrImage
 * paints onto a white image through drawQrCode, which scales the code with a four-module quiet
 * zone into a box.
 */
#include "reports/qr_code.h"

#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <memory>

namespace reports {

namespace {

constexpr int QuietZone = 4;

} // namespace

QrCode qrCode(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The custom deleter frees the zint symbol on every return path.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_QRCODE;
    // DATA_MODE makes zint encode the bytes as given, which here are the UTF-8 from toUtf8.
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = 2; // level M
    const QByteArray bytes = text.toUtf8();
    // Warnings below ZINT_ERROR are accepted; errors give a null code.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())) >=
        ZINT_ERROR)
        return {};
    // A QR symbol is square. An empty or non-square result is treated as failure.
    if (symbol->rows <= 0 || symbol->rows != symbol->width)
        return {};
    QrCode code;
    code.size = symbol->width;
    code.modules.resize(std::size_t(code.size * code.size));
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            code.modules[std::size_t(y * code.size + x)] = (symbol->encoded_data[y][x >> 3] >> (x & 7)) & 1;
    return code;
}

QImage qrImage(const QrCode& code, int modulePixels)
{
    if (code.isNull() || modulePixels <= 0)
        return {};
    // Example: a 25-module code at 4 pixels per module gives an image (25 + 8) × 4 = 132 pixels
    // square.
    const int side = (code.size + 2 * QuietZone) * modulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawQrCode(painter, code, QRectF(0, 0, side, side));
    return image;
}

void drawQrCode(QPainter& painter, const QrCode& code, const QRectF& box)
{
    if (code.isNull())
        return;
    const int modules = code.size + 2 * QuietZone;
    // The module size comes from the shorter side so the square fits in the box. The origin
    // centres the square and steps over the quiet zone, which is left unpainted.
    const double module = std::min(box.width(), box.height()) / modules;
    const QPointF origin(box.center().x() - module * modules / 2 + module * QuietZone,
                         box.center().y() - module * modules / 2 + module * QuietZone);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.dark(x, y))
                painter.drawRect(QRectF(origin.x() + x * module, origin.y() + y * module, module, module));
    painter.restore();
}

} // namespace reports
