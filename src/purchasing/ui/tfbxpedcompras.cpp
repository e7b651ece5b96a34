/*
 * Receives purchase orders. It has a filterable list of orders, the chosen order's data, and its
 * items, where the delivered quantity and discount are typed for each item before the order is
 * closed. Two flags drive the screen: m_closing while the closing fields are filled, and
 * m_enteringDelivery while one item's delivery is typed. updateControls derives every enabled
 * state from the two flags. Reads go through readOrder and readItems on the server connection.
 * Writes go through m_receipt, and after each write showOrder reads the order again so the screen
 * shows what was stored. m_order holds the order shown, or nothing.
 */
#include "purchasing/ui/tfbxpedcompras.h"

#include "core/ptbr.h"
#include "data/column_table.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "finance/payables.h"
#include "forms/search_outputs.h"
#include "platform/operation_error.h"
#include "purchasing/purchase_order_search.h"
#include "purchasing/ui/order_item_grid.h"
#include "purchasing/ui/order_screen_widgets.h"
#include "reports/layouts/purchase_order_reports.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace purchasing {

namespace {

using platform::DefaultButton;
using platform::MessageIcon;

// This tag is passed to the order search as the caller of "Localizar pedido".
const QString CallerTag = QStringLiteral("BxPedCompras");

platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}
platform::OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// Each pair is a dataset column and its caption. Column 0, COD_PED, is where the code is read from
// in every row lookup below.
QList<data::GridColumn> orderColumns()
{
    const char* list[][2] = {
        {"COD_PED", "Nº do Pedido"},       {"DT_PED", "Data do Pedido"},           {"NM_FORN", "Fornecedor"},
        {"VL_TOT_PED", "Total do Pedido"}, {"VL_TOT_QTD_FORN", "Total Fornecido"}, {"SIT_PED", "Situação"},
        {"FORMA_PGTO", "Forma de Pgto"},   {"PREV_ENTREGA", "Prev. de Entrega"},   {"DT_ENTREGA", "Data da Entrega"},
    };
    QList<data::GridColumn> columns;
    data::appendColumns(columns, list);
    return columns;
}

} // namespace

// m_receipt and m_orders are built from m_ctx, the moved-into member, not from the moved-from
// parameter.
TFBxPedCompras::TFBxPedCompras(OrderScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_ctx(std::move(context)),
      m_receipt(m_ctx.server.connection(), m_ctx.services.session, m_ctx.services.rights, m_ctx.cashRegister,
                m_ctx.clock),
      m_orders(m_ctx.server.dataset(QStringLiteral("PEDCOMPRAS")))
{
    setObjectName(QStringLiteral("FBxPedCompras"));
    setTitle(QStringLiteral("BAIXA DE PEDIDO DE COMPRA"));
    setSeparatorVisible(false);
    setLeaveQuestionDefault(DefaultButton::No);

    // Choosing the order.
    auto* select = new QGroupBox(QStringLiteral("SELECIONAR PEDIDO"));
    select->setObjectName(QStringLiteral("pnlSelecionar"));
    // Unchecking the box hides the order grid through the toggled connection below.
    select->setCheckable(true);
    select->setChecked(true);
    auto* s = new QVBoxLayout(select);
    m_orderGrid = new QTableView;
    m_orderGrid->setObjectName(QStringLiteral("grdPedidos"));
    m_orderModel = new data::DatasetModel(*m_orders, orderColumns(), this);
    m_orderGrid->setModel(m_orderModel);
    m_orderGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_orderGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_orderGrid->verticalHeader()->hide();
    m_orderGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_orderGrid->setMinimumHeight(110);
    connect(select, &QGroupBox::toggled, m_orderGrid, &QWidget::setVisible);
    connect(m_orderGrid, &QTableView::clicked, this,
            [this](const QModelIndex& i) { run([this, i] { orderClicked(i.row()); }); });
    s->addWidget(m_orderGrid);
    auto* selectButtons = new QHBoxLayout;
    m_find = makeButton(QStringLiteral("Localizar pedido"), "btLocalizar");
    connect(m_find, &QPushButton::clicked, this, [this] { run([this] { findOrder(); }); });
    m_filterButton = makeButton(QStringLiteral("Filtrar pedidos"), "btFiltrar");
    m_filterButton->setMinimumWidth(m_filterButton->fontMetrics().horizontalAdvance(m_filterButton->text()) + 40);
    auto* menu = new QMenu(m_filterButton);
    auto* group = new QActionGroup(menu);
    const char* filterTexts[] = {"Mostrar todos os pedidos", "Mostrar apenas pedidos em aberto",
                                 "Mostrar apenas pedidos fechados"};
    // The action's index f is cast to Filter, and setFilter indexes m_filters back by that value.
    // The list order and the enum must therefore agree.
    for (int f = 0; f < 3; ++f) {
        QAction* a = menu->addAction(QString::fromUtf8(filterTexts[f]));
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, f] { run([this, f] { setFilter(static_cast<Filter>(f)); }); });
        m_filters << a;
    }
    m_filterButton->setMenu(menu);
    selectButtons->addWidget(m_find);
    selectButtons->addWidget(m_filterButton);
    selectButtons->addStretch();
    s->addLayout(selectButtons);

    // The order.
    m_orderPanel = new QGroupBox(QStringLiteral("DADOS DO PEDIDO"));
    m_orderPanel->setObjectName(QStringLiteral("pnlPedido"));
    auto* o = new QGridLayout(m_orderPanel);
    m_code = orderTextBox("edNrPedido", true);
    m_supplier = orderTextBox("edFornecedor", true);
    m_state = orderTextBox("edSituacao", true);
    m_total = orderTextBox("edTotalPedido", true);
    m_delivered = orderTextBox("edTotalFornecido", true);
    for (QLineEdit* e : {m_total, m_delivered})
        e->setAlignment(Qt::AlignRight);
    m_deliveryDate = orderTextBox("edDtEntrega");
    // The mask forces dd/mm/yyyy with '_' in the blanks. typedClosing parses this text.
    m_deliveryDate->setInputMask(QStringLiteral("99/99/9999;_"));
    m_documentKind = new QComboBox;
    m_documentKind->setObjectName(QStringLiteral("cbTpDoc"));
    m_documentKind->setEditable(true);
    m_documentKind->addItems(QStringList{QStringLiteral("Nota Fiscal")} + finance::payableDocumentKinds());
    // Index -1 leaves the combo blank until showCurrent sets an order's text.
    m_documentKind->setCurrentIndex(-1);
    m_documentNumber = orderTextBox("edNrDoc");
    m_payment = new QComboBox;
    m_payment->setObjectName(QStringLiteral("cbFormaPgto"));
    m_payment->setEditable(true);
    m_payment->addItems(paymentForms());
    m_payment->setCurrentIndex(-1);
    const std::pair<const char*, QWidget*> cells[] = {
        {"Nº do Pedido", m_code},
        {"Fornecedor", m_supplier},
        {"Situação", m_state},
        {"Total do Pedido", m_total},
        {"Total Fornecido", m_delivered},
        {"Data da Entrega", m_deliveryDate},
        {"Tipo de Documento", m_documentKind},
        {"Nº do Documento da Entrega", m_documentNumber},
        {"Forma de Pgto", m_payment},
    };
    // Each entry gives the grid row, column and span. The caption goes at that row and the widget
    // one row below, so the order's data sits on rows 0 and 1 and the closing fields on rows 2 and
    // 3. The supplier spans three columns.
    const int places[][3] = {{0, 0, 1}, {0, 1, 3}, {0, 4, 1}, {2, 0, 1}, {2, 1, 1},
                             {2, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}};
    for (int n = 0; n < 9; ++n) {
        o->addWidget(new QLabel(QString::fromUtf8(cells[n].first)), places[n][0], places[n][1]);
        o->addWidget(cells[n].second, places[n][0] + 1, places[n][1], 1, places[n][2]);
    }
    o->setColumnStretch(1, 1);
    o->setColumnStretch(3, 1);

    auto* orderButtons = new QHBoxLayout;
    m_close = makeButton(QStringLiteral("Fechar pedido"), "btFecharPedido");
    m_confirm = makeButton(QStringLiteral("Confirmar Fechamento"), "btConfirmarFechamento");
    m_cancelClose = makeButton(QStringLiteral("Cancelar Fechamento"), "btCancelarFechamento");
    const std::pair<QPushButton*, void (TFBxPedCompras::*)()> orderActions[] = {
        {m_close, &TFBxPedCompras::startClosing},
        {m_confirm, &TFBxPedCompras::confirmClosing},
        {m_cancelClose, &TFBxPedCompras::cancelClosing},
    };
    for (const auto& [b, action] : orderActions) {
        const auto a = action;
        // The member pointer is copied into the lambda, and each click runs its action through
        // run.
        connect(b, &QPushButton::clicked, this, [this, a] { run([this, a] { (this->*a)(); }); });
        orderButtons->addWidget(b);
    }
    orderButtons->addStretch();
    // The navigation buttons pass their step (±1, ±2) to move.
    m_navigation = addNavigation(orderButtons, [this](int step) { run([this, step] { move(step); }); });

    // The items.
    auto* itemPanel = new QGroupBox(QStringLiteral("ITENS DO PEDIDO"));
    itemPanel->setObjectName(QStringLiteral("pnlItens"));
    auto* i = new QGridLayout(itemPanel);
    m_barcode = orderTextBox("edLocCodBarras");
    m_quantity = orderTextBox("edQtdFornecida");
    m_discount = orderTextBox("edDesconto");
    for (QLineEdit* e : {m_quantity, m_discount})
        e->setAlignment(Qt::AlignRight);
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("lblValorFornecido"));
    i->addWidget(new QLabel(QStringLiteral("Localizar p/ Cód. Barras")), 0, 0);
    i->addWidget(new QLabel(QStringLiteral("Qtd. Fornecida")), 0, 1);
    i->addWidget(new QLabel(QStringLiteral("Desconto (%)")), 0, 2);
    i->addWidget(m_barcode, 1, 0);
    i->addWidget(m_quantity, 1, 1);
    i->addWidget(m_discount, 1, 2);
    i->addWidget(m_preview, 1, 3);
    i->setColumnStretch(3, 1);
    auto* itemButtons = new QHBoxLayout;
    m_enter = makeButton(QStringLiteral("Inserir quantidades fornecidas"), "btInserirQtd");
    m_saveItem = makeButton(QStringLiteral("Salvar"), "btSalvar");
    m_cancelItem = makeButton(QStringLiteral("Cancelar"), "btCancelar");
    m_print = makeButton(QStringLiteral("Imprimir"), "btImprimir");
    const std::pair<QPushButton*, void (TFBxPedCompras::*)()> itemActions[] = {
        {m_enter, &TFBxPedCompras::enterDelivery},
        {m_saveItem, &TFBxPedCompras::saveDelivery},
        {m_cancelItem, &TFBxPedCompras::cancelDelivery},
        {m_print, &TFBxPedCompras::print},
    };
    for (const auto& [b, action] : itemActions) {
        const auto a = action;
        connect(b, &QPushButton::clicked, this, [this, a] { run([this, a] { (this->*a)(); }); });
        itemButtons->addWidget(b);
    }
    itemButtons->addStretch();
    i->addLayout(itemButtons, 2, 0, 1, 4);
    m_grid = new OrderItemGrid(OrderItemGrid::Columns::Receiving);
    i->addWidget(m_grid, 3, 0, 1, 4);
    auto* footer = new QHBoxLayout;
    m_sumOrdered = new QLabel;
    m_sumOrdered->setObjectName(QStringLiteral("lblSomaSolicitado"));
    m_sumDelivered = new QLabel;
    m_sumDelivered->setObjectName(QStringLiteral("lblSomaFornecido"));
    for (QLabel* sum : {m_sumOrdered, m_sumDelivered})
        sum->setMinimumWidth(sum->fontMetrics().horizontalAdvance(QStringLiteral("Total Solicitado: 999.999.999,99")));
    footer->addStretch();
    footer->addWidget(m_sumOrdered);
    footer->addSpacing(24);
    footer->addWidget(m_sumDelivered);
    i->addLayout(footer, 4, 0, 1, 4);

    body()->addWidget(select);
    body()->addWidget(m_orderPanel);
    body()->addLayout(orderButtons);
    body()->addWidget(itemPanel, 1);

    // textEdited fires only on user input, not on setText, so clearing the field in code does not
    // jump.
    connect(m_barcode, &QLineEdit::textEdited, this, [this](const QString& t) { run([&] { jumpToBarcode(t); }); });
    connect(m_quantity, &QLineEdit::textEdited, this, [this] { run([this] { deliveryTyped(); }); });
    connect(m_discount, &QLineEdit::textEdited, this, [this] { run([this] { deliveryTyped(); }); });
    // Leaving the quantity field checks it against the ordered quantity.
    connect(m_quantity, &QLineEdit::editingFinished, this, [this] { run([this] { quantityLeft(); }); });

    resize(1000, 720);
    // The first load uses the "all" filter. That shows the first order, or an empty form when
    // there is none.
    run([this] { setFilter(Filter::All); });
    updateControls();
}

TFBxPedCompras::~TFBxPedCompras() = default;

void TFBxPedCompras::setFilter(Filter filter)
{
    // Checking the action is what reloadOrders reads back to choose the query.
    m_filters[static_cast<int>(filter)]->setChecked(true);
    reloadOrders();
    // The current order stays when the filter lists it, else the first listed.
    for (int row = 0; m_order && row < m_orderModel->rowCount(); ++row)
        if (m_orderModel->index(row, 0).data(Qt::EditRole).toLongLong() == m_order->code) {
            showOrder(m_order->code);
            return;
        }
    // When the current order is not listed, it is dropped, and the first row is shown or the form
    // is emptied.
    m_order.reset();
    if (m_orderModel->rowCount() > 0)
        orderClicked(0);
    else
        showCurrent();
}

void TFBxPedCompras::reloadOrders()
{
    // The filter marked, or every order when none is (after "Localizar pedido").
    int f = 0;
    // With no action checked, f stays 0, the same as showing all orders.
    for (int n = 0; n < m_filters.size(); ++n)
        if (m_filters[n]->isChecked())
            f = n;
    // Every batch is fetched, so the row loops in setFilter, showOrder and move see every order,
    // not only the first batch.
    m_orders->setQuery(receiptOrderListStatement(f));
    while (m_orderModel->canFetchMore({}))
        m_orderModel->fetchMore({});
    m_orderGrid->resizeColumnsToContents();
    m_orderGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

void TFBxPedCompras::orderClicked(int row)
{
    // Clicks are ignored while closing or entering a delivery, and so are rows outside the list,
    // since move and setFilter pass computed rows.
    if (m_closing || m_enteringDelivery || row < 0 || row >= m_orderModel->rowCount())
        return;
    // EditRole of column 0 gives the raw order code, not its display text.
    showOrder(m_orderModel->index(row, 0).data(Qt::EditRole).toLongLong());
}

void TFBxPedCompras::showOrder(qint64 code)
{
    // The order is read again from the database, not from the grid, so it reflects the latest
    // stored state.
    m_order = readOrder(m_ctx.server.connection(), code);
    // When the order is not listed, for example because it is filtered out, no row gets selected,
    // but the order is still shown.
    for (int row = 0; row < m_orderModel->rowCount(); ++row)
        if (m_orderModel->index(row, 0).data(Qt::EditRole).toLongLong() == code)
            m_orderGrid->selectRow(row);
    showCurrent();
}

void TFBxPedCompras::showCurrent()
{
    // Without an order, a default PurchaseOrder fills the fields. Code and supplier are blanked
    // explicitly, while money fields show a formatted zero.
    const PurchaseOrder o = m_order.value_or(PurchaseOrder{});
    m_code->setText(m_order ? QString::number(o.code) : QString());
    m_supplier->setText(m_order ? QString::number(o.supplier) + QStringLiteral(" - ") + o.supplierName : QString());
    m_state->setText(o.state);
    m_total->setText(core::ptbr::money(o.total));
    m_delivered->setText(core::ptbr::money(o.deliveredTotal));
    m_deliveryDate->setText(o.deliveryDate ? core::ptbr::date(*o.deliveryDate) : QString());
    m_documentKind->setCurrentText(o.documentKind);
    m_documentNumber->setText(o.documentNumber);
    m_payment->setCurrentText(o.paymentForm);
    // The footer sums come from the listed items' values, not from the order's own total fields.
    const QList<OrderItem> items = m_order ? readItems(m_ctx.server.connection(), o.code) : QList<OrderItem>{};
    m_grid->showItems(items);
    core::Money ordered;
    core::Money delivered;
    for (const OrderItem& i : items) {
        ordered += i.orderedValue;
        delivered += i.deliveredValue;
    }
    m_sumOrdered->setText(QStringLiteral("Total Solicitado: ") + core::ptbr::money(ordered));
    m_sumDelivered->setText(QStringLiteral("Total Fornecido: ") + core::ptbr::money(delivered));
    updateControls();
}

void TFBxPedCompras::updateControls()
{
    // Browsing means neither mode is on. Order selection, closing, entry and printing are allowed
    // only then.
    const bool browsing = !m_closing && !m_enteringDelivery;
    m_orderGrid->setEnabled(browsing);
    m_find->setEnabled(browsing);
    m_filterButton->setEnabled(browsing);
    // The closing fields are editable only while closing.
    for (QWidget* w : std::initializer_list<QWidget*>{m_deliveryDate, m_documentKind, m_documentNumber, m_payment})
        w->setEnabled(m_closing);
    m_close->setEnabled(browsing);
    m_confirm->setEnabled(m_closing);
    m_cancelClose->setEnabled(m_closing);
    for (QPushButton* b : m_navigation)
        b->setEnabled(browsing);
    m_enter->setEnabled(browsing);
    m_print->setEnabled(browsing);
    m_quantity->setEnabled(m_enteringDelivery);
    m_discount->setEnabled(m_enteringDelivery);
    m_saveItem->setEnabled(m_enteringDelivery);
    m_cancelItem->setEnabled(m_enteringDelivery);
    // Only closing disables the barcode. While a delivery is typed, it can still move the grid's
    // current item, which is the item saveDelivery records.
    m_barcode->setEnabled(!m_closing);
    m_grid->setEnabled(!m_enteringDelivery);
}

void TFBxPedCompras::findOrder()
{
    // With no picker set in the context, the button does nothing.
    if (!m_ctx.findOrder)
        return;
    if (const std::optional<qint64> code = m_ctx.findOrder(CallerTag, this)) {
        // Unchecking every filter makes reloadOrders list all orders, so the chosen order appears
        // in the grid whatever its state.
        for (QAction* a : m_filters)
            a->setChecked(false);
        reloadOrders();
        showOrder(*code);
    }
}

void TFBxPedCompras::jumpToBarcode(const QString& text)
{
    // The match is exact against the text as typed. The first match wins, and no match leaves the
    // current row as it is.
    for (const OrderItem& i : m_grid->items())
        if (i.barcode == text) {
            m_grid->moveTo(i.key);
            return;
        }
}

void TFBxPedCompras::enterDelivery()
{
    // A closed order is refused. With no order the grid is empty, so the next check fails.
    if (m_order && m_order->isClosed())
        throw warning(closedOrderText());
    if (!m_grid->currentItem())
        throw error(QStringLiteral("Nenhum item selecionado!"));
    m_enteringDelivery = true;
    m_quantity->clear();
    m_discount->clear();
    m_preview->clear();
    updateControls();
    m_quantity->setFocus();
}

void TFBxPedCompras::deliveryTyped()
{
    const std::optional<OrderItem> item = m_grid->currentItem();
    if (!m_enteringDelivery || !item)
        return;
    // Blank or unparsable input reads as zero. A zero or negative quantity clears the preview
    // instead of showing a value.
    const core::Quantity q = core::ptbr::parseQuantity(m_quantity->text().trimmed()).value_or(core::Quantity());
    const core::Money pct = core::ptbr::parseMoney(m_discount->text().trimmed()).value_or(core::Money());
    if (q <= core::Quantity()) {
        m_preview->clear();
        return;
    }
    // The discount and the delivered value come from the typed quantity, the item's cost and the
    // percentage.
    const DeliveryValues v = deliveryValues(q, item->cost, pct);
    m_preview->setText(QStringLiteral("Desconto: %1   Valor Fornecido: %2")
                           .arg(core::ptbr::money(v.discount), core::ptbr::money(v.value)));
}

void TFBxPedCompras::quantityLeft()
{
    const std::optional<OrderItem> item = m_grid->currentItem();
    if (!m_enteringDelivery || !item)
        return;
    const std::optional<core::Quantity> q = core::ptbr::parseQuantity(m_quantity->text().trimmed());
    // The typed quantity is rounded to 3 places before being compared with the ordered quantity.
    // Unparsable text passes here.
    if (q && q->rounded(3) > item->ordered) {
        m_quantity->clear();
        m_preview->clear();
        throw error(tooMuchDeliveredText());
    }
}

void TFBxPedCompras::saveDelivery()
{
    const std::optional<OrderItem> item = m_grid->currentItem();
    if (!m_enteringDelivery || !item)
        return;
    // Unlike quantityLeft, a blank or unparsable field is saved as zero.
    const core::Quantity q = core::ptbr::parseQuantity(m_quantity->text().trimmed()).value_or(core::Quantity());
    const core::Money pct = core::ptbr::parseMoney(m_discount->text().trimmed()).value_or(core::Money());
    m_receipt.recordDelivery(item->key, q, pct);
    m_enteringDelivery = false;
    m_quantity->clear();
    m_discount->clear();
    m_preview->clear();
    // The saved item's position is found before showOrder rebuilds the grid. That lets the next
    // item become current afterwards.
    qsizetype at = 0;
    while (at < m_grid->items().size() && m_grid->items()[at].key != item->key)
        ++at;
    // showOrder reads the items again and restores the saved item by key. With the flag already
    // cleared, updateControls returns to browsing.
    showOrder(item->order);
    // When the saved item was the last one, the grid stays on it.
    if (at >= 0 && at + 1 < m_grid->items().size())
        m_grid->moveTo(m_grid->items()[at + 1].key);
    m_barcode->clear();
    m_barcode->setFocus();
}

void TFBxPedCompras::cancelDelivery()
{
    m_enteringDelivery = false;
    m_quantity->clear();
    m_discount->clear();
    m_preview->clear();
    updateControls();
}

void TFBxPedCompras::print()
{
    if (!m_order)
        throw error(QStringLiteral("Nenhum registro selecionado!"));
    std::unique_ptr<data::Dataset> rows = m_ctx.server.dataset(QStringLiteral("LISTAPEDCOMPRAS"));
    // The report rows come from their own "LISTAPEDCOMPRAS" dataset queried by this order's code,
    // and the report is shown through the context's showReport.
    rows->setQuery(orderReportRows(), {m_order->code});
    reports::showReportOver(reports::layouts::orderReceiptReport(), *rows, m_ctx.showReport, this);
}

void TFBxPedCompras::startClosing()
{
    if (!m_order)
        throw error(QStringLiteral("Nenhum registro localizado!"));
    // The order is read again before the closed check, so a close made elsewhere meanwhile is
    // seen.
    showOrder(m_order->code);
    if (m_order->isClosed())
        throw warning(closedOrderText());
    // closingQuestion returns a question only for some orders. Answering No, the default, abandons
    // closing before any flag is set.
    if (const std::optional<QString> question = closingQuestion(*m_order))
        if (!messages().ask(MessageIcon::Question, QStringLiteral("Atenção"), *question, DefaultButton::No))
            return;
    m_closing = true;
    updateControls();
    // Focus moves to the delivery date, the first closing field.
    m_deliveryDate->setFocus();
}

ClosingInput TFBxPedCompras::typedClosing() const
{
    return {.deliveryDate = core::ptbr::parseDate(m_deliveryDate->text()),
            .documentKind = m_documentKind->currentText(),
            .documentNumber = m_documentNumber->text(),
            .paymentForm = m_payment->currentText()};
}

void TFBxPedCompras::confirmClosing()
{
    if (!m_closing || !m_order)
        return;
    ReceiptOutcome outcome;
    try {
        // When close throws, m_closing stays set, so the user can correct the fields and confirm
        // again.
        outcome = m_receipt.close(m_order->code, typedClosing());
    } catch (const platform::OperationError& e) {
        // Payment-form errors move the focus to the payment combo before the error is rethrown.
        if (e.text() == QStringLiteral("Informe a forma de pagamento!") ||
            e.text().startsWith(QStringLiteral("Forma de")))
            m_payment->setFocus();
        throw;
    }
    // The list is reloaded because the order's state changed, and under a filter it may leave or
    // enter the list.
    m_closing = false;
    reloadOrders();
    showOrder(m_order->code);
    const QString done = QStringLiteral("Baixa efetuada com sucesso!");
    // When a payable plan comes back, the screen offers to open it (default Yes), and the plain
    // message and the bank entry are skipped. Otherwise it shows the message and then opens the
    // bank entry, if any.
    if (outcome.plan) {
        if (messages().ask(MessageIcon::Information, QStringLiteral("Informação"),
                           done + QStringLiteral(" Deseja cadastrar agora o parcelamento da conta?"),
                           DefaultButton::Yes) &&
            m_ctx.openPayablePlan)
            m_ctx.openPayablePlan(*outcome.plan, this);
        return;
    }
    messages().show(MessageIcon::Information, QStringLiteral("Informação"), done);
    if (outcome.bankEntry && m_ctx.openBankEntry)
        m_ctx.openBankEntry(*outcome.bankEntry, this);
}

// Reading the order again restores the closing fields to the stored values, dropping what was
// typed.
void TFBxPedCompras::cancelClosing()
{
    m_closing = false;
    if (m_order)
        showOrder(m_order->code);
    else
        updateControls();
}

void TFBxPedCompras::move(int step)
{
    const int rows = m_orderModel->rowCount();
    if (rows == 0)
        return;
    const QModelIndexList selected = m_orderGrid->selectionModel()->selectedRows();
    int row = selected.isEmpty() ? 0 : selected.first().row();
    // -2 goes to the first row and 2 to the last, while ±1 is clamped. For example, with 5 rows
    // and row 4 selected, step 1 gives qBound(0, 5, 4) = 4. With no selection, counting starts
    // from row 0, so ">" lands on row 1.
    row = step == -2 ? 0 : step == 2 ? rows - 1 : qBound(0, row + step, rows - 1);
    orderClicked(row);
}

void TFBxPedCompras::changeEvent(QEvent* event)
{
    // The base class handles the event first. When the window becomes active again while browsing,
    // the order is read again.
    ScreenShell::changeEvent(event);
    // Back from another window: the order may have changed meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_order && !m_closing && !m_enteringDelivery)
        run([this] { showOrder(m_order->code); });
}

void TFBxPedCompras::reject()
{
    // Leaving in the middle of an operation asks first, and No, the default, keeps the screen
    // open.
    if (m_closing || m_enteringDelivery) {
        if (!messages().ask(
                MessageIcon::Question, QStringLiteral("Atenção"),
                QStringLiteral("O fechamento do pedido ainda não foi finalizado.\r\nDeseja sair sem finalizar?"),
                DefaultButton::No))
            return;
        // Both flags are cleared before the dialog closes.
        m_closing = false;
        m_enteringDelivery = false;
    }
    QDialog::reject();
}

} // namespace purchasing
