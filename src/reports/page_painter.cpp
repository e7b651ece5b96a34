/*
 * Paints a laid-out document onto a paged device. Every millimetre position is converted to device
 * units through the device's logical DPI. Each page is painted in two passes, boxes first and then
 * text, lines, images and barcodes, so shading never hides content. Progress is reported during
 * the second pass, once for every item on every page.
 */
#include "page_painter.h"

#include <QPainter>

namespace reports {

namespace {

class MmToDevice {
public:
    // There are 25.4 mm to the inch. At 300 dpi, one millimetre is about 11.81 device units.
    explicit MmToDevice(const QPaintDevice& device) : m_x(device.logicalDpiX() / 25.4), m_y(device.logicalDpiY() / 25.4)
    {
    }

    QPointF point(QPointF mm) const { return {mm.x() * m_x, mm.y() * m_y}; }
    QRectF rect(const QRectF& mm) const { return {point(mm.topLeft()), point(mm.bottomRight())}; }
    // Pen widths use the horizontal scale only.
    double length(double mm) const { return mm * m_x; }

private:
    double m_x;
    double m_y;
};

void paintItem(QPainter& painter, const MmToDevice& map, const PageItem& item)
{
    if (const auto* t = std::get_if<TextItem>(&item)) {
        painter.setFont(toQFont(t->font));
        painter.setPen(Qt::black);
        // Text is always vertically centred on a single line in its box; only the horizontal
        // alignment comes from the item.
        painter.drawText(map.rect(t->rect), static_cast<int>(t->alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                         t->text);
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
        painter.setPen(QPen(Qt::black, map.length(l->width)));
        painter.drawLine(QLineF(map.point(l->line.p1()), map.point(l->line.p2())));
    } else if (const auto* b = std::get_if<BoxItem>(&item)) {
        // A shaded box gets a fixed light grey fill. A pen width of zero or less draws no outline,
        // so a box can be a fill alone.
        if (b->shaded)
            painter.fillRect(map.rect(b->rect), QColor(232, 232, 232));
        if (b->penWidth > 0) {
            painter.setPen(QPen(Qt::black, map.length(b->penWidth)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(map.rect(b->rect));
        }
    } else if (const auto* img = std::get_if<ImageItem>(&item)) {
        painter.drawImage(map.rect(img->rect), img->image);
    } else if (const auto* bc = std::get_if<BarcodeItem>(&item)) {
        for (const QRectF& bar : bc->bars)
            painter.fillRect(map.rect(bar), Qt::black);
    }
}

} // namespace

bool paintDocument(const LaidOutDocument& document, QPagedPaintDevice& device, const PaintProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const MmToDevice map(device);
    int total = 0;
    for (const LaidOutPage& page : document.pages)
        total += static_cast<int>(page.items.size());
    int done = 0;
    for (int p = 0; p < document.pages.size(); ++p) {
        // The device already starts on a page, so a new page is only needed before the second and
        // later pages.
        if (p > 0)
            device.newPage();
        // Shaded boxes go first so the text over them stays visible.
        for (const PageItem& item : document.pages[p].items) {
            if (std::holds_alternative<BoxItem>(item))
                paintItem(painter, map, item);
        }
        for (const PageItem& item : document.pages[p].items) {
            if (!std::holds_alternative<BoxItem>(item))
                paintItem(painter, map, item);
            // Progress counts boxes here too, even though they were painted in the first pass, so
            // done reaches total on the last item.
            if (progress)
                progress(++done, total);
        }
    }
    // The result of ending the painter is returned; false when painting could not start is handled
    // above.
    return painter.end();
}

} // namespace reports
