#pragma once

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace pos {

class SaleItemsGrid;

// The widgets of the sale screen and how they are laid out; what they do is
// the screen's (TFVendas).
struct TFVendasLayout {
    // Builds every widget into `screen`'s layout.
    void buildLayout(QDialog& screen);

    QLabel* m_modeCaption = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_unit = nullptr;
    QLineEdit* m_price = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_barcode = nullptr;
    QLabel* m_productCode = nullptr;
    QLabel* m_previous = nullptr;
    QLabel* m_group = nullptr;
    QLabel* m_maker = nullptr;
    QLabel* m_itemSubtotal = nullptr;
    QLabel* m_itemDiscountPercent = nullptr;
    QLabel* m_itemDiscount = nullptr;
    QLabel* m_itemTotal = nullptr;
    QLabel* m_saleTotal = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_company = nullptr;
    QLabel* m_today = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_seller = nullptr;
    // The items, the description search's results over them, and the wait
    // caption while a sale is cancelled, in this order.
    QStackedWidget* m_itemArea = nullptr;
    SaleItemsGrid* m_items = nullptr;
    QTableWidget* m_results = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_refreshAction = nullptr;
    QPlainTextEdit* m_receiptHeader = nullptr;
    QPlainTextEdit* m_receiptBody = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_discount = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_shortcuts = nullptr;
    // The status bar: the hint of the moment (0) on a line of its own, the
    // keys, the server's state (5) and the price table (7).
    QLabel* m_panels[8] = {};
};

} // namespace pos
