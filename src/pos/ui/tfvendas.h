#pragma once

#include "devices/scale_settings.h"
#include "forms/screen_services.h"
#include "platform/install_root.h"
#include "pos/discount_mode.h"
#include "pos/price_table.h"
#include "pos/receipt_draft.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_item.h"
#include "pos/sale_product.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;

namespace cash {
class CashRegisterStatus;
}
namespace devices {
class CustomerDisplay;
struct DisplayText;
} // namespace devices
namespace forms {
class ScreenCatalog;
}
namespace platform {
class Session;
}

namespace pos {

class SaleDatabases;
struct ScaleLayout;

// What the sale screen works with. The dialogs it opens are reached through
// functions so another front end (or a test) can answer them; left empty,
// the screen's own dialogs open.
struct SaleScreenContext {
    forms::ScreenServices services;
    // The session, whose resynchronisation mark the status check keeps.
    platform::Session& session;
    const forms::ScreenCatalog& screens;
    SaleDatabases& databases;
    const cash::CashRegisterStatus& cash;
    platform::InstallRoot root;
    std::function<QDateTime()> clock;
    std::function<bool()> serverOnline;
    // Hides (false) or shows the main window's menus; may be empty.
    std::function<void(bool)> menusEnabled;

    // The price table chosen when a sale starts; nothing leaves it as it was.
    std::function<std::optional<PriceTable>(QWidget*)> choosePriceTable;
    // The search mode chosen with F2 (0 barcode, 1 registry code, 2 name);
    // nothing: only the reset; no answer at all (Esc): no change.
    std::function<std::optional<std::optional<int>>(QWidget*)> chooseSearchMode;
    // The entry a scale label stands for (F3); nothing when left without one.
    std::function<std::optional<QString>(QWidget*, SaleInProgress&)> readScaleLabel;
    // The quantity asked after choosing a product in the product search.
    std::function<std::optional<QString>(QWidget*)> askQuantity;
};

// The checkout ("Balcora - VENDAS"): starts a sale, takes items by barcode,
// registry code, product name or scale label, corrects and removes them,
// cancels the sale or hands it to finishing, with the receipt built beside
// the items.
class TFVendas final : public QDialog, public DiscountCaller {
    Q_OBJECT
public:
    enum class SearchMode { Barcode, RegistryCode, Description };

    explicit TFVendas(SaleScreenContext context, QWidget* parent = nullptr);
    ~TFVendas() override;

    SaleInProgress& sale() { return *m_sale; }
    bool isIdle() const { return m_idle; }
    SearchMode searchMode() const { return m_mode; }

    // The sale's receipt (what is kept of it with the items shown), handed
    // to finishing, and the receipt boxes showing a draft.
    ReceiptDraft receiptDraft();
    void showReceipt(const ReceiptDraft& draft);
    // The pre-sale chosen after F10 becomes the sale in progress.
    void startFromPreSale(qint32 preSale);
    // The change of the sale just paid, on the customer display until the
    // next sale or a while after the screen is idle again.
    void showChange(core::Money change);
    // The discount dialog's mode on the selected item; after each discount
    // the receipt is rebuilt and the item shown again.
    std::unique_ptr<DiscountMode> discountMode() override;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Its size out of full screen: 1024×752, less on a smaller monitor.
    QSize windowedSize() const;
    QLabel* label(const char* name, const QString& text = {});
    QPushButton* button(const char* name, const QString& text, void (TFVendas::*slot)());
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void run(const std::function<void()>& action);

    void startSale();
    void codeEntered();
    void addByCode(const QString& quantityText, const QString& code, LookupKey key, bool quantityTyped = true);
    // The scale's weight for a product sold by the kilogram entered without
    // a quantity, when this terminal weighs on a scale.
    std::optional<core::Quantity> scaleWeight(const QString& code, LookupKey key);
    core::Quantity weigh();
    // A display that fails is left alone for the rest of the screen's life.
    void showOnDisplay(const devices::DisplayText& text);
    void itemNotFound();
    void descriptionEdited(const QString& text);
    void walkDescriptions(int step);
    void descriptionChosen();
    void quantityEntered();
    void confirmPending();
    // The item being entered is forgotten and the item panel emptied.
    void dropPendingEntry();
    void cancelPending();
    void removeSelected();
    void cancelSale();
    void finishSale();
    void giveDiscount();
    void productSearch();
    void scaleLabel();
    void changeSearchMode();
    void loadPreSale();
    void toggleFullScreen();
    void showShortcuts();
    void checkServer();

    void resumeUnfinished();
    void afterItemPosted(const SaleInProgress::Added& added);
    // Reads every item again: the grid, the total and the receipt rebuilt.
    void refreshItems(qint64 selectRow = 0);
    void showPostedItem(const SaleInProgress::Added& added);
    void setGridRow(int r, const SaleItem& item);
    void rebuildReceipt();
    // Item `index` of m_shownItems written into the receipt in place of its block, or after the last.
    void putReceiptBlock(int index);
    void showItem(const SaleItem& item);
    void showPendingAmounts();
    void clearItemPanel();
    void showEntryField();
    void setNameLabel(const QString& text, bool error);
    void backToIdle();
    void blink();
    qint64 selectedRow() const;

    SaleScreenContext m_ctx;
    devices::ScaleSettings m_scale;
    std::unique_ptr<devices::CustomerDisplay> m_display;
    QTimer* m_displayIdleTimer;
    std::unique_ptr<SaleInProgress> m_sale;
    SearchMode m_mode = SearchMode::Barcode;
    bool m_idle = true;
    bool m_finishing = false;
    std::optional<SaleProduct> m_pending;
    // The items as the grid shows them, their total, and how many receipt
    // lines each one's block takes (empty while lines other than the items
    // follow them).
    QList<SaleItem> m_shownItems;
    core::Money m_shownTotal;
    QList<int> m_receiptLines;
    core::Quantity m_previousQuantity;
    QList<SaleProduct> m_found;
    int m_foundRow = -1;
    bool m_blinkOn = true;
    bool m_nameBlinking = false;
    bool m_previousBlinking = false;
    QString m_nameText;
    QString m_previousText;

    QLabel* m_modeCaption;
    QLineEdit* m_code;
    QLineEdit* m_description;
    QLineEdit* m_quantity;
    QLineEdit* m_unit;
    QLineEdit* m_price;
    QLabel* m_status;
    QLabel* m_name;
    QLabel* m_barcode;
    QLabel* m_productCode;
    QLabel* m_previous;
    QLabel* m_group;
    QLabel* m_maker;
    QLabel* m_itemSubtotal;
    QLabel* m_itemDiscountPercent;
    QLabel* m_itemDiscount;
    QLabel* m_itemTotal;
    QLabel* m_saleTotal;
    QLabel* m_message;
    QLabel* m_company;
    QLabel* m_today;
    QLabel* m_time;
    QLabel* m_seller;
    QStackedWidget* m_itemArea;
    QTableWidget* m_items;
    QTableWidget* m_results;
    QPlainTextEdit* m_receiptHeader;
    QPlainTextEdit* m_receiptBody;
    QPushButton* m_search;
    QPushButton* m_start;
    QPushButton* m_confirm;
    QPushButton* m_discount;
    QPushButton* m_finish;
    QPushButton* m_cancel;
    QLabel* m_panels[8];
    QTimer* m_clockTimer;
    QTimer* m_statusTimer;
    QTimer* m_blinkTimer;
};

} // namespace pos
