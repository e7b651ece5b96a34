#pragma once

#include "forms/screen_shell.h"
#include "purchasing/order_products.h"
#include "purchasing/purchase_orders.h"
#include "purchasing/ui/order_screen_context.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace purchasing {

class OrderItemGrid;

// "CADASTRO DE PEDIDO DE COMPRA": orders to suppliers (their supplier, dates
// and payment form) and their items, each priced at the product's total
// cost; every change is saved at once through the order operations, so the
// order total is always the sum of its saved items. Prints pprPedCompras.
class TFCadPedCompras final : public forms::ScreenShell {
    Q_OBJECT
public:
    enum class Mode { Browsing, EditingOrder, EnteringItem };

    explicit TFCadPedCompras(OrderScreenContext context, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    std::optional<qint64> currentOrder() const { return m_order ? std::optional<qint64>(m_order->code) : std::nullopt; }
    // Shows an order (as "Localizar pedido" does with the one chosen).
    void showOrder(qint64 code);

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* orderButton(const QString& text, const char* name, void (TFCadPedCompras::*action)());
    void newOrder();
    void findSupplier();
    void saveOrder();
    void cancelOrder();
    void changeOrder();
    void deleteOrder();
    void findOrder();
    void move(int step);
    void printOrder();
    void showHelp();

    void newItem();
    void productTyped(ProductMatch match, const QString& text);
    void walkProducts(int step);
    void takeProduct(int row);
    void productLeft();
    void findProduct();
    void quantityTyped();
    void confirmItem();
    void cancelItem();
    void removeItem();
    void reloadItems();

    void reloadOrderList();
    void showCurrent();
    void setMode(Mode mode);
    PurchaseOrderInput typedOrder() const;

    OrderScreenContext m_ctx;
    PurchaseOrders m_orders;
    Mode m_mode = Mode::Browsing;
    bool m_newOrder = false;
    QList<qint64> m_codes; // every order, by code, for the navigation
    std::optional<PurchaseOrder> m_order;
    QList<OrderProduct> m_found;
    std::optional<OrderProduct> m_product;
    std::optional<NewOrderItem> m_item;

    QGroupBox* m_orderPanel;
    QGroupBox* m_itemPanel;
    QLineEdit* m_code;
    QLineEdit* m_orderDate;
    QLineEdit* m_expected;
    QLineEdit* m_supplierCode;
    QLineEdit* m_supplierName;
    QPushButton* m_findSupplier;
    QComboBox* m_payment;
    QLineEdit* m_state;
    QLineEdit* m_total;
    QList<QPushButton*> m_orderButtons;
    QPushButton* m_new;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_change;
    QPushButton* m_delete;
    QPushButton* m_find;
    QPushButton* m_print;
    QList<QPushButton*> m_navigation;
    QLineEdit* m_barcode;
    QLineEdit* m_name;
    QPushButton* m_findProduct;
    QLineEdit* m_quantity;
    QLineEdit* m_itemValue;
    QTableWidget* m_products;
    QPushButton* m_newItem;
    QPushButton* m_confirmItem;
    QPushButton* m_cancelItem;
    QPushButton* m_reloadItems;
    OrderItemGrid* m_grid;
};

} // namespace purchasing
