/*
 * Encodes data as Code 128 with the zint library and scales zint's vector rectangles into bars in
 * a millimetre box, returning no bars on any failure.
 */
#include "barcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace reports {

QList<QRectF> code128Bars(const QString& data, const QRectF& box, double maxModuleWidth)
{
    if (data.isEmpty())
        return {};
    // The unique_ptr frees the zint symbol on every return path.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    const QByteArray utf8 = data.toUtf8();
    // Any zint error while encoding or building the vector output gives no bars instead of a
    // partial symbol.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                        static_cast<int>(utf8.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        return {};

    const zint_vector* vector = symbol->vector;
    if (!vector || vector->width <= 0 || vector->height <= 0 || symbol->width <= 0)
        return {};
    // symbol->width is the symbol's width in modules. Each module gets the box width divided among
    // them, capped at maxModuleWidth, so short codes stay narrow at the box's left edge. Example:
    // 70 modules in a 50 mm box give 0.714 mm, capped to 0.4, so the bars span 28 mm.
    const double moduleWidth = std::min(box.width() / symbol->width, maxModuleWidth);
    const double xScale = moduleWidth * symbol->width / vector->width;
    // The bars stretch vertically to the full box height, whatever zint's own height is.
    const double yScale = box.height() / vector->height;

    QList<QRectF> bars;
    for (const zint_vector_rect* r = vector->rectangles; r; r = r->next)
        bars.append(
            QRectF(box.left() + r->x * xScale, box.top() + r->y * yScale, r->width * xScale, r->height * yScale));
    return bars;
}

} // namespace reports
