#pragma once

#include "aggregates.h"
#include "font_spec.h"
#include "value_format.h"

#include <QByteArray>
#include <QLineF>
#include <QRectF>

#include <variant>

namespace reports {

// Elements of a band; rectangles in millimetres from the band's top-left
// corner (the page's left margin).

struct TextElement {
    QRectF rect;
    ValueFn value;
    Format format;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Word-wraps to the rect's width and grows the band; elements below it
    // move down by as much as it grew.
    bool stretches = false;
};

struct LineElement {
    QLineF line;
    double width = 0.2;
};

struct BoxElement {
    QRectF rect;
    double penWidth = 0.2;
    bool shaded = false;
};

struct ImageElement {
    QRectF rect;
    std::function<QByteArray(const Scope&)> bytes; // stretched to the rect; nothing for empty bytes
};

struct BarcodeElement {
    QRectF rect;
    ValueFn data;
    double maxModuleWidth = 0.4; // mm; shorter codes do not spread over the whole rect
};

using Element = std::variant<TextElement, LineElement, BoxElement, ImageElement, BarcodeElement>;

// Values
ValueFn columnValue(const QString& column);
ValueFn aggregateValue(const QString& aggregate);
ValueFn parameterValue(const QString& parameter);
RowPredicate columnEquals(const QString& column, const QString& text);

// Builders
TextElement label(const QRectF& rect, const QString& text, FontSpec font = {}, Qt::Alignment alignment = Qt::AlignLeft);
TextElement field(const QRectF& rect, const QString& column, Format format = {}, FontSpec font = {},
                  Qt::Alignment alignment = Qt::AlignLeft);
TextElement computed(const QRectF& rect, ValueFn value, Format format = {}, FontSpec font = {},
                     Qt::Alignment alignment = Qt::AlignLeft);
TextElement total(const QRectF& rect, const QString& aggregate, Format format, FontSpec font = {},
                  Qt::Alignment alignment = Qt::AlignRight);
TextElement memo(const QRectF& rect, const QString& column, FontSpec font = {});
LineElement horizontalLine(double y, double x1, double x2, double width = 0.2);

} // namespace reports
