/*
 * Lays out one band's elements for one scope as positioned page items, and cuts a laid-out band in
 * two at a page break. layOutBand visits the elements from top to bottom so that stretching text
 * can push down whatever is declared below it. place turns each element variant into items and
 * reports how far wrapped text grew past its declared rect. splitPoint picks a cut, and above and
 * below divide the items at that cut; below moves its items up so they start at 0.
 */
#include "band_layout.h"

#include "barcode.h"

#include <algorithm>
#include <numeric>

namespace reports {

namespace {

// Tolerance for comparing millimetre positions, so an element that starts exactly at another's
// bottom still counts as below it despite floating-point rounding.
constexpr double Epsilon = 1e-6;

// A line has no rect, so its bounds are the normalized rect spanned by its end points. This lets
// lines take part in the top ordering like every other element.
QRectF declaredRect(const Element& e)
{
    return std::visit(
        [](const auto& el) -> QRectF {
            using T = std::decay_t<decltype(el)>;
            if constexpr (std::is_same_v<T, LineElement>)
                return QRectF(el.line.p1(), el.line.p2()).normalized();
            else
                return el.rect;
        },
        e);
}

struct Placed {
    QList<PageItem> items;
    double grownBy = 0; // extra height beyond the declared rect (stretching text)
};

// Produces no items for an image with no bytes or unreadable bytes, or for a barcode that cannot
// be encoded. A text element without a value function prints an empty string.
Placed place(const Element& element, double shift, const Scope& scope, const TextMeasure& measure)
{
    const QPointF offset(0, shift);
    Placed out;
    if (const auto* t = std::get_if<TextElement>(&element)) {
        const QString text = t->value ? t->format.apply(t->value(scope)) : QString();
        const QRectF rect = t->rect.translated(offset);
        if (!t->stretches) {
            out.items.append(TextItem{rect, text, t->font, t->alignment});
            return out;
        }
        // A stretching text puts each wrapped line in its own TextItem, one lineHeight below the
        // previous one. Example: 3 lines of 3.5 mm in a 4 mm rect give grownBy = 10.5 - 4 = 6.5.
        const double lineHeight = measure.lineHeight(t->font);
        const QStringList lines = text.isEmpty() ? QStringList() : measure.wrap(t->font, text, rect.width());
        for (int i = 0; i < lines.size(); ++i)
            out.items.append(TextItem{QRectF(rect.left(), rect.top() + i * lineHeight, rect.width(), lineHeight),
                                      lines.at(i), t->font, t->alignment});
        out.grownBy = std::max(0.0, lines.size() * lineHeight - rect.height());
    } else if (const auto* l = std::get_if<LineElement>(&element)) {
        out.items.append(LineItem{l->line.translated(offset), l->width});
    } else if (const auto* b = std::get_if<BoxElement>(&element)) {
        out.items.append(BoxItem{b->rect.translated(offset), b->penWidth, b->shaded});
    } else if (const auto* img = std::get_if<ImageElement>(&element)) {
        const QByteArray bytes = img->bytes ? img->bytes(scope) : QByteArray();
        const QImage image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
        if (!image.isNull())
            out.items.append(ImageItem{img->rect.translated(offset), image});
    } else if (const auto* bc = std::get_if<BarcodeElement>(&element)) {
        const QString data = bc->data ? bc->data(scope).toString() : QString();
        const QRectF rect = bc->rect.translated(offset);
        const QList<QRectF> bars = code128Bars(data, rect, bc->maxModuleWidth);
        if (!bars.isEmpty())
            out.items.append(BarcodeItem{rect, data, bars});
    }
    return out;
}

} // namespace

BandInstance layOutBand(const Band& band, const Scope& scope, const TextMeasure& measure)
{
    // Elements in top order, so each knows how far the stretching ones above it grew.
    QList<int> order(band.elements.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps elements with equal tops in declaration order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return declaredRect(band.elements[a]).top() < declaredRect(band.elements[b]).top();
    });

    struct Grown {
        double declaredBottom;
        double pushesBy;
    };
    QList<Grown> stretched;
    BandInstance out;
    double growth = 0;
    for (int index : order) {
        const Element& e = band.elements[index];
        const QRectF rect = declaredRect(e);
        double shift = 0;
        // An element is pushed by the largest growth of any stretched element whose declared
        // bottom is at or above its top; elements beside a stretched one keep their place.
        // Example: a memo with its bottom at 8 that grew 6 shifts a field at top 8 by 6, but not a
        // field at top 4.
        for (const Grown& g : stretched) {
            if (g.declaredBottom <= rect.top() + Epsilon)
                shift = std::max(shift, g.pushesBy);
        }
        Placed placed = place(e, shift, scope, measure);
        if (placed.grownBy > 0) {
            // Stores the total push, shift plus the element's own growth, because a stretched
            // element that was itself moved passes that move on to the elements below it.
            stretched.append({rect.bottom(), shift + placed.grownBy});
            growth = std::max(growth, shift + placed.grownBy);
        }
        out.items.append(placed.items);
    }
    // The height is the declared height plus the largest push, raised to the lowest item bottom if
    // any item ends past it.
    out.height = band.height + growth;
    for (const PageItem& item : out.items)
        out.height = std::max(out.height, boundsOf(item).bottom());
    return out;
}

double BandInstance::splitPoint(double limit) const
{
    // Candidate cuts are limit itself and each item top at or above it, tried from the largest
    // down; the first cut that no item straddles wins. Cuts at or near 0 are rejected, so 0 means
    // nothing fits above the limit.
    QList<double> candidates{limit};
    for (const PageItem& item : items) {
        const QRectF r = boundsOf(item);
        if (r.top() <= limit)
            candidates.append(r.top());
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (double cut : candidates) {
        if (cut <= Epsilon)
            break;
        const bool crosses = std::any_of(items.begin(), items.end(), [cut](const PageItem& item) {
            const QRectF r = boundsOf(item);
            return r.top() < cut - Epsilon && r.bottom() > cut + Epsilon;
        });
        if (!crosses)
            return cut;
    }
    return 0;
}

BandInstance BandInstance::above(double cut) const
{
    // above keeps items with top < cut - Epsilon and below keeps those with top >= cut - Epsilon,
    // so with the same cut every item lands in exactly one part.
    BandInstance part{cut, {}};
    for (const PageItem& item : items) {
        if (boundsOf(item).top() < cut - Epsilon)
            part.items.append(item);
    }
    return part;
}

BandInstance BandInstance::below(double cut) const
{
    // The remainder's height is what lies below the cut, never less than 0; its items move up by
    // the cut.
    BandInstance part{std::max(0.0, height - cut), {}};
    for (const PageItem& item : items) {
        if (boundsOf(item).top() >= cut - Epsilon)
            part.items.append(translated(item, QPointF(0, -cut)));
    }
    return part;
}

} // namespace reports
