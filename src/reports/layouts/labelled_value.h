#pragma once

#include "reports/report.h"

namespace reports::layouts {

// A bold caption followed by a value on one line of a band.
void addLabelled(Band& band, double x, double y, double captionWidth, double valueWidth, const QString& caption,
                 ValueFn value, Format format, FontSpec font, Qt::Alignment alignment = Qt::AlignLeft);

// The integer code, " - " and the name; empty when there is neither.
ValueFn codeAndName(const QString& codeColumn, const QString& nameColumn);

// ENDERECO, then ", " and NUMERO when there is a number.
ValueFn addressAndNumber();

} // namespace reports::layouts
