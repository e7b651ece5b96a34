#pragma once

#include <QColor>

namespace platform {

// A colour as ConfigZoz.ini keeps it: the decimal value of 0x00BBGGRR. Values
// with the high byte 0x80 or 0xFF name a system colour, taken from the
// palette; any other high byte means "none" (an invalid colour).
QColor iniColour(qint64 value);

// The ini value of a colour; an invalid colour is written as "none".
qint64 iniColourValue(const QColor& colour);

} // namespace platform
