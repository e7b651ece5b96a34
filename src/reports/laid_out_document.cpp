/*
 * Geometry helpers that work on every PageItem variant: the bounding rect of an item, and a copy
 * of it moved by an offset.
 */
#include "laid_out_document.h"

namespace reports {

QRectF boundsOf(const PageItem& item)
{
    return std::visit(
        [](const auto& i) -> QRectF {
            using T = std::decay_t<decltype(i)>;
            // A horizontal line's bounds have zero height, which the top and bottom comparisons in
            // band layout handle the same way as a rect.
            if constexpr (std::is_same_v<T, LineItem>)
                return QRectF(i.line.p1(), i.line.p2()).normalized();
            else
                return i.rect;
        },
        item);
}

PageItem translated(const PageItem& item, QPointF offset)
{
    return std::visit(
        [offset](auto i) -> PageItem {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                i.line.translate(offset);
            } else {
                i.rect.translate(offset);
                if constexpr (std::is_same_v<T, BarcodeItem>) {
                    for (QRectF& bar : i.bars)
                        bar.translate(offset);
                }
            }
            return i;
        },
        item);
}

} // namespace reports
