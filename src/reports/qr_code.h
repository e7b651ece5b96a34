#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace reports {

// The modules of a QR code (error correction level M), row by row, without
// the quiet zone.
struct QrCode {
    int size = 0; // modules per side
    std::vector<bool> modules;
    bool dark(int x, int y) const { return modules[std::size_t(y * size + x)]; }
    bool isNull() const { return size == 0; }
};

// Null when the text is empty or cannot be encoded.
QrCode qrCode(const QString& text);

// Dark modules on white with the four-module quiet zone, `modulePixels`
// pixels per module.
QImage qrImage(const QrCode& code, int modulePixels);

// The code with its quiet zone drawn as large as fits in box, centred.
void drawQrCode(QPainter& painter, const QrCode& code, const QRectF& box);

} // namespace reports
