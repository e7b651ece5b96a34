#include "font_spec.h"

namespace reports {

QFont toQFont(const FontSpec& fontSpec)
{
    const bool mono = fontSpec.face == Typeface::Mono;
    QFont font(mono ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    font.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
    font.setFixedPitch(mono);
    font.setPointSizeF(fontSpec.pointSize);
    font.setBold(fontSpec.bold);
    // Layout measures on a reference device and paints on another; unhinted
    // glyphs keep the widths the same on both.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace reports
