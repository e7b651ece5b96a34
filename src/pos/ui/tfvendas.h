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
#include "pos/ui/sale_screen_settings.h"
#include "pos/ui/tfvendas_layout.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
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
class ServerWatch;
class Session;
} // namespace platform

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
    // The watch of a client terminal's server; none: the server's state is not shown.
    platform::ServerWatch* serverWatch = nullptr;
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

// What the sale screen is doing; every control's enabled and visible flag
// follows from it.
enum class SaleScreenState {
    Idle,        // no sale: a sale or a pre-sale can be started
    Selling,     // a sale open, the entry field waiting for the next item
    ItemPending, // a product chosen by name waits for its quantity
    Finishing,   // the finishing screen has the sale
};

// The checkout ("Balcora - VENDAS"): starts a sale, takes items by barcode,
// registry code, product name or scale label, corrects and removes them,
// cancels the sale or hands it to finishing, with the receipt built beside
// the items.
class TFVendas final : public QDialog, public DiscountCaller, private TFVendasLayout {
    Q_OBJECT
public:
    using SearchMode = SaleSearchMode;

    explicit TFVendas(SaleScreenContext context, QWidget* parent = nullptr);
    ~TFVendas() override;

    SaleInProgress& sale() { return *m_sale; }
    SaleScreenState state() const { return m_state; }
    // The screen may be closed: no sale, or one resumed from an earlier run
    // (its items stay for the next opening).
    bool isIdle() const { return m_state == SaleScreenState::Idle || m_origin == SaleOrigin::Resumed; }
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
    // Where the items of the open sale come from: typed here, or left by an
    // earlier run or a pre-sale (none is added here then).
    enum class SaleOrigin { Typed, Resumed, PreSale };

    // Its size out of full screen: 1024×752, less on a smaller monitor.
    QSize windowedSize() const;
    void connectActions();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void run(const std::function<void()>& action);
    void setState(SaleScreenState state);
    // Every control's enabled and visible flag, and the status band, from the state.
    void applyState();
    QLineEdit* entryField() const;

    void startSale();
    void codeEntered();
    void addByCode(const QString& quantityText, const QString& code, LookupKey key, bool quantityTyped = true);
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
    void showServerState(bool online);
    // The resynchronisation waits while an item or a finishing is under way.
    bool readyForResynchronisation() const;
    void offerResynchronisation();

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
    SaleScreenState m_state = SaleScreenState::Idle;
    SaleOrigin m_origin = SaleOrigin::Typed;
    // The pending item's quantity was accepted: it can be confirmed.
    bool m_quantityAccepted = false;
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

    QTimer* m_clockTimer;
    QTimer* m_blinkTimer;
};

} // namespace pos
