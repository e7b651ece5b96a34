/*
 * Builds the pieces of report bands. The value functions read a column, aggregate or parameter
 * from the scope when the band is printed, and the builders wrap them into text and line elements
 * with a rect, font, format and alignment.
 */
#include "elements.h"

namespace reports {

ValueFn columnValue(const QString& column)
{
    // Captures the name by value, so the function stays valid after the caller's string is gone.
    return [column](const Scope& s) { return s.column(column); };
}

ValueFn aggregateValue(const QString& aggregate)
{
    return [aggregate](const Scope& s) { return s.aggregate(aggregate); };
}

ValueFn parameterValue(const QString& parameter)
{
    return [parameter](const Scope& s) { return s.parameter(parameter); };
}

RowPredicate columnEquals(const QString& column, const QString& text)
{
    return [column, text](const Scope& s) { return s.column(column).toString() == text; };
}

TextElement label(const QRectF& rect, const QString& text, FontSpec font, Qt::Alignment alignment)
{
    // A label always yields the same text and has an empty format.
    return {rect, [text](const Scope&) { return QVariant(text); }, {}, font, alignment};
}

TextElement field(const QRectF& rect, const QString& column, Format format, FontSpec font, Qt::Alignment alignment)
{
    return {rect, columnValue(column), format, font, alignment};
}

TextElement computed(const QRectF& rect, ValueFn value, Format format, FontSpec font, Qt::Alignment alignment)
{
    return {rect, std::move(value), format, font, alignment};
}

TextElement total(const QRectF& rect, const QString& aggregate, Format format, FontSpec font, Qt::Alignment alignment)
{
    return {rect, aggregateValue(aggregate), format, font, alignment};
}

// A memo is left-aligned and unformatted, and it stretches: long text wraps to the rect's width
// and pushes the elements below it down.
TextElement memo(const QRectF& rect, const QString& column, FontSpec font)
{
    TextElement e{rect, columnValue(column), {}, font, Qt::AlignLeft};
    e.stretches = true;
    return e;
}

// Draws a horizontal line at height y from x1 to x2.
LineElement horizontalLine(double y, double x1, double x2, double width) { return {QLineF(x1, y, x2, y), width}; }

} // namespace reports
