#pragma once

#include <QTableWidget>

namespace pos {

// The sale's item grid. A plain table lays out and repaints its whole
// viewport for every row it gains, which at the checkout was most of a
// scan's screen time; a row appended here repaints only the cells that
// change (the new row, the row that loses the selection, what a scroll
// uncovers).
class SaleItemsGrid : public QTableWidget {
public:
    explicit SaleItemsGrid(int columns, QWidget* parent = nullptr);

    // One more row at the end, empty until its cells are set.
    void appendRow();

protected:
    void doItemsLayout() override;

private:
    bool m_appending = false;
};

} // namespace pos
