#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace reports {

// The bars of a Code 128 symbol for data, without printed digits, fitted into
// box (mm): as tall as the box, modules no wider than maxModuleWidth, starting
// at the box's left edge. Empty when the data cannot be encoded (or is empty).
QList<QRectF> code128Bars(const QString& data, const QRectF& box, double maxModuleWidth);

} // namespace reports
