#include "font_spec.h"

namespace reports {

QFont toQFont(const FontSpec& spec)
{
    const bool mono = spec.face == Typeface::Mono;
    QFont font(mono ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    font.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
    font.setFixedPitch(mono);
    font.setPointSizeF(spec.pointSize);
    font.setBold(spec.bold);
    // Layout measures on a reference device and paints on another; unhinted
    // glyphs keep the widths the same on both.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace reports
