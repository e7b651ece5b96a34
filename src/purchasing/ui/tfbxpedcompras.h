#pragma once

#include "forms/screen_shell.h"
#include "purchasing/order_receipt.h"
#include "purchasing/ui/order_screen_context.h"

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace data {
class Dataset;
class DatasetModel;
} // namespace data

namespace purchasing {

class OrderItemGrid;

// "BAIXA DE PEDIDO DE COMPRA": what the supplier delivered of each item of
// an order (quantity and discount), then the closing of the order, which
// puts the deliveries into stock once and books the payment: a cash entry,
// the payable plan, or the bank-entry registry opened with the payment.
class TFBxPedCompras final : public forms::ScreenShell {
    Q_OBJECT
public:
    enum class Filter { All = 0, Open = 1, Closed = 2 };

    explicit TFBxPedCompras(OrderScreenContext context, QWidget* parent = nullptr);
    ~TFBxPedCompras() override;

    std::optional<qint64> currentOrder() const { return m_order ? std::optional<qint64>(m_order->code) : std::nullopt; }
    void showOrder(qint64 code);
    void setFilter(Filter filter);
    QList<QAction*> filterActions() const { return m_filters; }

public Q_SLOTS:
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void reloadOrders();
    void orderClicked(int row);
    void findOrder();
    void jumpToBarcode(const QString& text);
    void enterDelivery();
    void deliveryTyped();
    void quantityLeft();
    void saveDelivery();
    void cancelDelivery();
    void print();
    void startClosing();
    void confirmClosing();
    void cancelClosing();
    void move(int step);

    void showCurrent();
    void updateControls();
    ClosingInput typedClosing() const;

    OrderScreenContext m_ctx;
    OrderReceipt m_receipt;
    std::unique_ptr<data::Dataset> m_orders;
    std::optional<PurchaseOrder> m_order;
    bool m_enteringDelivery = false;
    bool m_closing = false;

    QTableView* m_orderGrid;
    data::DatasetModel* m_orderModel;
    QList<QAction*> m_filters;
    QGroupBox* m_orderPanel;
    QLineEdit* m_code;
    QLineEdit* m_supplier;
    QLineEdit* m_total;
    QLineEdit* m_delivered;
    QLineEdit* m_state;
    QLineEdit* m_deliveryDate;
    QComboBox* m_documentKind;
    QLineEdit* m_documentNumber;
    QComboBox* m_payment;
    QLineEdit* m_barcode;
    QLineEdit* m_quantity;
    QLineEdit* m_discount;
    QLabel* m_preview;
    QPushButton* m_enter;
    QPushButton* m_saveItem;
    QPushButton* m_cancelItem;
    QPushButton* m_print;
    QPushButton* m_find;
    QPushButton* m_filterButton;
    QPushButton* m_close;
    QPushButton* m_confirm;
    QPushButton* m_cancelClose;
    QList<QPushButton*> m_navigation;
    OrderItemGrid* m_grid;
    QLabel* m_sumOrdered;
    QLabel* m_sumDelivered;
};

} // namespace purchasing
