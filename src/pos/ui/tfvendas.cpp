/*
 * Runs the point-of-sale screen as a state machine over SaleScreenState (Idle, Selling,
 * ItemPending, Finishing); applyState derives every field's and button's enabled state from that
 * state, the sale's origin, the search mode and the item count. Items come in by code
 * ("quantity*code" pairs, scale weight, scale labels) or by a description search, where the
 * product is held in m_pending until a quantity is confirmed. Each item goes to SaleInProgress,
 * which keeps the sale. The screen mirrors it in m_shownItems, the items grid, the running total
 * and a receipt preview that is rewritten block by block while m_receiptLines matches the items.
 * Every user action goes through run, which returns the screen to idle once the sale is no longer
 * open. The customer display, the scale, the clock and the server watch are driven from here.
 */
#include "pos/ui/tfvendas.h"

#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "devices/customer_display.h"
#include "devices/scale_reader.h"
#include "forms/screen_action.h"
#include "forms/screen_catalog.h"
#include "forms/search_screens.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/server_watch.h"
#include "platform/session.h"
#include "pos/entry_pair.h"
#include "pos/item_discount.h"
#include "pos/item_pricing.h"
#include "pos/kept_receipt_draft.h"
#include "pos/product_description_search.h"
#include "pos/receipt_builder.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"
#include "pos/scale_label.h"
#include "pos/ui/tfalteracampoprocura.h"
#include "pos/ui/sale_items_grid.h"
#include "pos/ui/tflocprodbalvenda.h"
#include "pos/ui/tfseltabpreco.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace pos {

using core::Money;
using core::Quantity;
using platform::MessageIcon;

namespace {

const QString Idle = QStringLiteral("*****CAIXA LIVRE*****");
const QString Selling = QStringLiteral("*****VENDA EM ANDAMENTO*****");
// Compared with m_nameText in reject and productSearch, so the label is cleared only while it
// still shows this text.
const QString NotFound = QStringLiteral("*****ITEM NÃO LOCALIZADO*****");
// weigh clears the name label only if it still shows this text when the reading ends.
const QString Weighing = QStringLiteral("*****LENDO O PESO NA BALANÇA*****");
// How long the change stays on the customer display once the screen is idle.
constexpr int ChangeShownMs = 15000;
// Shown in status panel 0 when the code or description field, or the confirm button, takes the
// focus.
const QString EnterConfirmsItem = QStringLiteral("[Enter] para confirmar item.");

// grouped formats with the default grouping; plain, used for the discount values, formats without
// thousands grouping.
QString grouped(Money m) { return core::ptbr::money(m); }
QString plain(Money m) { return core::ptbr::money(m, core::ptbr::Grouping::None); }

} // namespace

// m_sale is built from members of m_ctx after m_ctx is moved in, which relies on m_ctx being
// declared before m_sale.
TFVendas::TFVendas(SaleScreenContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)),
      m_sale(std::make_unique<SaleInProgress>(m_ctx.databases, m_ctx.services.session, m_ctx.cash, m_ctx.root,
                                              m_ctx.clock))
{
    setObjectName(QStringLiteral("FVendas"));
    setWindowTitle(QStringLiteral("Balcora - VENDAS"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(windowedSize());

    buildLayout(*this);
    // Must follow buildLayout, since it connects signals of the widgets buildLayout creates.
    connectActions();

    // Focus hints and colours of the entry fields.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    m_clockTimer = new QTimer(this);
    // Refreshes the "Hora:" label every 2 s; showEvent starts it and closeEvent stops it.
    m_clockTimer->setInterval(2000);
    connect(m_clockTimer, &QTimer::timeout, this, [this] {
        m_time->setText(QStringLiteral("Hora: ") + m_ctx.clock().time().toString(QStringLiteral("hh:mm")));
    });
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(500);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { blink(); });
    // Runs for the screen's whole life; each tick flips the blinking labels (see blink).
    m_blinkTimer->start();

    // Settings of this terminal.
    const platform::IniFile config(m_ctx.root.configZozIni());
    const SaleScreenSettings settings = SaleScreenSettings::read(config);
    m_mode = settings.searchMode;
    QPalette grid = m_items->palette();
    const QColor gridColour = settings.gridColour();
    // An invalid colour keeps the style's base colour, while the text is white in every case.
    if (gridColour.isValid()) // "none" keeps the style's
        grid.setColor(QPalette::Base, gridColour);
    grid.setColor(QPalette::Text, Qt::white);
    m_items->setPalette(grid);
    m_scale = devices::readScaleSettings(config);
    // Built once from this terminal's settings; showOnDisplay drops it for good after its first
    // failure.
    m_display = std::make_unique<devices::CustomerDisplay>(devices::readCustomerDisplaySettings(config));
    m_displayIdleTimer = new QTimer(this);
    m_displayIdleTimer->setObjectName(QStringLiteral("tmTrocoNoVisor"));
    // Started by showChange, so the change stays on the display for 15 s. When the timer fires it
    // shows the idle text only if the screen is still idle.
    m_displayIdleTimer->setSingleShot(true);
    m_displayIdleTimer->setInterval(ChangeShownMs);
    connect(m_displayIdleTimer, &QTimer::timeout, this, [this] {
        if (isIdle())
            showOnDisplay(devices::idleText());
    });
    // Without a server watch the "Online"/"OffLine" panel is never updated and resynchronisation
    // is never offered.
    if (m_ctx.serverWatch)
        connect(m_ctx.serverWatch, &platform::ServerWatch::checked, this, &TFVendas::showServerState);
    applyState();
}

TFVendas::~TFVendas() = default;

void TFVendas::connectActions()
{
    // Each button is paired with the member it triggers, and every click goes through run like the
    // other actions.
    const std::pair<QPushButton*, void (TFVendas::*)()> buttons[] = {
        {m_search, &TFVendas::productSearch},   {m_start, &TFVendas::startSale},
        {m_confirm, &TFVendas::confirmPending}, {m_discount, &TFVendas::giveDiscount},
        {m_finish, &TFVendas::finishSale},      {m_cancel, &TFVendas::cancelSale},
        {m_shortcuts, &TFVendas::showShortcuts}};
    for (const auto& entry : buttons) {
        const auto slot = entry.second;
        // The member pointer is captured by value, so each lambda keeps its own slot after the
        // loop moves on.
        connect(entry.first, &QPushButton::clicked, this, [this, slot] { run([this, slot] { (this->*slot)(); }); });
    }
    connect(m_removeAction, &QAction::triggered, this, [this] { run([this] { removeSelected(); }); });
    // Refreshing keeps the selection on the same stored row, found by its id rather than by its
    // grid position.
    connect(m_refreshAction, &QAction::triggered, this, [this] { run([this] { refreshItems(selectedRow()); }); });
    connect(m_items, &QTableWidget::cellClicked, this, [this] {
        run([this] {
            // If the sale no longer has the clicked row's stored id, nothing is shown.
            if (const auto item = m_sale->item(selectedRow()))
                showItem(*item);
        });
    });
    connect(m_code, &QLineEdit::returnPressed, this, [this] { run([this] { codeEntered(); }); });
    connect(m_description, &QLineEdit::returnPressed, this, [this] { run([this] { descriptionChosen(); }); });
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] { run([this] { quantityEntered(); }); });
}

void TFVendas::run(const std::function<void()>& action)
{
    // Every slot and key action passes through here, so the check below runs after each one,
    // including after an action that threw.
    forms::runScreenAction(m_ctx.services.messages, action);
    // A sale found recorded on the server when it was to change is closed.
    if (!m_sale->isOpen() && m_state != SaleScreenState::Idle)
        backToIdle();
}

void TFVendas::setState(SaleScreenState state)
{
    m_state = state;
    // Every state change reapplies the enabled states, so no caller has to call applyState itself.
    applyState();
}

// Example: Selling, typed, barcode mode and two items enables the code field, search, discount,
// finish and cancel, and disables start, quantity and confirm. In Finishing, only the item area is
// left enabled.
void TFVendas::applyState()
{
    const bool idle = m_state == SaleScreenState::Idle;
    const bool selling = m_state == SaleScreenState::Selling;
    const bool pending = m_state == SaleScreenState::ItemPending;
    const bool typed = m_origin == SaleOrigin::Typed;
    const bool hasItems = m_items->rowCount() > 0;
    const bool description = m_mode == SearchMode::Description;

    m_modeCaption->setText(saleSearchModeName(m_mode));
    m_code->setVisible(!description);
    m_description->setVisible(description);
    // Entry fields accept typing only in Selling and only for a typed sale; a resumed sale or a
    // pre-sale cannot take new items here.
    m_code->setEnabled(selling && typed && !description);
    m_description->setEnabled(selling && typed && description);
    m_quantity->setEnabled(pending);
    m_start->setEnabled(idle);
    // Search is also open when idle, since productSearch starts a sale itself if none is open.
    m_search->setEnabled(idle || ((selling || pending) && typed));
    m_confirm->setEnabled(pending && m_quantityAccepted);
    m_discount->setEnabled(selling && typed && hasItems);
    m_finish->setEnabled((selling || pending) && hasItems);
    m_cancel->setEnabled(selling || pending);
    // The grid and results are disabled while a quantity is pending, so a click cannot change the
    // selection under the pending item.
    m_itemArea->setEnabled(!pending);

    // Every state other than Idle, Finishing included, shows the selling text.
    m_status->setText(idle ? Idle : Selling);
    const QString style =
        idle ? QStringLiteral("color: lime; background: black;") : QStringLiteral("color: aqua; background: black;");
    // Restyles only when the colour actually changes, as setNameLabel does.
    if (m_status->styleSheet() != style)
        m_status->setStyleSheet(style);
}

// The visible field for the current mode: the description field in description mode, the code
// field in either code mode.
QLineEdit* TFVendas::entryField() const { return m_mode == SearchMode::Description ? m_description : m_code; }

// Example: a monitor with 1024×768 available gives 1016×728, because the preferred 1024×752 is
// bounded by the available size less the 8×40 frame. With no screen known the preferred size is
// used.
QSize TFVendas::windowedSize() const
{
    // The frame and title bar the window manager adds still have to fit the monitor.
    constexpr QSize Preferred(1024, 752);
    constexpr QSize Frame(8, 40);
    // The parent's monitor is used when there is a parent, so the screen opens on the same monitor
    // as its caller.
    const QScreen* monitor = parentWidget() ? parentWidget()->screen() : screen();
    return monitor ? Preferred.boundedTo(monitor->availableGeometry().size() - Frame) : Preferred;
}

void TFVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, those sent by the window system, for example when a minimised window is
    // restored, skip the setup below; it runs only when the application shows the screen.
    if (event->spontaneous())
        return;
    m_ctx.session.setReconnectionHandled(true);
    if (m_ctx.serverWatch) {
        // Registers the callback that opens the resynchronisation screen and the test that says
        // whether now is a good moment for it.
        m_ctx.serverWatch->takeOffers(
            this, [this] { offerResynchronisation(); }, [this] { return readyForResynchronisation(); });
        m_ctx.serverWatch->start();
    }
    m_clockTimer->start();
    // Read through run, so a database failure is reported and the rest of the setup still happens.
    run([this] {
        const ReceiptCompany company = readReceiptCompany(m_ctx.databases.products());
        m_company->setText(company.fantasyName + QStringLiteral("  CNPJ: ") + company.cnpj);
    });
    const QDateTime now = m_ctx.clock();
    m_today->setText(QStringLiteral("Hoje: ") + core::ptbr::longDate(now.date()));
    m_time->setText(QStringLiteral("Hora: ") + now.time().toString(QStringLiteral("hh:mm")));
    m_seller->setText(QStringLiteral("Vendedor: ") + m_ctx.services.session.login());
    clearItemPanel();
    m_message->setText(QStringLiteral("(Esc) Sair"));
    showOnDisplay(devices::idleText());
    // Runs after the idle texts are set, so a resumed sale overrides them; the start button gets
    // the focus only if no sale was resumed.
    run([this] { resumeUnfinished(); });
    if (m_start->isEnabled())
        m_start->setFocus();
}

void TFVendas::resumeUnfinished()
{
    // False when there is no unfinished sale, which leaves the screen idle.
    if (!m_sale->resume())
        return;
    // A resumed sale takes no typed entries or discounts: applyState enables those only for
    // SaleOrigin::Typed.
    m_origin = SaleOrigin::Resumed;
    refreshItems();
    setState(SaleScreenState::Selling);
    // Esc no longer leaves while this sale is open, because reject closes only when idle with no
    // open sale.
    m_message->setText(QStringLiteral("(Alt + F4) Sair"));
    m_ctx.services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Foram verificadas vendas não finalizadas!"));
}

bool TFVendas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Function keys are handled first, on whichever child has the focus, and are consumed.
        if (handleKey(key->key(), key->modifiers()))
            return true;
        // Arrow keys move through the results only while the description field holds text; in an
        // empty field they behave as usual.
        if (watched == m_description && !m_description->text().isEmpty()) {
            const int k = key->key();
            if (k == Qt::Key_Down || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Left) {
                // Down and Right step forward one result; Up and Left step back one.
                walkDescriptions(k == Qt::Key_Down || k == Qt::Key_Right ? 1 : -1);
                return true;
            }
            // Every other key searches with the text as it stood before it,
            // so Enter brings the list up to the whole text before choosing.
            const QString text = m_description->text();
            run([this, text] { descriptionEdited(text); });
        }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        if (watched == m_code || watched == m_description) {
            // The focused code or description field turns yellow, and the colour is removed when
            // it loses the focus.
            static_cast<QWidget*>(watched)->setStyleSheet(in ? QStringLiteral("background: yellow;") : QString());
            if (in)
                m_panels[0]->setText(EnterConfirmsItem);
        } else if (watched == m_confirm && in) {
            m_panels[0]->setText(EnterConfirmsItem);
        } else if (watched == m_quantity && in) {
            m_panels[0]->setText(QStringLiteral("[Enter] para confirmar quantidade."));
        } else if (watched == m_start) {
            // The start button's hint is cleared again when it loses the focus; the other hints
            // stay until replaced.
            m_panels[0]->setText(in ? QStringLiteral("[Enter] para iniciar venda.") : QString());
        }
    }
    // Events not consumed above always reach their widget.
    return QDialog::eventFilter(watched, event);
}

// An Enter reaches the screen only when a field has acted on it already (the
// buttons take their own); the dialog must not press its default button, the
// first button that ever had the focus, with it as well.
void TFVendas::keyPressEvent(QKeyEvent* event)
{
    // Enter is accepted here so it goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFVendas::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys with Ctrl or Alt are never handled here, which lets Alt+F4 reach the window and
    // closeEvent.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_F2:
        run([this] { changeSearchMode(); });
        return true;
    case Qt::Key_F3:
        run([this] { scaleLabel(); });
        return true;
    case Qt::Key_F4:
        run([this] { removeSelected(); });
        return true;
    case Qt::Key_F5:
        run([this] { productSearch(); });
        return true;
    case Qt::Key_F6:
        // F6 to F8 are consumed even while their button is disabled, so the key then does nothing
        // at all.
        if (m_discount->isEnabled())
            run([this] { giveDiscount(); });
        return true;
    case Qt::Key_F7:
        if (m_finish->isEnabled())
            run([this] { finishSale(); });
        return true;
    case Qt::Key_F8:
        if (m_cancel->isEnabled())
            run([this] { cancelSale(); });
        return true;
    case Qt::Key_F9:
        // Opens customer registration directly, outside run.
        m_ctx.screens.open({QStringLiteral("TFCadCliente"), this});
        return true;
    case Qt::Key_F10:
        run([this] { loadPreSale(); });
        return true;
    case Qt::Key_F11:
        // Not wrapped in run, since toggling the window cannot fail with an OperationError.
        toggleFullScreen();
        return true;
    case Qt::Key_F12:
        run([this] { cancelPending(); });
        return true;
    case Qt::Key_Escape:
        // Goes through the overridden reject, which closes only when idle.
        reject();
        return true;
    default:
        return false;
    }
}

void TFVendas::reject()
{
    // An Esc while "ITEM NÃO LOCALIZADO" blinks clears that message first.
    if (m_nameText == NotFound)
        setNameLabel({}, false);
    // While a sale is open or the screen is not idle, Esc does nothing more.
    if (m_state == SaleScreenState::Idle && !m_sale->isOpen())
        close();
}

void TFVendas::closeEvent(QCloseEvent* event)
{
    // Refusing here also stops Alt+F4 and the window's close button while a sale is in progress.
    if (!isIdle()) {
        m_ctx.services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                     QStringLiteral("Para sair, conclua ou cancele a venda em andamento!!"));
        event->ignore();
        return;
    }
    // The offers are withdrawn so the server watch no longer calls back into this screen.
    if (m_ctx.serverWatch)
        m_ctx.serverWatch->withdrawOffers(this);
    m_clockTimer->stop();
    QDialog::closeEvent(event);
    // The overridden reject does not end the dialog, so the base one is called to leave exec().
    QDialog::reject();
}

void TFVendas::startSale()
{
    // Stopping the timer keeps the change timeout from putting the idle text back over this sale's
    // first item.
    m_displayIdleTimer->stop();
    m_previousQuantity = {};
    m_saleTotal->setText(grouped(Money()));
    m_sale->start();
    m_origin = SaleOrigin::Typed;
    m_message->clear();
    setState(SaleScreenState::Selling);
    m_code->clear();
    m_description->clear();
    // Shows the receipt header of the new, still empty sale.
    rebuildReceipt();
    std::optional<PriceTable> table;
    if (m_ctx.choosePriceTable) {
        // An injected chooser is used first; cancelling the dialog leaves table empty.
        table = m_ctx.choosePriceTable(this);
    } else {
        TFSelTabPreco dialog(m_ctx.services.messages, this);
        if (dialog.exec() == QDialog::Accepted)
            table = dialog.chosen();
    }
    // Panel 7 holds the table's name and only changes when a table was chosen.
    if (table)
        m_panels[7]->setText(priceTableName(*table));
    // The sale's table is read back from panel 7. A cancelled choice therefore keeps the table
    // shown before, and a panel text that names no table gives Tabela I.
    m_sale->setPriceTable(priceTableFromName(m_panels[7]->text()).value_or(PriceTable::I));
    entryField()->setFocus();
}

void TFVendas::codeEntered()
{
    if (!m_sale->isOpen())
        return;
    // Splits the typed text into a quantity and a code; any result other than Valid is thrown as
    // its own error.
    const EntryPair pair = parseEntryPair(m_code->text());
    if (pair.result != EntryResult::Valid)
        throw entryPairError(pair.result);
    // Registry-code mode looks up by registry code and the other modes by barcode. A '*' in the
    // text means the quantity was typed, so no weighing happens.
    addByCode(pair.quantityText, pair.codeText,
              m_mode == SearchMode::RegistryCode ? LookupKey::RegistryCode : LookupKey::Barcode,
              m_code->text().contains(QLatin1Char('*')));
}

void TFVendas::addByCode(const QString& quantityText, const QString& code, LookupKey key, bool quantityTyped)
{
    setNameLabel({}, false);
    // A product sold by the kilogram entered without a quantity is weighed
    // when this terminal weighs on a scale.
    const auto weight = [this](const SaleProduct& product) -> std::optional<Quantity> {
        if (!m_scale.enabled || !product.soldByWeight())
            return std::nullopt;
        return weigh();
    };
    std::optional<SaleInProgress::Added> added;
    try {
        added = m_sale->addItem(quantityText, code, key,
                                quantityTyped ? SaleInProgress::QuantityFor() : SaleInProgress::QuantityFor(weight));
    } catch (const platform::OperationError&) {
        m_code->setFocus();
        m_code->selectAll();
        throw;
    }
    // No item added means the code matched no product.
    if (!added) {
        itemNotFound();
        return;
    }
    afterItemPosted(*added);
}

Quantity TFVendas::weigh()
{
    setNameLabel(Weighing, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor and clears "LENDO O PESO" also when readWeight throws.
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        if (m_nameText == Weighing)
            setNameLabel({}, false);
    });
    // Paints the weighing message and the wait cursor before the blocking read, while keeping keys
    // and clicks out during it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return devices::readWeight(m_scale);
}

void TFVendas::showOnDisplay(const devices::DisplayText& text)
{
    // With no display, or after a failure has dropped it, nothing is sent.
    if (!m_display || !m_display->isConfigured())
        return;
    try {
        m_display->show(text);
    } catch (const platform::OperationError& e) {
        // After the first failure the display is dropped for the rest of this screen's life, and
        // selling goes on without it.
        m_display.reset();
        m_ctx.services.messages.show(e.icon(), e.caption(),
                                     e.text() + QStringLiteral("\r\nAs vendas continuam sem o visor."));
    }
}

void TFVendas::showChange(Money change)
{
    showOnDisplay(devices::changeText(change));
    // Restarting the timer keeps the change shown for a full 15 s from now.
    m_displayIdleTimer->start();
}

void TFVendas::itemNotFound()
{
    QApplication::beep();
    clearItemPanel();
    setNameLabel(NotFound, true);
    QLineEdit* field = entryField();
    field->setFocus();
    // The rejected code or description stays selected, so the next entry replaces it.
    field->selectAll();
}

void TFVendas::afterItemPosted(const SaleInProgress::Added& added)
{
    // Clears everything left from a pending description entry, whichever way the item arrived.
    m_pending.reset();
    m_quantityAccepted = false;
    m_previousQuantity = {};
    m_previousBlinking = false;
    m_previous->clear();
    showPostedItem(added);
    // Shows the item that showPostedItem selected; the bounds check covers a grid left without a
    // current row.
    if (const int r = m_items->currentRow(); r >= 0 && r < m_shownItems.size()) {
        const SaleItem& item = m_shownItems[r];
        showOnDisplay(devices::itemText(item.name, item.quantity, item.unit, item.total));
    }
    m_code->clear();
    m_description->clear();
    m_message->clear();
    // Switches the item area back from the description results to the items grid.
    m_itemArea->setCurrentWidget(m_items);
    setState(SaleScreenState::Selling);
    entryField()->setFocus();
}

// Rebuilds the grid and total from m_sale->items(), selecting the row whose stored id equals
// selectRow, or else the last row. Example: with ids 11, 12 and 13, selectRow 12 selects grid row
// 1, and selectRow 0 selects row 2.
void TFVendas::refreshItems(qint64 selectRow)
{
    m_shownItems = m_sale->items();
    m_shownTotal = Money();
    m_items->setRowCount(int(m_shownItems.size()));
    int selected = -1;
    for (int r = 0; r < m_shownItems.size(); ++r) {
        const SaleItem& i = m_shownItems[r];
        setGridRow(r, i);
        m_shownTotal += i.total;
        if (i.row == selectRow)
            selected = r;
    }
    if (selected < 0 && !m_shownItems.isEmpty())
        selected = int(m_shownItems.size()) - 1;
    if (selected >= 0) {
        m_items->selectRow(selected);
        showItem(m_shownItems[selected]);
    }
    m_saleTotal->setText(grouped(m_shownTotal));
    // Runs after m_shownItems is replaced, since the receipt draft is built from it.
    rebuildReceipt();
}

// Only the posted item, as posting left it, is shown: its grid line and
// receipt block are replaced (a product already in the sale) or appended, and
// the total moves by the difference, so a scan costs the same at the last item
// as at the first.
void TFVendas::showPostedItem(const SaleInProgress::Added& added)
{
    const SaleItem& item = added.item;
    int r = 0;
    // Finds the grid position of the stored row that posting changed; it equals the size when the
    // row is new.
    while (r < m_shownItems.size() && m_shownItems[r].row != added.row)
        ++r;
    // A merged item not on screen, or block counts out of step with the items, calls for a full
    // refresh. Example: after showReceipt emptied m_receiptLines while three items were shown, the
    // sizes are 0 and 3, so everything is redrawn.
    if ((added.merged && r == m_shownItems.size()) || m_receiptLines.size() != m_shownItems.size()) {
        refreshItems(added.row);
        return;
    }
    if (r == m_shownItems.size()) {
        m_shownItems.append(item);
        m_items->appendRow();
    } else {
        // A replaced row first takes its old total back out, so the running total moves only by
        // the difference.
        m_shownTotal -= m_shownItems[r].total;
        m_shownItems[r] = item;
    }
    m_shownTotal += item.total;
    setGridRow(r, item);
    m_items->selectRow(r);
    showItem(item);
    m_saleTotal->setText(grouped(m_shownTotal));
    // For a new row r equals m_receiptLines.size(), so the block is appended; otherwise block r is
    // rewritten in place.
    putReceiptBlock(r);
}

void TFVendas::setGridRow(int r, const SaleItem& i)
{
    // The cell order must match the grid's columns: barcode, name, quantity, unit, price,
    // subtotal, discount, total.
    const QStringList cells{i.barcode,
                            i.name,
                            core::ptbr::quantity(i.quantity),
                            i.unit,
                            grouped(i.unitPrice),
                            grouped(i.subtotal),
                            grouped(i.totalDiscount),
                            grouped(i.total)};
    for (int c = 0; c < cells.size(); ++c) {
        auto* cell = new QTableWidgetItem(cells[c]);
        // Columns 2 and 4 to 7 are numbers and align right; column 3, the unit, stays left.
        if (c >= 2 && c != 3)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == 0)
            cell->setData(Qt::UserRole, i.row);
        m_items->setItem(r, c, cell);
    }
}

void TFVendas::rebuildReceipt()
{
    // A closed sale leaves the preview and the block counts empty.
    if (!m_sale->isOpen()) {
        m_receiptHeader->clear();
        m_receiptBody->clear();
        m_receiptLines.clear();
        return;
    }
    const ReceiptDraft draft = receiptDraft();
    showReceipt(draft);
    // Items alone: each item's block can be written again in its place.
    if (draft.body() == receipt::items(draft.items))
        for (const SaleItem& item : std::as_const(m_shownItems))
            m_receiptLines.append(int(receipt::itemBlock(1, item).size()));
}

void TFVendas::putReceiptBlock(int index)
{
    const QString block = receipt::itemBlock(index + 1, m_shownItems[index]).join(QLatin1Char('\n'));
    // A block of n lines holds n-1 newlines, so its line count is the newline count plus one.
    const int lines = int(block.count(QLatin1Char('\n'))) + 1;
    QTextDocument* document = m_receiptBody->document();
    QTextCursor cursor(document);
    if (index == m_receiptLines.size()) {
        cursor.movePosition(QTextCursor::End);
        // Each block after the first starts on a new line.
        cursor.insertText(index == 0 ? block : QLatin1Char('\n') + block);
        m_receiptLines.append(lines);
    } else {
        int first = 0;
        for (int k = 0; k < index; ++k)
            first += m_receiptLines[k];
        const QTextBlock last = document->findBlockByNumber(first + m_receiptLines[index] - 1);
        cursor.setPosition(document->findBlockByNumber(first).position());
        // The selection stops before the last line's paragraph end, so the block after it stays
        // joined as before.
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(block);
        m_receiptLines[index] = lines;
    }
    // Scrolls to the end so the newest lines are in view.
    m_receiptBody->verticalScrollBar()->setValue(m_receiptBody->verticalScrollBar()->maximum());
}

ReceiptDraft TFVendas::receiptDraft()
{
    ReceiptDraft draft;
    draft.company = readReceiptCompany(m_ctx.databases.products());
    draft.saleNumber = m_sale->receiptNumber();
    draft.started = m_sale->receiptStart();
    draft.items = m_shownItems;
    // Completes the draft from what keepReceiptDraft stored under the root, which is how
    // finishSale's provisional totals are read back.
    readKeptReceiptDraft(m_ctx.root, draft);
    return draft;
}

void TFVendas::showReceipt(const ReceiptDraft& draft)
{
    m_receiptLines.clear(); // other lines than the items': the next item rebuilds it whole
    m_receiptHeader->setPlainText(draft.header().join(QLatin1Char('\n')));
    // The title line stands out on screen; it prints as plain text.
    QTextCursor title(m_receiptHeader->document()->findBlockByNumber(4));
    title.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat larger;
    larger.setFontWeight(QFont::Bold);
    // The title is drawn bold at 1.4 times the preview font's size.
    larger.setFontPointSize(m_receiptHeader->font().pointSizeF() * 1.4);
    title.mergeCharFormat(larger);
    m_receiptBody->setPlainText(draft.body().join(QLatin1Char('\n')));
    m_receiptBody->verticalScrollBar()->setValue(m_receiptBody->verticalScrollBar()->maximum());
}

void TFVendas::showItem(const SaleItem& i)
{
    m_unit->setText(i.unit);
    m_price->setText(grouped(i.unitPrice));
    setNameLabel(i.name, false);
    m_productCode->setText(QString::number(i.productCode));
    m_barcode->setText(i.barcode);
    m_group->setText(i.groupName);
    m_maker->setText(i.makerName);
    m_quantity->setText(core::ptbr::quantity(i.quantity));
    m_itemSubtotal->setText(grouped(i.subtotal));
    m_itemDiscountPercent->setText(plain(i.discountPercent) + QLatin1Char('%'));
    m_itemDiscount->setText(plain(i.totalDiscount));
    m_itemTotal->setText(grouped(i.total));
}

void TFVendas::clearItemPanel()
{
    for (QLineEdit* e : {m_quantity, m_unit, m_price})
        e->clear();
    for (QLabel* l : {m_barcode, m_productCode, m_group, m_maker, m_itemSubtotal, m_itemDiscountPercent, m_itemDiscount,
                      m_itemTotal, m_previous})
        l->clear();
    // Stops the "adicionados(as)" label blinking along with clearing it.
    m_previousBlinking = false;
    setNameLabel({}, false);
}

void TFVendas::setNameLabel(const QString& text, bool error)
{
    m_nameText = text;
    m_name->setText(text);
    // Restyling costs a polish of the label: only when the colour changes.
    const QString style = error ? QStringLiteral("color: red;") : QStringLiteral("color: #c8a000;");
    if (m_name->styleSheet() != style)
        m_name->setStyleSheet(style);
    // Error texts blink through blink(); normal names stay steady.
    m_nameBlinking = error;
}

void TFVendas::blink()
{
    // Blinking labels alternate between their text and empty on each 500 ms tick.
    m_blinkOn = !m_blinkOn;
    if (m_nameBlinking)
        m_name->setText(m_blinkOn ? m_nameText : QString());
    if (m_previousBlinking)
        m_previous->setText(m_blinkOn ? m_previousText : QString());
}

void TFVendas::descriptionEdited(const QString& text)
{
    // Blank text empties the results instead of searching.
    if (text.trimmed().isEmpty()) {
        m_found.clear();
        m_results->setRowCount(0);
        return;
    }
    m_found = findProductsByDescription(m_ctx.databases.products(), text);
    const PriceTable table = m_sale->priceTable();
    m_results->setRowCount(int(m_found.size()));
    for (int r = 0; r < m_found.size(); ++r) {
        const SaleProduct& p = m_found[r];
        const QStringList cells{QString::number(p.code),
                                p.barcode,
                                p.name,
                                p.unit,
                                core::ptbr::quantity(p.stock),
                                grouped(p.prices[0]),
                                grouped(p.prices[1]),
                                grouped(p.prices[2]),
                                p.groupName,
                                QString(),
                                QString(),
                                QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            // Products whose stock is exactly zero are listed in red.
            if (p.stock.isZero())
                cell->setForeground(Qt::red);
            // Highlights the price column of the sale's table among the three price columns, which
            // start at column 5.
            if (c == 5 + int(table))
                cell->setBackground(QColor(210, 255, 210));
            m_results->setItem(r, c, cell);
        }
    }
    // The first result is selected, so Enter right away picks it.
    m_foundRow = m_found.isEmpty() ? -1 : 0;
    if (m_foundRow >= 0)
        m_results->selectRow(0);
    m_itemArea->setCurrentWidget(m_results);
}

void TFVendas::walkDescriptions(int step)
{
    if (m_found.isEmpty())
        return;
    // Clamped to the list. Example: with three results at row 2, another step forward stays at row
    // 2.
    m_foundRow = qBound(0, m_foundRow + step, int(m_found.size()) - 1);
    m_results->selectRow(m_foundRow);
    // The field takes the chosen product's name; the next key other than an arrow searches with
    // that name.
    m_description->setText(m_found[m_foundRow].name);
}

void TFVendas::descriptionChosen()
{
    // The results are hidden whatever follows, including on blank text.
    m_itemArea->setCurrentWidget(m_items);
    if (m_description->text().trimmed().isEmpty())
        return;
    if (m_found.isEmpty() || m_foundRow < 0) {
        setNameLabel(NotFound, true);
        return;
    }
    m_pending = m_found[m_foundRow];
    m_quantityAccepted = false;
    // The quantity of this product already in the sale, added to the entered quantity when the
    // amounts are priced.
    m_previousQuantity = m_sale->quantityInSale(m_pending->code);
    setState(SaleScreenState::ItemPending);
    // A product already in the sale starts at quantity 0 and blinks "N UN adicionados(as)"; a new
    // one starts at 1.
    if (m_previousQuantity.units() > 0) {
        m_previousText = core::ptbr::quantity(m_previousQuantity) + QLatin1Char(' ') + m_pending->unit +
                         QStringLiteral(" adicionados(as)");
        m_previous->setText(m_previousText);
        m_previousBlinking = true;
        m_quantity->setText(QStringLiteral("0"));
    } else {
        m_quantity->setText(QStringLiteral("1"));
    }
    m_unit->setText(m_pending->unit);
    m_price->setText(grouped(m_pending->price(m_sale->priceTable())));
    setNameLabel(m_pending->name, false);
    m_productCode->setText(QString::number(m_pending->code));
    m_barcode->setText(m_pending->barcode);
    m_group->setText(m_pending->groupName);
    m_maker->setText(m_pending->makerName);
    m_quantity->setFocus();
    m_quantity->selectAll();
    m_message->setText(QStringLiteral("(F12) Cancelar Item"));
    // The weight is offered as the quantity; without one it is typed.
    if (m_scale.enabled && m_pending->soldByWeight()) {
        m_quantity->setText(shortQuantityText(weigh()));
        m_quantity->selectAll();
    }
}

void TFVendas::quantityEntered()
{
    if (!m_pending)
        return;
    const QString text = m_quantity->text().trimmed();
    if (text.isEmpty()) {
        setNameLabel(QStringLiteral("***QUANTIDADE NÃO INFORMADA***"), true);
        return;
    }
    // An unparsable quantity empties the field before the error is shown.
    const std::optional<Quantity> q = parseSaleQuantity(text);
    if (!q) {
        m_quantity->clear();
        m_quantity->setFocus();
        throw invalidQuantityError();
    }
    try {
        // The product's own quantity rules are checked before anything is priced or confirm is
        // enabled.
        SaleInProgress::checkQuantity(*m_pending, *q);
    } catch (const platform::OperationError&) {
        m_quantity->clear();
        m_quantity->setFocus();
        throw;
    }
    setNameLabel(m_pending->name, false);
    showPendingAmounts();
    // Confirm is enabled only after this, since applyState checks m_quantityAccepted.
    m_quantityAccepted = true;
    applyState();
    m_confirm->setFocus();
}

void TFVendas::showPendingAmounts()
{
    // The amounts are priced for the whole quantity in the sale. Example: 2 already added and 3
    // typed price 5; text that doesn't parse counts as zero.
    const Quantity q = parseSaleQuantity(m_quantity->text()).value_or(Quantity()) + m_previousQuantity;
    // The price uses today's date from the screen's clock.
    const ItemAmounts amounts = priceItem(*m_pending, m_sale->priceTable(), q, m_ctx.clock().date());
    m_itemSubtotal->setText(grouped(amounts.subtotal));
    m_itemDiscountPercent->setText(plain(amounts.discountPercent) + QLatin1Char('%'));
    m_itemDiscount->setText(plain(amounts.discount));
    m_itemTotal->setText(grouped(amounts.total()));
}

void TFVendas::confirmPending()
{
    if (!m_pending)
        return;
    const std::optional<Quantity> q = parseSaleQuantity(m_quantity->text());
    if (!q)
        throw invalidQuantityError();
    // Only the typed quantity is added, by the pending product's registry code, while the amounts
    // shown priced the whole quantity.
    const auto added = m_sale->addItem(*q, QString::number(m_pending->code), LookupKey::RegistryCode);
    if (!added) {
        // The product is no longer found, so the pending entry is dropped and "ITEM NÃO
        // LOCALIZADO" is shown.
        cancelPending();
        itemNotFound();
        return;
    }
    afterItemPosted(*added);
}

void TFVendas::dropPendingEntry()
{
    m_pending.reset();
    m_quantityAccepted = false;
    m_itemArea->setCurrentWidget(m_items);
    m_quantity->setText(QStringLiteral("0"));
    clearItemPanel();
    m_previousQuantity = {};
    // Only ItemPending falls back to Selling; any other state stays as it was.
    setState(m_state == SaleScreenState::ItemPending ? SaleScreenState::Selling : m_state);
}

void TFVendas::cancelPending()
{
    dropPendingEntry();
    m_message->clear();
    // Focus returns to the entry field only for a typed sale, whose field is enabled in Selling.
    if (m_state == SaleScreenState::Selling && m_origin == SaleOrigin::Typed)
        entryField()->setFocus();
}

qint64 TFVendas::selectedRow() const
{
    const int r = m_items->currentRow();
    // 0 stands for no selection, and callers refuse it.
    if (r < 0 || !m_items->item(r, 0))
        return 0;
    return m_items->item(r, 0)->data(Qt::UserRole).toLongLong();
}

void TFVendas::removeSelected()
{
    // An item still being entered is dropped first; the stored row then
    // goes with the quantity it holds.
    if (m_pending)
        cancelPending();
    const qint64 row = selectedRow();
    if (row == 0)
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Nenhum item selecionado para exclusão!"));
    m_sale->removeItem(row);
    // The grid position is taken before the refresh, so the selection can stay at that place or
    // move to the new last row.
    const int at = m_items->currentRow();
    refreshItems();
    applyState();
    if (m_items->rowCount() == 0) {
        clearItemPanel();
    } else {
        // Example: removing the last of three rows, at position 2, leaves two rows and selects
        // position 1.
        const int next = qMin(at, m_items->rowCount() - 1);
        m_items->selectRow(next);
        if (const auto item = m_sale->item(selectedRow()))
            showItem(*item);
    }
    if (entryField()->isEnabled())
        entryField()->setFocus();
}

void TFVendas::cancelSale()
{
    if (!m_ctx.services.messages.ask(MessageIcon::Question, QStringLiteral("Atenção"),
                                     QStringLiteral("Confirma cancelamento da venda?"), platform::DefaultButton::No))
        return;
    m_pending.reset();
    m_quantityAccepted = false;
    // Shows page index 2 of the item area while cancelling, and processEvents paints it before the
    // cancel blocks.
    m_itemArea->setCurrentIndex(2);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        m_sale->cancel();
    } catch (...) {
        // A failed cancel redraws the items and rethrows, so run reports the error and the sale
        // stays as it was.
        m_itemArea->setCurrentWidget(m_items);
        refreshItems();
        throw;
    }
    m_itemArea->setCurrentWidget(m_items);
    backToIdle();
}

void TFVendas::backToIdle()
{
    m_origin = SaleOrigin::Typed;
    clearItemPanel();
    m_items->setRowCount(0);
    m_shownItems.clear();
    m_shownTotal = Money();
    m_saleTotal->clear();
    m_receiptHeader->clear();
    m_receiptBody->clear();
    m_receiptLines.clear();
    m_code->clear();
    m_description->clear();
    m_message->setText(QStringLiteral("(Esc) Sair"));
    setState(SaleScreenState::Idle);
    // A change still on the display is left there; the timer puts the idle text up when it fires.
    if (!m_displayIdleTimer->isActive())
        showOnDisplay(devices::idleText());
    m_previousQuantity = {};
    m_start->setFocus();
}

void TFVendas::finishSale()
{
    // A pending item is dropped rather than posted when the sale is finished.
    if (m_pending)
        cancelPending();
    clearItemPanel();
    setState(SaleScreenState::Finishing);
    // Whatever leaves finishing early leaves the sale as it was.
    const auto backToSelling = qScopeGuard([this] {
        if (m_state == SaleScreenState::Finishing)
            setState(SaleScreenState::Selling);
    });
    const Money total = m_sale->total();
    ReceiptDraft draft = receiptDraft();
    draft.totals = ReceiptDraft::Totals::Provisional;
    // The draft is kept with provisional totals and shown, so the receipt carries its totals while
    // the finishing screen is open.
    keepReceiptDraft(m_ctx.root, draft);
    showReceipt(draft);
    showOnDisplay(devices::totalText(total));
    forms::ScreenRequest request{QStringLiteral("TFFinaVenda"), this};
    request.callerTag = QStringLiteral("Vendas");
    m_ctx.screens.open(request);
    // Finishing closes the sale; otherwise its provisional totals go again.
    if (m_sale->finished()) {
        m_sale = std::make_unique<SaleInProgress>(m_ctx.databases, m_ctx.services.session, m_ctx.cash, m_ctx.root,
                                                  m_ctx.clock);
        backToIdle();
    } else {
        setState(SaleScreenState::Selling);
        ReceiptDraft kept = receiptDraft();
        // Provisional totals are kept again as none, so the next draft read back shows no totals.
        if (kept.totals == ReceiptDraft::Totals::Provisional) {
            kept.totals = ReceiptDraft::Totals::None;
            keepReceiptDraft(m_ctx.root, kept);
        }
        refreshItems(selectedRow());
        (m_origin == SaleOrigin::Typed ? static_cast<QWidget*>(entryField()) : m_finish)->setFocus();
    }
}

void TFVendas::giveDiscount()
{
    if (selectedRow() == 0)
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Nenhum item selecionado para desconto!"));
    // Throws when the sale may no longer be altered, before the discount screen opens.
    m_sale->requireChangeable(SaleChange::Alter);
    forms::ScreenRequest request{QStringLiteral("TFDesconto"), this};
    request.callerTag = QStringLiteral("Vendas");
    request.title = QStringLiteral("APLICAR DESCONTO");
    m_ctx.screens.open(request);
    // The refresh picks up the discount given and keeps the same row selected.
    refreshItems(selectedRow());
}

std::unique_ptr<DiscountMode> TFVendas::discountMode()
{
    const qint64 row = selectedRow();
    if (!m_sale->isOpen() || row == 0)
        return nullptr;
    // Returns nullptr with no open sale or no selected row. Otherwise the row is fixed at the time
    // of the call, and the refresh callback selects the discounted row.
    return std::make_unique<SaleItemDiscountMode>(
        m_ctx.databases, [row] { return row; }, [this](qint64 discounted) { refreshItems(discounted); });
}

void TFVendas::productSearch()
{
    // Offline, the product search is refused, while code entry still works.
    if (m_ctx.databases.clientOffline())
        throw platform::OperationError(
            MessageIcon::Warning, QStringLiteral("Servidor indisponível"),
            QStringLiteral("Opção de consulta indisponível!\r\nNo entanto, é possível realizar "
                           "vendas, bastando\r\ninformar o código de barras do item desejado."));
    if (m_nameText == NotFound)
        setNameLabel({}, false);
    // Without a search service the product screen opens on its own, and its result is not taken up
    // here.
    if (!m_ctx.services.searches) {
        m_ctx.screens.open({QStringLiteral("TFLocProduto"), this});
        return;
    }
    const std::optional<QVariant> key = m_ctx.services.searches->open(
        {QStringLiteral("PRODUTO"), QStringLiteral("Vendas"), QStringLiteral("LOCALIZAR PRODUTO")}, this);
    if (!key)
        return;
    const std::optional<SaleProduct> product =
        findSaleProduct(m_ctx.databases.products(), LookupKey::RegistryCode, key->toString());
    // A cancelled search, or a key that finds no product, leaves the screen unchanged.
    if (!product)
        return;
    setNameLabel({}, false);
    // A search from idle starts the sale first, price table choice included.
    if (!m_sale->isOpen())
        startSale();
    // In description mode the product's name is searched and listed, and the user picks it with
    // Enter.
    if (m_mode == SearchMode::Description) {
        m_description->setText(product->name);
        descriptionEdited(product->name);
        m_description->setFocus();
        return;
    }
    std::optional<QString> quantity;
    if (m_ctx.askQuantity) {
        quantity = m_ctx.askQuantity(this);
    } else {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QStringLiteral("Informe a quantidade"), QStringLiteral("Quantidade"),
                                  QLineEdit::Normal, QStringLiteral("1"), &ok);
        if (ok)
            quantity = text;
    }
    if (!quantity)
        return;
    const QString code = m_mode == SearchMode::Barcode ? product->barcode : QString::number(product->code);
    // Builds "quantity*code" in the code field, with a barcode in barcode mode and the registry
    // code otherwise; the item is added only when the user presses Enter.
    m_code->setText(*quantity + QLatin1Char('*') + code);
    m_code->setFocus();
}

void TFVendas::scaleLabel()
{
    // An idle screen refuses scale labels and puts the focus on the start button.
    if (m_state == SaleScreenState::Idle) {
        m_start->setFocus();
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Inicie uma venda antes de informar um código de balança!"));
    }
    // A sale of another origin disables search, and a scale label is then ignored.
    if (!m_sale->isOpen() || !m_search->isEnabled())
        return;
    std::optional<QString> entry;
    if (m_ctx.readScaleLabel) {
        entry = m_ctx.readScaleLabel(this, *m_sale);
    } else {
        TFLocProdBalVenda dialog(
            m_ctx.services.messages, m_ctx.screens, m_ctx.root,
            [this](const ScaleLayout& layout, const QString& label) { return m_sale->scaleEntry(layout, label); },
            this);
        if (dialog.exec() == QDialog::Accepted)
            entry = dialog.entry();
    }
    if (!entry)
        return;
    // A label names a barcode whatever the search mode.
    const EntryPair pair = parseEntryPair(*entry);
    if (pair.result != EntryResult::Valid)
        throw entryPairError(pair.result);
    // The code field is hidden in description mode, so the entry is shown only in the code modes.
    if (m_mode != SearchMode::Description)
        m_code->setText(*entry);
    // Always looked up by barcode, whatever the search mode, as the comment above says.
    addByCode(pair.quantityText, pair.codeText, LookupKey::Barcode);
}

void TFVendas::changeSearchMode()
{
    // The outer optional is empty when the dialog is cancelled. An inner empty value means it was
    // accepted without a choice, which still drops the pending entry.
    std::optional<std::optional<int>> answer;
    if (m_ctx.chooseSearchMode) {
        answer = m_ctx.chooseSearchMode(this);
    } else {
        TFAlteraCampoProcura dialog(m_ctx.services.messages, this);
        if (dialog.exec() == QDialog::Accepted)
            answer = dialog.choice();
    }
    if (!answer)
        return;
    dropPendingEntry();
    if (!answer->has_value())
        return;
    // Out-of-range answers are clamped to the three modes. Example: 5 becomes mode 2.
    m_mode = SearchMode(qBound(0, **answer, 2));
    applyState();
    if (m_state == SaleScreenState::Selling && m_origin == SaleOrigin::Typed)
        entryField()->setFocus();
}

void TFVendas::loadPreSale()
{
    // A pre-sale can load only onto an idle screen with no open sale.
    if (m_sale->isOpen())
        throw platform::OperationError(
            MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Finalize ou cancele a venda atual para carregar uma pré-venda!"));
    if (m_ctx.databases.clientOffline())
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Servidor indisponível"),
                                       QStringLiteral("Opção indisponível no momento!"));
    forms::ScreenRequest request{QStringLiteral("TFLocPreVenda"), this};
    request.callerTag = QStringLiteral("Vendas");
    m_ctx.screens.open(request);
}

void TFVendas::startFromPreSale(qint32 preSale)
{
    // Through run, so a load that fails is reported, and the screen returns to idle if the sale is
    // not open afterwards.
    run([this, preSale] {
        m_sale->loadPreSale(preSale);
        m_origin = SaleOrigin::PreSale;
        m_previousQuantity = {};
        m_message->clear();
        refreshItems();
        setState(SaleScreenState::Selling);
        m_finish->setFocus();
    });
}

// Through the window state: changing the window flags of a shown dialog
// hides it, and a hidden dialog leaves its exec() as if closed.
void TFVendas::toggleFullScreen()
{
    if (!isFullScreen()) {
        showFullScreen();
        return;
    }
    showNormal();
    resize(windowedSize());
    // Back in a window, the screen is resized and centred on its parent again.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

void TFVendas::showShortcuts()
{
    m_ctx.services.messages.show(
        MessageIcon::Information, QStringLiteral("Informação"),
        QStringLiteral(
            "TECLAS DE ATALHO\r\n================================\r\nF2 - Alterar Campo de Procura (Localização "
            "Rápida de Item)\r\nF3 - Informar código gerado por balanças\r\nF4 - Excluir item\r\nF5 - "
            "Localizar Produto (Localização Avançada de Item)\r\nF6 - Aplicar Desconto (Individual)\r\nF7 - "
            "Finalizar Venda\r\nF8 - Cancelar Venda\r\nF9 - Cadastrar Cliente\r\nF10 - Carregar Pré-Venda\r\n"
            "F11 - Tela Cheia\r\nF12 - Cancelar inclusão de item\r\nEsc ou Alt+F4 - Fechar Tela"));
}

void TFVendas::showServerState(bool online)
{
    // Panel 5 shows the server state reported by the watch.
    m_panels[5]->setText(online ? QStringLiteral("Online") : QStringLiteral("OffLine"));
    // Going offline turns the menus off through the callback; coming back online does not turn
    // them on from here.
    if (!online && m_ctx.menusEnabled)
        m_ctx.menusEnabled(false);
}

bool TFVendas::readyForResynchronisation() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    // Resynchronisation waits while an item is pending or the sale is finishing, and while another
    // modal window is on top.
    return (m_state == SaleScreenState::Idle || m_state == SaleScreenState::Selling) && (!modal || modal == this);
}

void TFVendas::offerResynchronisation()
{
    forms::ScreenRequest request{QStringLiteral("TFServDesc"), this};
    request.callerTag = QStringLiteral("Vendas");
    m_ctx.screens.open(request);
}

} // namespace pos
