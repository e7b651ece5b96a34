/*
 * Defines ready-made page setups and derives the oriented paper size and the printable width from
 * them. Margins are used only when placing content, because the device layout is built without
 * margins.
 */
#include "page_setup.h"

namespace reports {

PageSetup PageSetup::a4Portrait() { return {}; }

PageSetup PageSetup::a4Landscape()
{
    PageSetup p;
    p.orientation = QPageLayout::Landscape;
    return p;
}

PageSetup PageSetup::letterPortrait()
{
    PageSetup p;
    p.size = QPageSize(QPageSize::Letter);
    return p;
}

PageSetup PageSetup::letterLandscape()
{
    PageSetup p = letterPortrait();
    p.orientation = QPageLayout::Landscape;
    return p;
}

PageSetup PageSetup::custom(const QSizeF& sizeMm, const QMarginsF& marginsMm)
{
    PageSetup p;
    // ExactMatch keeps the given size rather than snapping it to a nearby standard paper size.
    p.size = QPageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    p.margins = marginsMm;
    return p;
}

PageSetup PageSetup::withMargins(const QMarginsF& marginsMm) const
{
    PageSetup p = *this;
    p.margins = marginsMm;
    return p;
}

QSizeF PageSetup::paperSize() const
{
    const QSizeF s = size.size(QPageSize::Millimeter);
    // Landscape swaps width and height. A4 is 210 × 297 mm, so landscape paper is 297 mm wide and,
    // with 10 mm margins, contentWidth is 277.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

double PageSetup::contentWidth() const { return paperSize().width() - margins.left() - margins.right(); }

QPageLayout PageSetup::deviceLayout() const
{
    return QPageLayout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace reports
