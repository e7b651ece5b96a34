#pragma once

#include "font_spec.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <vector>

namespace reports {

// Text sizes in millimetres, measured on a 1200 dpi reference device so the
// layout does not depend on the screen or printer it is later painted on.
class TextMeasure {
public:
    TextMeasure();

    double lineHeight(const FontSpec& font) const;
    double width(const FontSpec& font, const QString& text) const;

    // Breaks text into lines no wider than widthMm. Line breaks in the text are
    // kept, and so are spaces inside a line; a line is broken only at a space,
    // never inside a word (a word wider than the line stands alone on its line).
    QStringList wrap(const FontSpec& font, const QString& text, double widthMm) const;

private:
    const QFontMetricsF& metrics(const FontSpec& font) const;

    QImage m_reference;
    mutable std::vector<std::pair<FontSpec, QFontMetricsF>> m_cache;
};

} // namespace reports
