#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "pos/price_table.h"
#include "pos/receipt_builder.h"
#include "pos/scale_label.h"
#include "returns/exchange.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;

namespace returns {

class ExchangeDesk;

// What the exchange hands its finishing screen.
struct ExchangeToFinish {
    const Exchange& exchange;
    QStringList receipt;    // with its totals block
    QStringList returnNote; // whole
};

struct ExchangeScreenContext {
    forms::ScreenServices services;
    ExchangeDesk& desk;
    std::function<QDateTime()> clock;
    // The sales search as the exchange opens it; the number of the sale
    // chosen.
    std::function<std::optional<qint32>(QWidget*)> findSale;
    // The product search ("LOCALIZAR PRODUTO PARA TROCA"); the chosen
    // product's code.
    std::function<std::optional<QString>(QWidget*)> findProduct;
    // The price-table dialog; nothing when it was closed.
    std::function<std::optional<pos::PriceTable>(QWidget*)> choosePriceTable;
    // The terminal's scale-label layout, when it has one.
    std::optional<pos::ScaleLayout> scale;
    // The company lines of the receipts, on the server machine only.
    std::function<std::optional<pos::ReceiptCompany>()> company;
    // Opens the finishing screen; true when the exchange was recorded there.
    std::function<bool(QWidget*, const ExchangeToFinish&)> finish;
};

// "TROCA DE MERCADORIA": the items of an earlier sale given back and the
// products taken in their place, the receipt of the new sale as it grows,
// and "Finalizar (F7)" to the finishing screen, which records it.
class TFTroca final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFTroca(ExchangeScreenContext context, QWidget* parent = nullptr);

    const Exchange& exchange() const { return m_exchange; }
    const QStringList& receipt() const { return m_receipt; }

protected:
    bool hasUnsavedChanges() const override;
    void discardChanges() override;

private:
    void start();
    void cancelExchange();
    void finishExchange();
    void chooseSale();
    void showSale();
    void openSaleItems();
    void returnedBarcodeLeft();
    void pickReturned(const SoldItem& item);
    void returnedQuantityLeft();
    void confirmReturned();
    void cancelReturned();
    void removeReturned();
    void searchProduct();
    void takenBarcodeLeft();
    void pickTaken(const pos::SaleProduct& product, std::optional<core::Quantity> quantity = std::nullopt);
    void confirmTaken();
    void cancelTaken();
    void removeTaken();
    void showReturned();
    void showTaken();
    void showTotals();
    void showReceipt();
    void refreshState();

    ExchangeScreenContext m_context;
    Exchange m_exchange;
    pos::PriceTable m_priceTable = pos::PriceTable::I;
    std::optional<SoldItem> m_pendingReturn;
    std::optional<pos::SaleProduct> m_pendingTake;
    QStringList m_receipt;

    QLabel* m_saleNumber;
    QLabel* m_saleTotal;
    QLabel* m_salePayment;
    QLabel* m_saleSeller;
    QLabel* m_saleDate;
    QToolButton* m_findSale;

    QTableWidget* m_returnedGrid;
    QLineEdit* m_returnedBarcode;
    QPushButton* m_f2;
    QLineEdit* m_returnedQuantity;
    QPushButton* m_confirmReturned;
    QPushButton* m_cancelReturned;
    QPushButton* m_removeReturned;
    QLabel* m_returnedCount;
    QLabel* m_returnedTotal;

    QTableWidget* m_takenGrid;
    QLineEdit* m_takenBarcode;
    QPushButton* m_f5;
    QLineEdit* m_takenQuantity;
    QLineEdit* m_takenDiscount;
    QPushButton* m_confirmTaken;
    QPushButton* m_cancelTaken;
    QPushButton* m_removeTaken;
    QLabel* m_takenCount;
    QLabel* m_takenTotal;

    QPlainTextEdit* m_receiptPane;
    QLabel* m_subtotal;
    QLabel* m_discount;
    QLabel* m_total;
    QLabel* m_number;

    QPushButton* m_start;
    QPushButton* m_cancel;
    QPushButton* m_finish;
    QStatusBar* m_status;
};

} // namespace returns
