/*
 * Turns one list of TableColumn into a header row and a detail row that share each column's x,
 * width and alignment; an empty caption yields no header label but still a value cell.
 */
#include "table_columns.h"

namespace reports {

QList<Element> captionRow(const QList<TableColumn>& columns, double y, double height, FontSpec font)
{
    QList<Element> out;
    for (const TableColumn& c : columns) {
        if (!c.caption.isEmpty())
            out.append(label(QRectF(c.x, y, c.width, height), c.caption, font, c.alignment));
    }
    return out;
}

QList<Element> valueRow(const QList<TableColumn>& columns, double y, double height, FontSpec font)
{
    QList<Element> out;
    for (const TableColumn& c : columns)
        out.append(computed(QRectF(c.x, y, c.width, height), c.value, c.format, font, c.alignment));
    return out;
}

} // namespace reports
