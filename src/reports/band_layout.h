#pragma once

#include "laid_out_document.h"
#include "report.h"
#include "scope.h"
#include "text_measure.h"

namespace reports {

// One band laid out for one scope, in band coordinates (mm from its top-left).
struct BandInstance {
    double height = 0;
    QList<PageItem> items;

    // The largest cut at or above limit that crosses no item; 0 when there is none.
    double splitPoint(double limit) const;
    // The part below the cut, moved up to start at 0.
    BandInstance below(double cut) const;
    BandInstance above(double cut) const;
};

BandInstance layOutBand(const Band& band, const Scope& scope, const TextMeasure& measure);

} // namespace reports
