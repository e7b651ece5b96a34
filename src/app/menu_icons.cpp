/*
 * Paints every menu and toolbar picture in code. menuIcon asks drawTile for four sizes of each
 * picture and caches the resulting QIcon per enum value in a function-local hash, so each picture
 * is painted at most once per run. drawTile scales the painter to a 32 by 32 grid, fills a rounded
 * tile in the colour of the icon's group, and then lets drawGlyph draw a white symbol with the pen
 * it set. The helpers above drawGlyph draw shared shapes in grid units. Warning takes its own
 * path: a yellow triangle with no tile.
 */
#include "app/menu_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace app {

namespace {

// Tiles are drawn on a 32 x 32 grid and scaled to the size asked for.
constexpr qreal Grid = 32.0;

// Gives one colour per menu group. The return after the switch catches values outside the listed
// enumerators.
QColor tileColour(MenuIcon icon)
{
    switch (icon) {
    case MenuIcon::User:
    case MenuIcon::Supplier:
    case MenuIcon::Product:
    case MenuIcon::Customer:
    case MenuIcon::Card:
        return QColor(31, 111, 178); // registries
    case MenuIcon::PurchaseOrder:
    case MenuIcon::OrderReceipt:
        return QColor(0, 137, 150); // purchasing
    case MenuIcon::Receivable:
    case MenuIcon::ReceivableSettlement:
    case MenuIcon::Payable:
    case MenuIcon::PayableSettlement:
    case MenuIcon::BankEntry:
        return QColor(40, 140, 80); // finance
    case MenuIcon::ShiftOpening:
    case MenuIcon::ShiftClosing:
    case MenuIcon::CashEntry:
    case MenuIcon::PreSale:
    case MenuIcon::Sale:
    case MenuIcon::Exchange:
        return QColor(224, 123, 0); // counter and cash register
    case MenuIcon::SaleCancellation:
        return QColor(200, 48, 48);
    case MenuIcon::Chart:
    case MenuIcon::Reminder:
        return QColor(111, 66, 193); // reports
    case MenuIcon::SwitchUser:
    case MenuIcon::Update:
    case MenuIcon::Synchronise:
        return QColor(69, 90, 110); // system
    case MenuIcon::Warning:
        return QColor(230, 170, 0);
    }
    return QColor(69, 90, 110);
}

// Draws a head of radius 3.6 × scale, 5.5 × scale above the point at, and a closed, curved torso
// below it, using the caller's brush. With a scale of 1.15 the head's radius is about 4.1 grid
// units.
void person(QPainter& p, QPointF at, qreal scale)
{
    p.drawEllipse(at + QPointF(0, -5.5 * scale), 3.6 * scale, 3.6 * scale);
    QPainterPath body;
    body.moveTo(at + QPointF(-7 * scale, 8 * scale));
    body.cubicTo(at + QPointF(-7 * scale, -1 * scale), at + QPointF(7 * scale, -1 * scale),
                 at + QPointF(7 * scale, 8 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

// The 15-pixel font is in grid units, so it scales with the painter like the other shapes. The 16
// by 18 box is centred on at. The painter keeps this font afterwards.
void dollar(QPainter& p, QPointF at)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(at.x() - 8, at.y() - 9, 16, 18), Qt::AlignCenter, QStringLiteral("$"));
}

// d is the unit direction of the shaft and n is its normal; each head stroke goes 3.5 units back
// and 3.5 units sideways. The points from and to must differ, since the length is a divisor. For
// (24,7) to (24,24), d is (0,1) and the strokes end at (20.5,20.5) and (27.5,20.5).
void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 3.5 + n * 3.5);
    p.drawLine(to, to - d * 3.5 - n * 3.5);
}

// A short stroke down, then a longer one up to the right, centred near at, drawn with the current
// pen.
void check(QPainter& p, QPointF at)
{
    p.drawPolyline(QPolygonF({at + QPointF(-3.5, 0), at + QPointF(-1, 2.5), at + QPointF(4, -3)}));
}

// Two 140-degree arcs start at 20 and 200 degrees, in QPainter's sixteenths of a degree, leaving
// gaps from 160 to 200 and from 340 to 20 degrees. top is the first arc's start point; y is
// negated because the y axis points down. bottom is that point mirrored through the centre, and
// both get a filled head. The brush is left white for the caller.
void circularArrows(QPainter& p, QPointF c, qreal r)
{
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setBrush(Qt::NoBrush);
    p.drawArc(box, 20 * 16, 140 * 16);
    p.drawArc(box, 200 * 16, 140 * 16);
    p.setBrush(Qt::white);
    const QPointF top = c + QPointF(r * std::cos(qDegreesToRadians(20.0)), -r * std::sin(qDegreesToRadians(20.0)));
    const QPointF bottom = c - (top - c);
    p.drawPolygon(QPolygonF({top + QPointF(-3, -1), top + QPointF(3, -1), top + QPointF(0, 3.5)}));
    p.drawPolygon(QPolygonF({bottom + QPointF(-3, 1), bottom + QPointF(3, 1), bottom + QPointF(0, -3.5)}));
}

void padlock(QPainter& p, bool open)
{
    p.setBrush(Qt::NoBrush);
    const QRectF shackle(11, 6, 10, 12);
    // When open, the shackle moves 6 units left and 1 up and keeps one leg at x = 15. When closed,
    // it has two legs at its edges.
    if (open)
        p.drawArc(shackle.translated(-6, -1), 0, 180 * 16);
    else
        p.drawArc(shackle, 0, 180 * 16);
    if (open)
        p.drawLine(QPointF(15, 11), QPointF(15, 15));
    else {
        p.drawLine(QPointF(11, 12), QPointF(11, 15));
        p.drawLine(QPointF(21, 12), QPointF(21, 15));
    }
    p.setBrush(Qt::white);
    // The body is drawn last and filled, covering the lower ends of the legs.
    p.drawRoundedRect(QRectF(8.5, 15, 15, 11), 2, 2);
}

void cart(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // The first segment, from (5,8) to (9,8), is the handle. The rest traces the basket, back to
    // its top edge at y = 11.
    p.drawPolyline(QPolygonF(
        {QPointF(5, 8), QPointF(9, 8), QPointF(12, 20), QPointF(24, 20), QPointF(26.5, 11), QPointF(10, 11)}));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(13.5, 24.5), 1.9, 1.9);
    p.drawEllipse(QPointF(22.5, 24.5), 1.9, 1.9);
}

void document(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(9, 6, 14, 20), 1.5, 1.5);
    // Three text lines inside the page, 4 units apart.
    for (qreal y : {11.0, 15.0, 19.0})
        p.drawLine(QPointF(12, y), QPointF(20, y));
}

void box(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // A hexagon outline plus the three inner edges meeting at (16,16), which give the box its 3D
    // look.
    p.drawPolygon(
        QPolygonF({QPointF(16, 6), QPointF(26, 11), QPointF(26, 22), QPointF(16, 27), QPointF(6, 22), QPointF(6, 11)}));
    p.drawPolyline(QPolygonF({QPointF(6, 11), QPointF(16, 16), QPointF(26, 11)}));
    p.drawLine(QPointF(16, 16), QPointF(16, 27));
}

// Draws with the white pen set by drawTile. Each case sets its own brush, because the helpers
// leave the brush in different states. Warning draws nothing here because drawTile hands it to
// drawWarning first.
void drawGlyph(QPainter& p, MenuIcon icon)
{
    switch (icon) {
    case MenuIcon::User:
        p.setBrush(Qt::white);
        person(p, QPointF(16, 17), 1.15);
        break;
    case MenuIcon::Customer:
        p.setBrush(Qt::white);
        person(p, QPointF(12, 18), 0.95);
        person(p, QPointF(21, 16), 0.95);
        break;
    case MenuIcon::SwitchUser:
        p.setBrush(Qt::white);
        person(p, QPointF(13, 17), 0.9);
        circularArrows(p, QPointF(23, 21), 4.5);
        break;
    case MenuIcon::Supplier:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 9, 15, 12));
        p.drawPolyline(
            QPolygonF({QPointF(19, 12), QPointF(24, 12), QPointF(28, 16), QPointF(28, 21), QPointF(19, 21)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(9, 23.5), 2.5, 2.5);
        p.drawEllipse(QPointF(23, 23.5), 2.5, 2.5);
        break;
    case MenuIcon::Product:
        box(p);
        break;
    case MenuIcon::PurchaseOrder:
        document(p);
        // The extra line just above the page sets the order icon apart from the plain document.
        p.drawLine(QPointF(13, 5), QPointF(19, 5));
        break;
    case MenuIcon::OrderReceipt:
        box(p);
        p.setBrush(Qt::NoBrush);
        check(p, QPointF(22, 24));
        break;
    case MenuIcon::Receivable:
        dollar(p, QPointF(13, 16));
        // The arrow points down for money coming in and, under Payable, up for money going out.
        arrow(p, QPointF(24, 7), QPointF(24, 24));
        break;
    case MenuIcon::Payable:
        dollar(p, QPointF(13, 16));
        arrow(p, QPointF(24, 24), QPointF(24, 7));
        break;
    case MenuIcon::ReceivableSettlement:
    // Both settlements share one glyph, a dollar sign with a circled check, and differ only in
    // their tile colour.
    case MenuIcon::PayableSettlement:
        dollar(p, QPointF(12, 15));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(22, 21), 5.5, 5.5);
        check(p, QPointF(22, 21.5));
        break;
    case MenuIcon::Card:
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 9, 22, 15), 2.5, 2.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 12.5, 22, 3));
        p.drawLine(QPointF(9, 20), QPointF(15, 20));
        break;
    case MenuIcon::ShiftOpening:
        padlock(p, true);
        break;
    case MenuIcon::ShiftClosing:
        padlock(p, false);
        break;
    case MenuIcon::PreSale:
        document(p);
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygonF({QPointF(19, 24), QPointF(27, 15), QPointF(29, 17), QPointF(21, 26), QPointF(18.5, 26.5)}));
        break;
    case MenuIcon::Sale:
        cart(p);
        break;
    case MenuIcon::SaleCancellation:
        cart(p);
        // Replaces the tile pen with a thicker one for the cross above the cart.
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 3.5), QPointF(23, 11.5));
        p.drawLine(QPointF(23, 3.5), QPointF(15, 11.5));
        break;
    case MenuIcon::Exchange:
        arrow(p, QPointF(6, 11), QPointF(26, 11));
        arrow(p, QPointF(26, 21), QPointF(6, 21));
        break;
    case MenuIcon::CashEntry:
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4.5, 10, 23, 13), 2, 2);
        p.drawEllipse(QPointF(16, 16.5), 3.2, 3.2);
        p.drawLine(QPointF(7.5, 7), QPointF(24.5, 7));
        break;
    case MenuIcon::BankEntry:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(5, 12), QPointF(16, 5), QPointF(27, 12)}));
        for (qreal x : {8.5, 14.0, 19.0, 24.0})
            p.drawRect(QRectF(x - 0.5, 14, 1.5, 8));
        p.drawRect(QRectF(5, 24, 22, 2.5));
        break;
    case MenuIcon::Chart:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 17, 4, 9));
        p.drawRect(QRectF(14, 11, 4, 15));
        p.drawRect(QRectF(21, 7, 4, 19));
        break;
    case MenuIcon::Reminder: {
        p.setBrush(Qt::white);
        QPainterPath bell;
        bell.moveTo(8, 22);
        bell.cubicTo(11, 19, 9, 8, 16, 8);
        bell.cubicTo(23, 8, 21, 19, 24, 22);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(16, 25), 2.3, 2.3);
        p.drawEllipse(QPointF(16, 6.5), 1.5, 1.5);
        break;
    }
    case MenuIcon::Update:
        arrow(p, QPointF(16, 5), QPointF(16, 20));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(6, 19), QPointF(6, 26), QPointF(26, 26), QPointF(26, 19)}));
        break;
    case MenuIcon::Synchronise:
        circularArrows(p, QPointF(16, 16), 8.5);
        break;
    case MenuIcon::Warning:
        break;
    }
}

// Draws a yellow triangle with a darker outline on a transparent pixmap, without a tile, then a
// black exclamation mark. The round cap turns the single point into a dot as wide as the 3.2 pen.
QPixmap drawWarning(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Grid, size / Grid);
    p.setPen(QPen(QColor(150, 100, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(tileColour(MenuIcon::Warning));
    p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(30, 28), QPointF(2, 28)}));
    p.setPen(QPen(Qt::black, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 11), QPointF(16, 19));
    p.drawPoint(QPointF(16, 24));
    return pixmap;
}

QPixmap drawTile(MenuIcon icon, int size)
{
    if (icon == MenuIcon::Warning)
        return drawWarning(size);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The scale maps the 32-unit grid onto the pixmap: 48 pixels give 1.5 and 16 give 0.5. The
    // gradient and every shape below are therefore in grid units.
    p.scale(size / Grid, size / Grid);

    const QColor colour = tileColour(icon);
    QLinearGradient gradient(0, 0, 0, Grid);
    gradient.setColorAt(0.0, colour.lighter(125));
    gradient.setColorAt(1.0, colour.darker(115));
    p.setPen(QPen(colour.darker(140), 0.8));
    p.setBrush(gradient);
    // The tile is inset by one unit on each side, so its 0.8-wide outline stays inside the pixmap.
    p.drawRoundedRect(QRectF(1, 1, Grid - 2, Grid - 2), 6.5, 6.5);

    // This pen is the default for every glyph; only SaleCancellation replaces it.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawGlyph(p, icon);
    return pixmap;
}

} // namespace

QIcon menuIcon(MenuIcon icon)
{
    // Keyed by the enum's integer value; entries are never removed.
    static QHash<int, QIcon> drawn;
    const int key = static_cast<int>(icon);
    auto found = drawn.constFind(key);
    if (found != drawn.cend())
        return *found;
    QIcon result;
    // QIcon picks the closest of the 16, 24, 32 and 48 pixel pixmaps for each size it is asked to
    // show.
    for (int size : {16, 24, 32, 48})
        result.addPixmap(drawTile(icon, size));
    drawn.insert(key, result);
    return result;
}

} // namespace app
