#pragma once

#include "elements.h"

#include <QList>

namespace reports {

// A column of a tabular layout: its caption for the column header and its
// value for the detail band, sharing position and alignment.
struct TableColumn {
    TableColumn(QString caption, double x, double width, ValueFn value, Format format = {},
                Qt::Alignment alignment = Qt::AlignLeft)
        : caption(std::move(caption)), x(x), width(width), value(std::move(value)), format(format), alignment(alignment)
    {
    }

    QString caption;
    double x = 0;
    double width = 0;
    ValueFn value;
    Format format;
    Qt::Alignment alignment = Qt::AlignLeft;
};

QList<Element> captionRow(const QList<TableColumn>& columns, double y, double height, FontSpec font);
QList<Element> valueRow(const QList<TableColumn>& columns, double y, double height, FontSpec font);

} // namespace reports
