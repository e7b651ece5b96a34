// The sale's item grid repaints only what a new row changes. After every row
// appended (the grid scrolling once rows pass its bottom) what is on the
// screen must be what a repaint of the whole grid draws, the newest row in
// view.
#include "pos/ui/sale_items_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>

class TstSaleItemsGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Thirty rows pass the bottom of a grid 220 pixels high while four fit. The last two rows also
    // hide the row numbers, and the very last scrolls by the pixel instead of by the item.
    void appendedRowsShowAsAWholeRepaintWould_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("rowNumbers");
        QTest::addColumn<QAbstractItemView::ScrollMode>("scrolling");
        const auto item = QAbstractItemView::ScrollPerItem;
        QTest::newRow("one row") << 1 << true << item;
        QTest::newRow("rows that fit") << 4 << true << item;
        QTest::newRow("past the bottom") << 30 << true << item;
        QTest::newRow("past the bottom, no row numbers") << 30 << false << item;
        QTest::newRow("past the bottom, by the pixel") << 30 << false << QAbstractItemView::ScrollPerPixel;
    }
    void appendedRowsShowAsAWholeRepaintWould()
    {
        QFETCH(int, rows);
        QFETCH(bool, rowNumbers);
        QFETCH(QAbstractItemView::ScrollMode, scrolling);
        pos::SaleItemsGrid grid(3);
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid.verticalHeader()->setVisible(rowNumbers);
        grid.setVerticalScrollMode(scrolling);
        grid.resize(360, 220);
        grid.show();
        // The window must be on screen before it is grabbed, or grabWindow would read pixels not
        // drawn yet.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (int r = 0; r < rows; ++r) {
            grid.appendRow();
            for (int c = 0; c < grid.columnCount(); ++c)
                grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("item %1.%2").arg(r + 1).arg(c + 1)));
            grid.selectRow(r);
            // Lets the appended row paint, and the grid scroll, before the checks below.
            QApplication::processEvents();
            QCOMPARE(grid.rowCount(), r + 1);
            // The newest row's first cell must lie inside the viewport, which holds only once the
            // grid has scrolled to it.
            QVERIFY(grid.viewport()->rect().contains(grid.visualItemRect(grid.item(r, 0))));
            // What the screen shows after the partial repaints, set against grab(), which renders
            // the whole widget afresh. Both are converted to RGB32, so only the pixels are
            // compared and not the image formats.
            const QImage shown =
                grid.screen()->grabWindow(grid.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown == whole, qPrintable(QStringLiteral("row %1 appended").arg(r + 1)));
        }
    }
};

// QTEST_MAIN, because the grid is a widget and needs a QApplication.
QTEST_MAIN(TstSaleItemsGrid)
#include "tst_sale_items_grid.moc"
