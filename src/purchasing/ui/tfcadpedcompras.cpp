/*
 * Registers purchase orders and their items in two panels: the order header (dates, supplier,
 * payment form) above, and item entry by barcode or name search below. A mode of Browsing,
 * EditingOrder or EnteringItem decides through setMode which controls are enabled, and showCurrent
 * ends by reapplying the current mode. m_codes holds the order codes used for navigation and is
 * reloaded after each create, delete or search. m_order is the displayed order, refetched by
 * showOrder. During item entry, searches fill m_found, takeProduct copies one row into m_product
 * and m_item, and confirmItem writes m_item through m_orders before the order is shown again.
 */
#include "purchasing/ui/tfcadpedcompras.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "forms/search_outputs.h"
#include "forms/search_screens.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "purchasing/ui/order_item_grid.h"
#include "purchasing/ui/order_screen_widgets.h"
#include "reports/layouts/purchase_order_reports.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace purchasing {

namespace {

using platform::DefaultButton;
using platform::MessageIcon;

// ScreenName is the key given to checkRight for insert, change and delete. CallerTag identifies
// this screen to the search dialogs and to the findOrder callback.
const QString ScreenName = QStringLiteral("FCadPedCompras");
const QString CallerTag = QStringLiteral("CadPedCompras");

// Handlers throw the error built here instead of returning, so it leaves the handler and reaches
// the run(...) call that invoked it.
platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

// The mask takes digits only and shows blanks as underscores. The width is measured from a sample
// one digit longer than the date, plus 16 px of padding.
QLineEdit* dateBox(const char* name)
{
    QLineEdit* e = orderTextBox(name);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return e;
}

// dateIn passes the raw text, mask separators included, to parseDate. dateText writes an empty box
// for an absent date.
std::optional<QDate> dateIn(const QLineEdit* e) { return core::ptbr::parseDate(e->text()); }
QString dateText(const std::optional<QDate>& d) { return d ? core::ptbr::date(*d) : QString(); }

// A panel title turns maroon while that panel is edited.
void markEdited(QGroupBox* panel, bool edited)
{
    panel->setStyleSheet(edited ? QStringLiteral("QGroupBox::title { color: maroon; }") : QString());
}

} // namespace

// m_orders is built from members of m_ctx after the context has been moved in, so it depends on
// m_ctx being initialized before it.
TFCadPedCompras::TFCadPedCompras(OrderScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_ctx(std::move(context)),
      m_orders(m_ctx.server.connection(), m_ctx.services.session, m_ctx.services.rights, m_ctx.cashRegister,
               m_ctx.clock)
{
    setObjectName(QStringLiteral("FCadPedCompras"));
    setTitle(QStringLiteral("CADASTRO DE PEDIDO DE COMPRA"));
    setSeparatorVisible(false);

    // The order.
    m_orderPanel = new QGroupBox(QStringLiteral("DADOS DO PEDIDO"));
    m_orderPanel->setObjectName(QStringLiteral("pnlPedido"));
    auto* o = new QGridLayout(m_orderPanel);
    m_code = orderTextBox("edNrPedido", true);
    m_orderDate = dateBox("edDtPedido");
    m_expected = dateBox("edPrevEntrega");
    m_supplierCode = orderTextBox("edCodForn", true);
    m_supplierCode->setMaximumWidth(80);
    m_supplierName = orderTextBox("edNmForn", true);
    m_findSupplier = makeButton(QStringLiteral("Localizar Fornecedor"), "btLocForn");
    m_payment = new QComboBox;
    m_payment->setObjectName(QStringLiteral("cbFormaPgto"));
    m_payment->addItems(paymentForms());
    // An index of -1 leaves no payment form selected until an order is shown.
    m_payment->setCurrentIndex(-1);
    m_state = orderTextBox("edSituacao", true);
    m_total = orderTextBox("edTotalPedido", true);
    m_total->setAlignment(Qt::AlignRight);
    o->addWidget(new QLabel(QStringLiteral("Nº do Pedido")), 0, 0);
    o->addWidget(new QLabel(QStringLiteral("Data do Pedido")), 0, 1);
    o->addWidget(new QLabel(QStringLiteral("Prev. de Entrega")), 0, 2);
    o->addWidget(new QLabel(QStringLiteral("Forma de Pgto")), 0, 3);
    o->addWidget(new QLabel(QStringLiteral("Situação do Pedido")), 0, 4);
    o->addWidget(new QLabel(QStringLiteral("Total do Pedido:")), 0, 5);
    o->addWidget(m_code, 1, 0);
    o->addWidget(m_orderDate, 1, 1);
    o->addWidget(m_expected, 1, 2);
    o->addWidget(m_payment, 1, 3);
    o->addWidget(m_state, 1, 4);
    o->addWidget(m_total, 1, 5);
    o->addWidget(new QLabel(QStringLiteral("Cód. Forn.")), 2, 0);
    o->addWidget(new QLabel(QStringLiteral("Nome do Fornecedor")), 2, 1);
    o->addWidget(m_supplierCode, 3, 0);
    o->addWidget(m_supplierName, 3, 1, 1, 4);
    o->addWidget(m_findSupplier, 3, 5);
    auto* orderButtons = new QHBoxLayout;
    // orderButton appends each button to m_orderButtons, so the button row below follows the order
    // of these calls. The help button is not kept in a member but still lands in that row.
    m_new = orderButton(QStringLiteral("Inserir pedido"), "btInserir", &TFCadPedCompras::newOrder);
    m_save = orderButton(QStringLiteral("Salvar pedido"), "btSalvar", &TFCadPedCompras::saveOrder);
    m_cancel = orderButton(QStringLiteral("Cancelar"), "btCancelar", &TFCadPedCompras::cancelOrder);
    m_change = orderButton(QStringLiteral("Alterar pedido"), "btAlterar", &TFCadPedCompras::changeOrder);
    m_delete = orderButton(QStringLiteral("Excluir pedido"), "btExcluir", &TFCadPedCompras::deleteOrder);
    m_find = orderButton(QStringLiteral("Localizar pedido"), "btLocalizar", &TFCadPedCompras::findOrder);
    m_print = orderButton(QStringLiteral("Imprimir pedido"), "btImprimir", &TFCadPedCompras::printOrder);
    orderButton(QStringLiteral("Ajuda+Dicas"), "btAjuda", &TFCadPedCompras::showHelp);
    for (QPushButton* b : m_orderButtons)
        orderButtons->addWidget(b);
    orderButtons->addStretch();
    // The navigation buttons report a step, and move() reads -2 and 2 as first and last and any
    // other value as relative.
    m_navigation = addNavigation(orderButtons, [this](int step) { run([this, step] { move(step); }); });
    connect(m_findSupplier, &QPushButton::clicked, this, [this] { run([this] { findSupplier(); }); });

    // The items.
    m_itemPanel = new QGroupBox(QStringLiteral("ITENS DO PEDIDO"));
    m_itemPanel->setObjectName(QStringLiteral("pnlItens"));
    auto* i = new QGridLayout(m_itemPanel);
    m_barcode = orderTextBox("edCodBarras");
    m_name = orderTextBox("edNmProd");
    m_findProduct = makeButton(QStringLiteral("..."), "btLocProd");
    m_findProduct->setMinimumWidth(0);
    m_findProduct->setFixedWidth(36);
    m_findProduct->setToolTip(QStringLiteral("Localizar Produto"));
    m_quantity = orderTextBox("edQtdSolicitada");
    m_quantity->setAlignment(Qt::AlignRight);
    m_itemValue = orderTextBox("edVlItem", true);
    m_itemValue->setAlignment(Qt::AlignRight);
    i->addWidget(new QLabel(QStringLiteral("Cód. Barras")), 0, 0);
    i->addWidget(new QLabel(QStringLiteral("Nome do Produto")), 0, 1);
    i->addWidget(new QLabel(QStringLiteral("Qtd. Solicitada")), 0, 3);
    i->addWidget(new QLabel(QStringLiteral("Valor do Item")), 0, 4);
    i->addWidget(m_barcode, 1, 0);
    i->addWidget(m_name, 1, 1);
    i->addWidget(m_findProduct, 1, 2);
    i->addWidget(m_quantity, 1, 3);
    i->addWidget(m_itemValue, 1, 4);
    i->setColumnStretch(1, 1);
    m_products = new QTableWidget(0, 5);
    m_products->setObjectName(QStringLiteral("grdProdutos"));
    m_products->setHorizontalHeaderLabels({QStringLiteral("Cód. Barras"), QStringLiteral("Produto"),
                                           QStringLiteral("Estoque"), QStringLiteral("UN"),
                                           QStringLiteral("Custo Total")});
    m_products->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_products->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_products->setFocusPolicy(Qt::NoFocus);
    m_products->verticalHeader()->hide();
    m_products->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_products->setMaximumHeight(120);
    m_products->hide();
    i->addWidget(m_products, 2, 0, 1, 5);
    auto* itemButtons = new QHBoxLayout;
    m_newItem = makeButton(QStringLiteral("Incluir item no pedido"), "btIncluirItem");
    m_confirmItem = makeButton(QStringLiteral("Confirmar item"), "btConfirmarItem");
    m_cancelItem = makeButton(QStringLiteral("Cancelar inclusão de item"), "btCancelarItem");
    m_reloadItems = makeButton(QStringLiteral("Carregar itens do pedido"), "btCarregarItens");
    // Each item button is paired with the member function it triggers. The loop copies the
    // function into a plain variable `a` because a structured binding cannot be captured by a
    // lambda before C++20.
    const std::pair<QPushButton*, void (TFCadPedCompras::*)()> itemActions[] = {
        {m_newItem, &TFCadPedCompras::newItem},
        {m_confirmItem, &TFCadPedCompras::confirmItem},
        {m_cancelItem, &TFCadPedCompras::cancelItem},
        {m_reloadItems, &TFCadPedCompras::reloadItems},
    };
    for (const auto& [b, action] : itemActions) {
        const auto a = action;
        connect(b, &QPushButton::clicked, this, [this, a] { run([this, a] { (this->*a)(); }); });
        itemButtons->addWidget(b);
    }
    itemButtons->addStretch();
    i->addLayout(itemButtons, 3, 0, 1, 5);
    // Item removal goes through this context-menu action, and removeItem ignores it unless the
    // screen is in Browsing.
    m_grid = new OrderItemGrid(OrderItemGrid::Columns::Ordering);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(QStringLiteral("Excluir Item"), m_grid);
    remove->setObjectName(QStringLiteral("mnuExcluirItem"));
    connect(remove, &QAction::triggered, this, [this] { run([this] { removeItem(); }); });
    m_grid->addAction(remove);
    i->addWidget(m_grid, 4, 0, 1, 5);

    body()->addWidget(m_orderPanel);
    body()->addLayout(orderButtons);
    body()->addWidget(m_itemPanel, 1);

    // Each edit in the barcode or name box starts a product search by that field.
    connect(m_barcode, &QLineEdit::textEdited, this,
            [this](const QString& t) { run([&] { productTyped(ProductMatch::Barcode, t); }); });
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& t) { run([&] { productTyped(ProductMatch::Name, t); }); });
    connect(m_findProduct, &QPushButton::clicked, this, [this] { run([this] { findProduct(); }); });
    connect(m_quantity, &QLineEdit::textEdited, this, [this] { run([this] { quantityTyped(); }); });
    // The filter lets the arrow keys walk the search results and lets leaving either box take the
    // highlighted product.
    for (QLineEdit* e : {m_barcode, m_name})
        e->installEventFilter(this);
    connect(m_products, &QTableWidget::cellClicked, this, [this](int row) { run([this, row] { takeProduct(row); }); });

    resize(980, 680);
    // On opening, the order list is loaded and the last code in it is shown, or an empty form if
    // there are no orders.
    run([this] {
        reloadOrderList();
        if (!m_codes.isEmpty())
            showOrder(m_codes.last());
        else
            showCurrent();
    });
    // showCurrent has already reapplied the initial m_mode, and this call sets Browsing
    // explicitly.
    setMode(Mode::Browsing);
}

QPushButton* TFCadPedCompras::orderButton(const QString& text, const char* name, void (TFCadPedCompras::*action)())
{
    QPushButton* b = makeButton(text, name);
    connect(b, &QPushButton::clicked, this, [this, action] { run([this, action] { (this->*action)(); }); });
    m_orderButtons << b;
    return b;
}

void TFCadPedCompras::reloadOrderList() { m_codes = m_orders.codes(); }

void TFCadPedCompras::showOrder(qint64 code)
{
    m_order = m_orders.order(code);
    showCurrent();
}

// With no order, a default PurchaseOrder fills the boxes so they clear, and the code and supplier
// stay blank. indexOf gives -1 for a payment form not in the list, which clears the combo. The
// closing setMode keeps the buttons in step with whether m_order is set.
void TFCadPedCompras::showCurrent()
{
    const PurchaseOrder o = m_order.value_or(PurchaseOrder{});
    m_code->setText(m_order ? QString::number(o.code) : QString());
    m_orderDate->setText(dateText(o.orderDate));
    m_expected->setText(dateText(o.expectedDelivery));
    m_supplierCode->setText(o.supplier ? QString::number(o.supplier) : QString());
    m_supplierName->setText(o.supplierName);
    m_payment->setCurrentIndex(int(paymentForms().indexOf(o.paymentForm)));
    m_state->setText(o.state);
    m_total->setText(core::ptbr::money(o.total));
    m_grid->showItems(m_order ? m_orders.items(o.code) : QList<OrderItem>{});
    setMode(m_mode);
}

// An empty supplier box converts to 0, which saveOrder rejects as a missing supplier.
PurchaseOrderInput TFCadPedCompras::typedOrder() const
{
    return {.orderDate = dateIn(m_orderDate),
            .expectedDelivery = dateIn(m_expected),
            .supplier = m_supplierCode->text().toInt(),
            .supplierName = m_supplierName->text(),
            .paymentForm = m_payment->currentText()};
}

// The mode decides which controls are enabled. For example, in Browsing with an order shown,
// change, delete, print, new item and reload items are enabled. In EditingOrder only the header
// fields, save and cancel are enabled, and the item grid is disabled.
void TFCadPedCompras::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool editing = mode == Mode::EditingOrder;
    const bool entering = mode == Mode::EnteringItem;
    for (QWidget* w : std::initializer_list<QWidget*>{m_orderDate, m_expected, m_payment, m_findSupplier})
        w->setEnabled(editing);
    m_new->setEnabled(browsing);
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_change->setEnabled(browsing && m_order);
    m_delete->setEnabled(browsing && m_order);
    m_find->setEnabled(browsing);
    m_print->setEnabled(browsing && m_order);
    for (QPushButton* b : m_navigation)
        b->setEnabled(browsing && !m_codes.isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{m_barcode, m_name, m_findProduct, m_quantity})
        w->setEnabled(entering);
    m_newItem->setEnabled(browsing && m_order);
    m_confirmItem->setEnabled(entering);
    m_cancelItem->setEnabled(entering);
    m_reloadItems->setEnabled(browsing && m_order);
    m_grid->setEnabled(!editing);
    markEdited(m_orderPanel, editing);
    markEdited(m_itemPanel, entering);
}

// Clearing m_order and setting m_newOrder makes saveOrder create an order instead of changing one.
// The cleared form then shows a zero total and the open state until it is saved.
void TFCadPedCompras::newOrder()
{
    if (!platform::checkRight(m_ctx.services.rights, messages(), platform::RightKind::Insert, ScreenName))
        return;
    m_order.reset();
    m_newOrder = true;
    showCurrent();
    m_total->setText(core::ptbr::money(core::Money()));
    m_state->setText(OrderOpen);
    setMode(Mode::EditingOrder);
    m_findSupplier->setFocus();
}

void TFCadPedCompras::findSupplier()
{
    if (!m_ctx.services.searches)
        return;
    const std::optional<QVariant> key = m_ctx.services.searches->open(
        {QStringLiteral("FORNECEDOR"), CallerTag, QStringLiteral("LOCALIZAR FORNECEDOR")}, this);
    if (!key)
        return;
    m_supplierCode->setText(QString::number(key->toInt()));
    m_supplierName->setText(m_orders.supplierName(*key));
    m_orderDate->setFocus();
}

// `created` is read before m_newOrder is reset. The list is reloaded so a new code can be
// navigated to. Browsing is set before showOrder because showCurrent reapplies m_mode; in the
// reverse order the header would stay editable.
void TFCadPedCompras::saveOrder()
{
    const PurchaseOrderInput in = typedOrder();
    if (in.supplier == 0 || in.supplierName.trimmed().isEmpty()) {
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"), requiredFieldsText());
        return;
    }
    const qint64 code = m_newOrder ? m_orders.create(in) : m_order->code;
    if (!m_newOrder)
        m_orders.change(code, in);
    const bool created = m_newOrder;
    m_newOrder = false;
    reloadOrderList();
    setMode(Mode::Browsing);
    showOrder(code);
    m_newItem->setFocus();
    if (created)
        messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso.\r\nAdicione agora os itens ao pedido!"));
}

// Typed header values are dropped by reloading the order from storage. Without an order the screen
// falls back to the last code, or to an empty form.
void TFCadPedCompras::cancelOrder()
{
    m_newOrder = false;
    setMode(Mode::Browsing);
    if (m_order)
        showOrder(m_order->code);
    else if (!m_codes.isEmpty())
        showOrder(m_codes.last());
    else
        showCurrent();
}

void TFCadPedCompras::changeOrder()
{
    if (!m_order || !platform::checkRight(m_ctx.services.rights, messages(), platform::RightKind::Change, ScreenName))
        return;
    setMode(Mode::EditingOrder);
    m_orderDate->setFocus();
}

// After removal the next higher code is shown. For example, with codes 3, 5 and 8, deleting 5
// shows 8; deleting 8 leaves 3 and 5 and, with no higher code, shows the last one, 5.
void TFCadPedCompras::deleteOrder()
{
    if (!m_order || !platform::checkRight(m_ctx.services.rights, messages(), platform::RightKind::Delete, ScreenName))
        return;
    if (!messages().ask(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Confirma a exclusão?"),
                        DefaultButton::No))
        return;
    const qint64 code = m_order->code;
    m_orders.remove(code);
    reloadOrderList();
    m_order.reset();
    const auto next = std::find_if(m_codes.cbegin(), m_codes.cend(), [code](qint64 c) { return c > code; });
    if (next != m_codes.cend())
        showOrder(*next);
    else if (!m_codes.isEmpty())
        showOrder(m_codes.last());
    else
        showCurrent();
}

// The list is reloaded before showing the found order so that navigation includes it.
void TFCadPedCompras::findOrder()
{
    if (!m_ctx.findOrder)
        return;
    if (const std::optional<qint64> code = m_ctx.findOrder(CallerTag, this)) {
        reloadOrderList();
        showOrder(*code);
    }
}

// The step is clamped to the list. With codes [3, 5, 8] and 5 shown, step 1 moves to 8 and a
// further step 1 stays on 8. With no order shown, the index starts at -1, so step 1 lands on the
// first code.
void TFCadPedCompras::move(int step)
{
    if (m_codes.isEmpty())
        return;
    qsizetype at = m_order ? m_codes.indexOf(m_order->code) : -1;
    if (step == -2)
        at = 0;
    else if (step == 2)
        at = m_codes.size() - 1;
    else
        at = qBound<qsizetype>(0, at + step, m_codes.size() - 1);
    showOrder(m_codes[at]);
}

// Printing is refused while the grid shows no items. The report rows are queried with the shown
// order's code as the only parameter.
void TFCadPedCompras::printOrder()
{
    if (!m_order)
        return;
    if (m_grid->items().isEmpty())
        throw warning(QStringLiteral("Nenhum item foi adicionado ao pedido!"));
    std::unique_ptr<data::Dataset> rows = m_ctx.server.dataset(QStringLiteral("LISTAPEDCOMPRAS"));
    rows->setQuery(orderReportRows(), {m_order->code});
    reports::showReportOver(reports::layouts::purchaseOrderReport(), *rows, m_ctx.showReport, this);
}

void TFCadPedCompras::showHelp()
{
    if (m_ctx.showHelp)
        m_ctx.showHelp(this);
}

// The order is re-read from storage, so a deletion or closing made elsewhere is seen. If the order
// is gone or closed, the display is refreshed before the warning is thrown. The new item starts
// with no product and a zero quantity.
void TFCadPedCompras::newItem()
{
    if (!platform::checkRight(m_ctx.services.rights, messages(), platform::RightKind::Insert, ScreenName))
        return;
    if (!m_order)
        throw warning(QStringLiteral("Selecione ou cadastre um pedido antes de prosseguir!"));
    m_order = m_orders.order(m_order->code);
    if (!m_order || m_order->isClosed()) {
        showCurrent();
        throw warning(closedOrderText());
    }
    m_item = NewOrderItem{.order = m_order->code, .product = std::nullopt, .quantity = {}, .key = std::nullopt};
    m_product.reset();
    for (QLineEdit* e : {m_barcode, m_name, m_quantity, m_itemValue})
        e->clear();
    setMode(Mode::EnteringItem);
    m_barcode->setFocus();
}

// Every edit searches again, and blank text clears the results. The first row is preselected so
// the arrow keys and leaving the field have a row to start from.
void TFCadPedCompras::productTyped(ProductMatch match, const QString& text)
{
    if (m_mode != Mode::EnteringItem)
        return;
    m_found = text.trimmed().isEmpty() ? QList<OrderProduct>{}
                                       : findOrderProducts(m_ctx.server.connection(), match, text.trimmed());
    m_products->setRowCount(int(m_found.size()));
    for (int row = 0; row < m_found.size(); ++row) {
        const OrderProduct& p = m_found[row];
        const QStringList cells{p.barcode, p.name, core::ptbr::quantity(p.stock), p.unit, core::ptbr::money(p.cost)};
        for (int c = 0; c < cells.size(); ++c)
            m_products->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    m_products->setVisible(!m_found.isEmpty());
    if (!m_found.isEmpty())
        m_products->setCurrentCell(0, 0);
}

// The step is clamped to the result rows. With no current row (-1), a step of 1 selects row 0.
void TFCadPedCompras::walkProducts(int step)
{
    if (m_found.isEmpty())
        return;
    const int row = qBound(0, m_products->currentRow() + step, int(m_found.size()) - 1);
    m_products->setCurrentCell(row, 0);
    takeProduct(row);
}

// Rows out of range are ignored. Taking a product also recomputes the item value through
// quantityTyped using the new cost.
void TFCadPedCompras::takeProduct(int row)
{
    if (m_mode != Mode::EnteringItem || row < 0 || row >= m_found.size())
        return;
    m_product = m_found[row];
    m_item->product = m_product->code;
    m_barcode->setText(m_product->barcode);
    m_name->setText(m_product->name);
    quantityTyped();
}

// Leaving a search box with results takes the highlighted row, or row 0 when none is highlighted,
// and hides the list.
void TFCadPedCompras::productLeft()
{
    if (m_mode != Mode::EnteringItem || m_found.isEmpty())
        return;
    takeProduct(qMax(0, m_products->currentRow()));
    m_products->hide();
}

// m_found is replaced by a lookup of the chosen code. If that lookup is empty, takeProduct(0) does
// nothing because the row is out of range.
void TFCadPedCompras::findProduct()
{
    if (!m_ctx.services.searches || m_mode != Mode::EnteringItem)
        return;
    const std::optional<QVariant> key = m_ctx.services.searches->open(
        {QStringLiteral("PRODUTO"), CallerTag, QStringLiteral("LOCALIZAR PRODUTO")}, this);
    if (!key)
        return;
    m_found = orderProductByCode(m_ctx.server.connection(), key->toInt());
    takeProduct(0);
    m_products->hide();
    m_quantity->setFocus();
}

// Unparsable, zero or negative text gives a zero quantity, and a positive one is rounded to 3
// places. The value box is filled only when a product is chosen and the quantity is not zero.
void TFCadPedCompras::quantityTyped()
{
    if (m_mode != Mode::EnteringItem)
        return;
    const std::optional<core::Quantity> q = core::ptbr::parseQuantity(m_quantity->text().trimmed());
    m_item->quantity = q && *q > core::Quantity() ? q->rounded(3) : core::Quantity();
    m_itemValue->setText(m_product && !m_item->quantity.isZero()
                             ? core::ptbr::money(orderedValue(m_item->quantity, m_product->cost))
                             : QString());
}

// The quantity is reparsed before saving in case the box changed without an edit signal.
// cancelItem returns the screen to Browsing before showOrder, so the reapplied mode does not
// reopen item entry.
void TFCadPedCompras::confirmItem()
{
    if (m_mode != Mode::EnteringItem)
        return;
    quantityTyped();
    m_orders.addItem(*m_item);
    m_item.reset();
    cancelItem();
    showOrder(m_order->code);
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Item incluído com sucesso!"));
    m_newItem->setFocus();
}

void TFCadPedCompras::cancelItem()
{
    m_item.reset();
    m_product.reset();
    m_found.clear();
    m_products->hide();
    for (QLineEdit* e : {m_barcode, m_name, m_quantity, m_itemValue})
        e->clear();
    setMode(Mode::Browsing);
}

// Removal only acts in Browsing. The order is redisplayed using the removed item's order code.
void TFCadPedCompras::removeItem()
{
    const std::optional<OrderItem> item = m_grid->currentItem();
    if (m_mode != Mode::Browsing || !item)
        return;
    m_orders.removeItem(item->key);
    showOrder(item->order);
}

void TFCadPedCompras::reloadItems()
{
    if (m_order)
        showOrder(m_order->code);
}

// Up and Down are consumed, so the line edit never sees them, and they move through the results
// instead. Focus-out is passed on after taking the highlighted product.
bool TFCadPedCompras::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_barcode || watched == m_name) && m_mode == Mode::EnteringItem) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                run([this, key] { walkProducts(key == Qt::Key_Down ? 1 : -1); });
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            run([this] { productLeft(); });
        }
    }
    return ScreenShell::eventFilter(watched, event);
}

// A question is asked while the header or an item is being edited, or when the shown order has no
// items. Answering No keeps the dialog open. Answering yes first cancels the pending edit, then
// closes.
void TFCadPedCompras::reject()
{
    QString question;
    if (m_mode == Mode::EditingOrder)
        question = QStringLiteral("O cadastro do pedido não está finalizado. \rDeseja sair sem salvar as alterações?");
    else if (m_mode == Mode::EnteringItem)
        question = QStringLiteral("Deseja sair sem salvar as alterações?");
    else if (m_order && m_grid->items().isEmpty())
        question = QStringLiteral("O pedido selecionado não possui itens adicionados.\r\nDeseja sair?");
    if (!question.isEmpty()) {
        if (!messages().ask(MessageIcon::Question, QStringLiteral("Atenção"), question, DefaultButton::No))
            return;
        if (m_mode == Mode::EnteringItem)
            cancelItem();
        else if (m_mode == Mode::EditingOrder)
            cancelOrder();
    }
    QDialog::reject();
}

} // namespace purchasing
