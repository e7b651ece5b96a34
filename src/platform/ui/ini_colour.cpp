/*
 * Converts between the integer colour values stored in the ini and QColor. iniColour keeps the low
 * 32 bits and splits them into a high byte and three colour bytes. A high byte of 0x80 or 0xFF
 * picks a palette role through systemColourRole, a zero high byte gives red, green and blue from
 * the low three bytes, and any other high byte gives an invalid colour. iniColourValue packs red,
 * green and blue back into the low three bytes.
 */
#include "platform/ui/ini_colour.h"

#include <QApplication>
#include <QPalette>

namespace platform {

namespace {

// Maps the low byte of a system colour value to a palette role; every index not listed falls back
// to Window.
QPalette::ColorRole systemColourRole(int index)
{
    switch (index) {
    case 2:  // active caption
    case 13: // highlight
        return QPalette::Highlight;
    case 5: // window
        return QPalette::Base;
    case 7: // menu text
    case 8: // window text
    case 9: // caption text
        return QPalette::WindowText;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button;
    case 16:
        return QPalette::Dark;
    case 17:
        return QPalette::Mid;
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor iniColour(qint64 value)
{
    // Only the low 32 bits are read, e.g. 0x0000FF00 gives high byte 0 and red 0, green 255, blue
    // 0.
    const quint32 bits = static_cast<quint32>(value);
    const quint32 high = bits >> 24;
    if (high == 0x80 || high == 0xFF) {
        const QPalette palette = QApplication::palette();
        return palette.color(systemColourRole(static_cast<int>(bits & 0xFF)));
    }
    if (high != 0)
        return {}; // "none" and "default"
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

qint64 iniColourValue(const QColor& colour)
{
    // The high byte of 0x1FFFFFFF is 0x1F, which iniColour reads back as invalid, so an invalid
    // colour comes back invalid.
    if (!colour.isValid())
        return 0x1FFFFFFF;
    return static_cast<qint64>(colour.red()) | (static_cast<qint64>(colour.green()) << 8) |
           (static_cast<qint64>(colour.blue()) << 16);
}

} // namespace platform
