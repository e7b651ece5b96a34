#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace reports {

// Paper, orientation and margins of a report, in millimetres.
struct PageSetup {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);

    static PageSetup a4Portrait();
    static PageSetup a4Landscape();
    static PageSetup letterPortrait();
    static PageSetup letterLandscape();
    static PageSetup custom(const QSizeF& sizeMm, const QMarginsF& marginsMm);

    PageSetup withMargins(const QMarginsF& marginsMm) const;

    QSizeF paperSize() const; // oriented
    double contentWidth() const;
    // The device layout: everything is placed from the paper's corner, so the
    // device gets no margins of its own.
    QPageLayout deviceLayout() const;
};

} // namespace reports
