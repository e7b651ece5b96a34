/*
 * Measures text in millimetres through font metrics tied to a 1-pixel image set to 1200 dpi,
 * caching one QFontMetricsF per FontSpec. Widths and line heights are taken in reference pixels
 * and converted, and wrap uses those widths to break lines greedily at spaces.
 */
#include "text_measure.h"

namespace reports {

namespace {

constexpr double ReferenceDpi = 1200.0;
constexpr double MmPerInch = 25.4;

double toMm(qreal pixels) { return pixels * MmPerInch / ReferenceDpi; }

} // namespace

TextMeasure::TextMeasure() : m_reference(1, 1, QImage::Format_Mono)
{
    // 1200 / 25.4 × 1000 rounds to 47244 dots per metre, the unit QImage uses.
    const int dotsPerMeter = qRound(ReferenceDpi / MmPerInch * 1000.0);
    m_reference.setDotsPerMeterX(dotsPerMeter);
    m_reference.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF& TextMeasure::metrics(const FontSpec& font) const
{
    // Found by a linear search using FontSpec's ==; a new font's metrics are built once and kept.
    for (const auto& [cachedFont, fm] : m_cache) {
        if (cachedFont == font)
            return fm;
    }
    m_cache.emplace_back(font, QFontMetricsF(toQFont(font), &m_reference));
    return m_cache.back().second;
}

double TextMeasure::lineHeight(const FontSpec& font) const { return toMm(metrics(font).lineSpacing()); }

double TextMeasure::width(const FontSpec& font, const QString& text) const
{
    return toMm(metrics(font).horizontalAdvance(text));
}

QStringList TextMeasure::wrap(const FontSpec& font, const QString& text, double widthMm) const
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QStringList lines;
    for (QString rest : normalised.split(QLatin1Char('\n'))) {
        // Each pass cuts one fitting head off rest; the loop ends when rest fits or no space can
        // break it, and rest is then kept as the last line even if it is too wide.
        while (width(font, rest) > widthMm) {
            // The last space that ends a fitting prefix holding some word.
            qsizetype breakAt = -1;
            for (qsizetype i = rest.indexOf(QLatin1Char(' ')); i >= 0; i = rest.indexOf(QLatin1Char(' '), i + 1)) {
                const QString head = rest.left(i);
                // Heads made only of leading spaces hold no word and are never break points.
                if (head.trimmed().isEmpty())
                    continue;
                // Stop at the first head that is too wide once a fitting break is known: in "ab cd
                // ef", where "ab cd" fits, the line breaks after "cd".
                if (width(font, head) > widthMm && breakAt >= 0)
                    break;
                breakAt = i;
                if (width(font, head) > widthMm)
                    break; // the first word alone is too wide
            }
            if (breakAt < 0)
                break;
            QString head = rest.left(breakAt);
            while (head.endsWith(QLatin1Char(' ')))
                head.chop(1);
            lines.append(head);
            qsizetype next = breakAt;
            while (next < rest.size() && rest.at(next) == QLatin1Char(' '))
                ++next;
            rest = rest.mid(next);
        }
        lines.append(rest);
    }
    return lines;
}

} // namespace reports
