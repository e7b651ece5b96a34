/*
 * Pads lines with spaces for the fixed-width text documents. Text already at or over the width
 * comes back unchanged and is never cut.
 */
#include "text_lines.h"

namespace core::text {

QString rightAlign(const QString& s, int width)
{
    const qsizetype pad = width - s.size();
    return pad > 0 ? QString(pad, QLatin1Char(' ')) + s : s;
}

QString centre(const QString& s, int width)
{
    const qsizetype pad = (width - s.size()) / 2;
    // A difference of 1 gives a pad of 0, so the text stays as it is.
    return width - s.size() > 0 && pad > 0 ? QString(pad, QLatin1Char(' ')) + s : s;
}

QString rule(int n) { return QString(n > 0 ? n : 0, QLatin1Char('-')); }

QString padRight(const QString& s, int width)
{
    return s.size() < width ? s + QString(width - s.size(), QLatin1Char(' ')) : s;
}

} // namespace core::text
