/*
 * Runs the pre-sale screen. The operator starts a numbered pre-sale, sets its customer and payment
 * kind, and adds items that m_presales writes to the server at once. The screen is always in one
 * mode, Browsing, Adding or Changing, and newPreSale, change, setBrowsing and clearScreen each set
 * the mode together with the buttons and fields it allows. After each write, reloadRows re-queries
 * the shared PREVENDA dataset for m_number and refreshes the totals. Typing in a customer field
 * fills m_found, the arrow keys walk those matches and leaving the field takes the current one.
 */
#include "returns/ui/tfcadprevenda.h"

#include "core/ptbr.h"
#include "data/column_table.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "forms/grid_columns.h"
#include "forms/screen_catalog.h"
#include "forms/search_outputs.h"
#include "forms/search_screens.h"
#include "platform/access_rights.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "pos/customer_lookup.h"
#include "pos/entry_pair.h"
#include "pos/presale_discount.h"
#include "pos/sale_product.h"
#include "pos/scale_label.h"
#include "pos/ui/tflocprodbalvenda.h"
#include "pos/ui/tfseltabpreco.h"
#include "reports/layouts/presale_report.h"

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
#include <QTableView>
#include <QTableWidget>

namespace returns {

namespace {

using core::Money;
using platform::MessageIcon;

// The rights module checked by requireRight, and the screen's object name.
const QString ScreenName = QStringLiteral("FCadPreVenda");

// Callers throw these errors rather than showing them.
platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}
platform::OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// Database column names paired with their headers, in grid order. The list feeds both the model
// and the column widths.
QList<data::GridColumn> gridColumns()
{
    const char* list[][2] = {
        {"CODBARRAS", "Cód. Barras"},
        {"NMPROD", "Produto"},
        {"QTD", "Qtde."},
        {"UNIDMED", "UN"},
        {"VLPROD", "Valor Unit."},
        {"SUBTOTAL", "Sub Total"},
        {"PCTDESC", "Desc. (%)"},
        {"VLTOTDESC", "Desconto"},
        {"VLTOTALCOBRADO", "Total"},
        {"TPPGTO", "Forma de Pgto."},
        {"SITUACAO", "Situação"},
        {"CODCLI", "Cód. Cliente"},
        {"NMCLI", "Cliente"},
        {"CODGRUPO", "Cód. Grupo"},
        {"NMGRUPO", "Grupo"},
        {"CODFABR", "Cód. Fabr."},
        {"NMFABR", "Fabricante"},
        {"DTCAD", "Data"},
        {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},
        {"NRDAVENDA", "Nº da Venda"},
    };
    QList<data::GridColumn> columns;
    data::appendColumns(columns, list);
    return columns;
}

// Read-only boxes hold the totals: they leave the tab order and align right like figures.
QLineEdit* textBox(const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    return e;
}

QLabel* namedLabel(const char* name)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Money in Brazilian format, with thousands grouped.
QString grouped(Money m) { return core::ptbr::money(m); }

} // namespace

// m_presales is built from m_ctx's members after the move, so m_ctx must stay declared before
// m_presales.
TFCadPreVenda::TFCadPreVenda(PreSaleScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_ctx(std::move(context)),
      m_presales(m_ctx.server, m_ctx.services.session, m_ctx.services.rights, m_ctx.clock)
{
    setObjectName(ScreenName);
    setTitle(QStringLiteral("PRÉ-VENDA"));

    m_new = button(QStringLiteral("Nova Pré-Venda"), "btNovo", &TFCadPreVenda::newPreSale);
    m_save = button(QStringLiteral("Salvar (F7)"), "btSalvar", &TFCadPreVenda::save);
    m_cancel = button(QStringLiteral("Cancelar Pré-Venda"), "btCancelar", &TFCadPreVenda::cancelPreSale);
    m_change = button(QStringLiteral("Alterar"), "btAlterar", &TFCadPreVenda::change);
    m_find = button(QStringLiteral("Localizar"), "btLocalizar", &TFCadPreVenda::find);
    m_discount = button(QStringLiteral("Desconto (F6)"), "btDesconto", &TFCadPreVenda::giveDiscount);
    m_delete = button(QStringLiteral("Excluir"), "btExcluir", &TFCadPreVenda::removePreSale);
    m_print = button(QStringLiteral("Imprimir (F10)"), "btImprimir", &TFCadPreVenda::print);

    auto* top = new QHBoxLayout;
    // The customer.
    auto* customerBox = new QGroupBox(QStringLiteral("CLIENTE"));
    auto* customerGrid = new QGridLayout(customerBox);
    m_customerCode = textBox("edCODCLI");
    m_customerCode->setMaximumWidth(90);
    m_customerName = textBox("edNMCLI");
    m_customerBarcode = textBox("edCODBARCLI");
    m_findCustomer = makeButton(QStringLiteral("..."), "btLocCliente");
    m_findCustomer->setToolTip(QStringLiteral("Localizar Cliente"));
    m_findCustomer->setFixedWidth(40);
    // Each handler below goes through run, in the same way as the toolbar buttons.
    connect(m_findCustomer, &QPushButton::clicked, this, [this] { run([this] { findCustomer(); }); });
    const auto caption = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    customerGrid->addWidget(caption(QStringLiteral("Código"), m_customerCode), 0, 0);
    customerGrid->addWidget(caption(QStringLiteral("Nome do Cliente"), m_customerName), 0, 1);
    customerGrid->addWidget(caption(QStringLiteral("Cód. Barras"), m_customerBarcode), 0, 2);
    customerGrid->addWidget(m_customerCode, 1, 0);
    customerGrid->addWidget(m_customerName, 1, 1);
    customerGrid->addWidget(m_customerBarcode, 1, 2);
    customerGrid->addWidget(m_findCustomer, 1, 3);
    customerGrid->setColumnStretch(1, 1);
    // The match list for a name or barcode search. It takes no focus, so the arrow keys stay in
    // the customer field, where eventFilter walks the matches.
    m_customers = new QTableWidget(0, 3);
    m_customers->setObjectName(QStringLiteral("grdClientes"));
    m_customers->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Nome do Cliente"), QStringLiteral("Cód. Barras")});
    m_customers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_customers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_customers->setFocusPolicy(Qt::NoFocus);
    m_customers->verticalHeader()->setVisible(false);
    m_customers->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_customers->setMaximumHeight(110);
    m_customers->setVisible(false);
    customerGrid->addWidget(m_customers, 2, 0, 1, 4);
    top->addWidget(customerBox, 3);
    // textEdited fires only on typing, not on setText, so showing a customer does not start a new
    // search. editingFinished takes the current match.
    for (QLineEdit* field : {m_customerCode, m_customerName, m_customerBarcode}) {
        connect(field, &QLineEdit::textEdited, this,
                [this, field](const QString& t) { run([&] { customerEdited(field, t); }); });
        connect(field, &QLineEdit::editingFinished, this, [this, field] { run([&] { customerLeft(field); }); });
        field->installEventFilter(this);
    }

    // The payment kind and the pre-sale's number.
    auto* right = new QVBoxLayout;
    auto* paymentBox = new QGroupBox(QStringLiteral("FORMA DE PAGAMENTO"));
    auto* paymentLayout = new QVBoxLayout(paymentBox);
    m_kinds = new QComboBox;
    m_kinds->setObjectName(QStringLiteral("cbFPgto"));
    m_kinds->addItems(preSalePaymentKinds());
    // No payment kind until a pre-sale starts; paymentKind returns empty text while no kind is
    // chosen.
    m_kinds->setCurrentIndex(-1);
    paymentLayout->addWidget(m_kinds);
    right->addWidget(paymentBox);
    auto* numberBox = new QGroupBox(QStringLiteral("Nº DA PRÉ-VENDA/ORÇAMENTO"));
    auto* numberLayout = new QVBoxLayout(numberBox);
    m_numberLabel = namedLabel("lblNrPreVenda");
    QFont big = m_numberLabel->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_numberLabel->setFont(big);
    m_numberLabel->setAlignment(Qt::AlignCenter);
    m_numberLabel->setStyleSheet(QStringLiteral("color: navy;"));
    numberLayout->addWidget(m_numberLabel);
    right->addWidget(numberBox);
    top->addLayout(right, 2);
    body()->addLayout(top);

    // The item being entered.
    auto* productBox = new QGroupBox(QStringLiteral("PRODUTO"));
    auto* productGrid = new QGridLayout(productBox);
    auto* help =
        new QLabel(QStringLiteral("Para quantidades diferentes de 1, informe no campo abaixo de acordo com a "
                                  "estrutura:\nQTD*CÓDIGO => Ex.: 10*123456\nPara quantidades iguais a 1, informe "
                                  "apenas o código."));
    help->setObjectName(QStringLiteral("lblEstrutura"));
    help->setStyleSheet(QStringLiteral("color: maroon;"));
    productGrid->addWidget(help, 0, 0, 1, 6);
    m_searchBy = new QComboBox;
    m_searchBy->setObjectName(QStringLiteral("cbProcura"));
    // Index 1 makes enterItem look up by registry code; any other index looks up by barcode.
    m_searchBy->addItems({QStringLiteral("0-Por Código de Barras"), QStringLiteral("1-Por Código de Cadastro")});
    m_entry = textBox("edLocProd");
    m_quantity = textBox("edQtd");
    m_quantity->setMaximumWidth(110);
    m_findProduct = makeButton(QStringLiteral("..."), "btLocProd");
    m_findProduct->setToolTip(QStringLiteral("Localizar Produto"));
    m_findProduct->setFixedWidth(40);
    m_confirmItem = makeButton(QStringLiteral("Confirmar Inclusão de Item"), "btConfirmaItem");
    m_dropItem = makeButton(QStringLiteral("Cancelar Inclusão de Item"), "btCancelaItem");
    for (QPushButton* b : {m_confirmItem, m_dropItem})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    productGrid->addWidget(caption(QStringLiteral("Localização rápida de item"), m_entry), 1, 0, 1, 2);
    productGrid->addWidget(caption(QStringLiteral("Qtde."), m_quantity), 1, 2);
    productGrid->addWidget(m_searchBy, 2, 0);
    productGrid->addWidget(m_entry, 2, 1);
    productGrid->addWidget(m_quantity, 2, 2);
    productGrid->addWidget(m_findProduct, 2, 3);
    productGrid->addWidget(m_confirmItem, 2, 4);
    productGrid->addWidget(m_dropItem, 2, 5);
    productGrid->setColumnStretch(1, 1);
    m_product = namedLabel("lblProduto");
    m_product->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    productGrid->addWidget(m_product, 3, 0, 1, 6);
    body()->addWidget(productBox);
    // Only parses the text and throws nothing, so it runs without run.
    connect(m_quantity, &QLineEdit::textEdited, this, [this](const QString& t) { quantityEdited(t); });
    connect(m_quantity, &QLineEdit::editingFinished, this, [this] { run([this] { quantityLeft(); }); });
    connect(m_findProduct, &QPushButton::clicked, this, [this] { run([this] { findProduct(); }); });
    connect(m_confirmItem, &QPushButton::clicked, this, [this] { run([this] { confirmItem(); }); });
    connect(m_dropItem, &QPushButton::clicked, this, [this] { run([this] { dropItem(); }); });

    // The items and the totals.
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("grdItens"));
    // The model shows the dataset handed in the context; reloadRows changes its query and reopens
    // it under the model.
    m_model = new data::DatasetModel(*m_ctx.rows, gridColumns(), this);
    m_grid->setModel(m_model);
    forms::setUpRowGrid(m_grid);
    forms::fitGridColumns(m_grid, gridColumns(), m_ctx.server.metadata(QStringLiteral("PREVENDA")));
    // reloadRows enables this action only when there is more than one row, so the menu never
    // removes the last item.
    auto* removeAction = new QAction(QStringLiteral("Excluir selecionado"), m_grid);
    removeAction->setObjectName(QStringLiteral("mnuExcluirSelecionado"));
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(removeAction);
    connect(removeAction, &QAction::triggered, this, [this] { run([this] { removeSelected(); }); });
    body()->addWidget(m_grid, 1);
    auto* footer = new QHBoxLayout;
    m_itemCount = namedLabel("lblItens");
    m_sumSubtotal = namedLabel("lblSomaSubTotal");
    m_sumDiscount = namedLabel("lblSomaDesconto");
    m_sumCharged = namedLabel("lblSomaTotal");
    footer->addWidget(m_itemCount);
    footer->addStretch();
    for (auto [caption, label] :
         {std::pair{QStringLiteral("Sub Total:"), m_sumSubtotal}, std::pair{QStringLiteral("Desconto:"), m_sumDiscount},
          std::pair{QStringLiteral("Total:"), m_sumCharged}}) {
        footer->addWidget(new QLabel(caption));
        footer->addWidget(label);
        footer->addSpacing(12);
    }
    body()->addLayout(footer);

    auto* totals = new QGridLayout;
    m_subtotal = textBox("ceSubTotal", true);
    m_percent = textBox("cePctDesc", true);
    m_discountValue = textBox("ceVlDesc", true);
    m_total = textBox("ceTotal", true);
    QFont strong = m_total->font();
    strong.setPointSize(strong.pointSize() + 3);
    strong.setBold(true);
    m_total->setFont(strong);
    totals->addWidget(caption(QStringLiteral("Sub Total"), m_subtotal), 0, 0);
    totals->addWidget(caption(QStringLiteral("Desconto"), m_percent), 0, 1, 1, 2);
    totals->addWidget(caption(QStringLiteral("Total a Pagar"), m_total), 0, 3);
    totals->addWidget(m_subtotal, 1, 0);
    totals->addWidget(m_percent, 1, 1);
    totals->addWidget(m_discountValue, 1, 2);
    totals->addWidget(m_total, 1, 3);
    body()->addLayout(totals);

    auto* status = new QHBoxLayout;
    m_modeText = namedLabel("stbModo");
    m_tableText = namedLabel("stbTabela");
    m_tableText->setText(pos::priceTableName(pos::PriceTable::I));
    status->addWidget(new QLabel(QStringLiteral("Modo:")));
    status->addWidget(m_modeText);
    status->addSpacing(24);
    status->addWidget(new QLabel(QStringLiteral("Tabela de Preço:")));
    status->addWidget(m_tableText);
    status->addStretch();
    body()->addLayout(status);

    // The customer fields already had the filter installed in the loop above, so they are left out
    // here.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != m_customerCode && w != m_customerName && w != m_customerBarcode)
            w->installEventFilter(this);
    // Leaves the screen in Browsing mode with the rows for number 0 loaded.
    clearScreen();
    resize(1000, 720);
}

TFCadPreVenda::~TFCadPreVenda()
{
    // A field losing focus while the screen goes must not run its edit.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->disconnect(this);
}

QPushButton* TFCadPreVenda::button(const QString& text, const char* name, void (TFCadPreVenda::*action)())
{
    // The member action runs through addButton's callback.
    return addButton(text, name, [this, action] { (this->*action)(); });
}

// F3 reads a scale label. F6, F7 and F10 click their buttons only when those are enabled, but the
// key is swallowed either way.
bool TFCadPreVenda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const auto press = [this](QPushButton* b) {
            if (b->isEnabled())
                b->click();
            return true;
        };
        // The item is taken and the field is ready for the next one: Enter
        // does not move on from it.
        if (watched == m_entry && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            run([this] { entryLeft(); });
            return true;
        }
        switch (k) {
        case Qt::Key_F3:
            run([this] { scaleLabel(); });
            return true;
        case Qt::Key_F6:
            return press(m_discount);
        case Qt::Key_F7:
            return press(m_save);
        case Qt::Key_F10:
            return press(m_print);
        default:
            break;
        }
        if ((watched == m_customerName || watched == m_customerBarcode || watched == m_customerCode) &&
            !m_found.isEmpty() && (k == Qt::Key_Down || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Left)) {
            // Down and Right move forward through the matches, Up and Left move back. This applies
            // only while some match was found.
            walkCustomers(k == Qt::Key_Down || k == Qt::Key_Right ? 1 : -1);
            return true;
        }
    }
    return ScreenShell::eventFilter(watched, event);
}

// Runs while the cancel button is enabled, that is in Adding or Changing mode. It asks first, with
// No as the default, and closes only when run returns true for the cancellation.
void TFCadPreVenda::reject()
{
    if (m_cancel->isEnabled()) {
        if (!messages().ask(MessageIcon::Question, QStringLiteral("Atenção"),
                            QStringLiteral("Pré-venda não finalizada!\rDeseja cancelar e sair?\rSe você sair agora, a "
                                           "pré-venda será cancelada!"),
                            platform::DefaultButton::No))
            return;
        if (!run([this] { cancelPreSale(); }))
            return;
    }
    QDialog::reject();
}

// --- The pre-sale -----------------------------------------------------------

void TFCadPreVenda::newPreSale()
{
    // The number is taken before clearScreen because clearScreen zeroes m_number. If newNumber
    // throws, the screen is left as it was.
    const qint32 number = m_presales.newNumber();
    clearScreen();
    m_number = number;
    m_numberLabel->setText(QString::number(number));
    reloadRows();
    setEntryEnabled(true);
    m_kinds->setCurrentIndex(0);
    m_kinds->setFocus();
    setMode(Mode::Adding);
    for (QPushButton* b : {m_new, m_discount, m_change, m_print, m_delete, m_find})
        b->setEnabled(false);
    m_save->setEnabled(true);
    m_cancel->setEnabled(true);
    // Cancelling the table choice keeps the table label shown before, because clearScreen does not
    // reset it.
    std::optional<pos::PriceTable> table;
    if (m_ctx.choosePriceTable) {
        table = m_ctx.choosePriceTable(this);
    } else {
        pos::TFSelTabPreco dialog(messages(), this);
        if (dialog.exec() == QDialog::Accepted)
            table = dialog.chosen();
    }
    if (table)
        m_tableText->setText(pos::priceTableName(*table));
}

// Items were already written as they were confirmed. In Adding mode nothing more is written; in
// Changing mode setTerms writes the customer and payment kind shown.
void TFCadPreVenda::save()
{
    if (m_ctx.rows->isEmpty())
        throw error(QStringLiteral("Nenhum item cadastrado!"));
    if (m_mode == Mode::Changing) {
        m_presales.setTerms(m_number, customer(), paymentKind());
        reloadRows();
    }
    const QString kind = paymentKind();
    setBrowsing();
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Cadastro efetuado com sucesso!\r\rPré-Venda: ") + QString::number(m_number) +
                        QStringLiteral("\r") + QStringLiteral("Forma de Pgto.: ") + kind);
}

void TFCadPreVenda::cancelPreSale()
{
    // The pending item is always dropped, in Browsing mode too.
    dropItem();
    if (m_mode == Mode::Adding) {
        // Its number stays used: the next pre-sale gets the following one.
        m_presales.remove(m_number, platform::RightKind::Insert);
        clearScreen();
        return;
    }
    if (m_mode == Mode::Changing) {
        // Back to what the pre-sale's rows hold; items added or removed stay.
        reloadRows();
        if (!m_ctx.rows->isEmpty()) {
            m_ctx.rows->first();
            const QVariant code = m_ctx.rows->value(QStringLiteral("CODCLI"));
            // A null or 0 code shows an empty field; customer() reads an empty field back as 0.
            m_customerCode->setText(code.isNull() || code.toInt() == 0 ? QString() : code.toString());
            m_customerName->setText(m_ctx.rows->value(QStringLiteral("NMCLI")).toString());
            m_customerBarcode->setText(m_ctx.rows->value(QStringLiteral("CODBARCLI")).toString());
            const int kind =
                int(preSalePaymentKinds().indexOf(m_ctx.rows->value(QStringLiteral("TPPGTO")).toString().trimmed()));
            // A stored kind that is not in the list leaves the combo as it is.
            if (kind >= 0)
                m_kinds->setCurrentIndex(kind);
        }
        setBrowsing();
    }
}

void TFCadPreVenda::change()
{
    // Needs the Change right, and a pre-sale whose first row is FECHADA is refused.
    platform::requireRight(m_ctx.services.rights, platform::RightKind::Change, ScreenName);
    if (isClosed())
        throw warning(QStringLiteral("Não é permitida a alteração de pré-vendas fechadas!"));
    setEntryEnabled(true);
    // The terms are unlocked again here; confirmItem locked them after the first item.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_customerCode, m_customerName, m_customerBarcode, m_findCustomer, m_kinds})
        w->setEnabled(true);
    setMode(Mode::Changing);
    for (QPushButton* b : {m_new, m_discount, m_change, m_print, m_delete, m_find})
        b->setEnabled(false);
    m_save->setEnabled(true);
    m_cancel->setEnabled(true);
    m_entry->setFocus();
}

void TFCadPreVenda::find()
{
    // The search hands its choice back through showPreSale because of the CadPreVenda tag.
    forms::ScreenRequest request{QStringLiteral("TFLocPreVenda"), this};
    request.callerTag = QStringLiteral("CadPreVenda");
    m_ctx.screens.open(request);
}

void TFCadPreVenda::showPreSale(qint32 number)
{
    clearScreen();
    m_number = number;
    reloadRows();
    // No rows under the number: the screen is cleared again and the error thrown.
    if (m_ctx.rows->isEmpty()) {
        clearScreen();
        throw error(QStringLiteral("Nenhum registro selecionado!"));
    }
    m_numberLabel->setText(QString::number(number));
    m_ctx.rows->first();
    const QVariant code = m_ctx.rows->value(QStringLiteral("CODCLI"));
    m_customerCode->setText(code.isNull() || code.toInt() == 0 ? QString() : code.toString());
    m_customerBarcode->setText(m_ctx.rows->value(QStringLiteral("CODBARCLI")).toString());
    m_customerName->setText(m_ctx.rows->value(QStringLiteral("NMCLI")).toString());
    // An unknown kind gives index -1, which leaves no kind selected.
    m_kinds->setCurrentIndex(
        int(preSalePaymentKinds().indexOf(m_ctx.rows->value(QStringLiteral("TPPGTO")).toString().trimmed())));
    setBrowsing();
}

void TFCadPreVenda::giveDiscount()
{
    // Refuses with no pre-sale, no rows, or a closed pre-sale before the discount screen opens.
    platform::requireRight(m_ctx.services.rights, platform::RightKind::Insert, ScreenName);
    if (m_number == 0 || m_ctx.rows->isEmpty())
        throw error(QStringLiteral("Nenhum registro selecionado!"));
    if (isClosed())
        throw warning(QStringLiteral("Não é permitida a alteração de pré-vendas fechadas!"));
    forms::ScreenRequest request{QStringLiteral("TFDesconto"), this};
    request.callerTag = QStringLiteral("CadPreVenda");
    request.title = QStringLiteral("DESCONTO");
    m_ctx.screens.open(request);
}

std::unique_ptr<pos::DiscountMode> TFCadPreVenda::discountMode()
{
    // No discount mode while no pre-sale is shown. The result callback reloads the rows, so the
    // totals show the discount.
    if (m_number == 0)
        return nullptr;
    return std::make_unique<pos::PreSaleDiscountMode>(
        m_ctx.server, [this] { return m_number; }, [this](const pos::PreSaleDiscountResult&) { reloadRows(); });
}

void TFCadPreVenda::removePreSale()
{
    platform::requireRight(m_ctx.services.rights, platform::RightKind::Delete, ScreenName);
    if (m_number == 0)
        throw error(QStringLiteral("Nenhum registro selecionado!"));
    // Needs the Delete right and the operator's confirmation, with No as the default.
    if (!messages().ask(MessageIcon::Question, QStringLiteral("Atenção"), QStringLiteral("Confirma exclusão?"),
                        platform::DefaultButton::No))
        return;
    m_presales.remove(m_number, platform::RightKind::Delete);
    clearScreen();
}

void TFCadPreVenda::print()
{
    if (m_number == 0 || m_ctx.rows->isEmpty())
        throw error(QStringLiteral("Nenhum registro selecionado!"));
    // The report runs over the rows as loaded; showReport comes from the context and may be empty.
    reports::showReportOver(reports::layouts::preSaleReport(), *m_ctx.rows, m_ctx.showReport, this);
}

void TFCadPreVenda::scaleLabel()
{
    // Needs a pre-sale being entered and a customer code already typed.
    if (m_mode == Mode::Browsing)
        throw warning(QStringLiteral("Inicie uma pre-venda antes de informar um código de balança!"));
    if (m_customerCode->text().trimmed().isEmpty())
        throw warning(QStringLiteral("Informe o cliente antes de inserir o código da balança!"));
    std::optional<QString> entry;
    if (m_ctx.readScaleLabel) {
        entry = m_ctx.readScaleLabel(this);
    } else {
        const pos::PriceTable table = pos::priceTableFromName(m_tableText->text()).value_or(pos::PriceTable::I);
        pos::TFLocProdBalVenda dialog(
            messages(), m_ctx.screens, m_ctx.root,
            [this, table](const pos::ScaleLayout& layout, const QString& label) {
                return pos::scaleLabelEntry(m_ctx.server, table, layout, label);
            },
            this);
        if (dialog.exec() == QDialog::Accepted)
            entry = dialog.entry();
    }
    if (entry) {
        // A label names a barcode whatever the search chosen.
        m_searchBy->setCurrentIndex(0);
        m_entry->setText(*entry);
        enterItem(*entry);
    }
}

// --- The customer -----------------------------------------------------------

void TFCadPreVenda::customerEdited(QLineEdit* field, const QString& text)
{
    // Empty text clears the matches. The code field looks up one exact customer, the barcode field
    // a list, and the name field a list matching the name anywhere.
    pos::CustomerLookup lookup(m_ctx.server);
    m_found.clear();
    if (!text.trimmed().isEmpty()) {
        if (field == m_customerCode) {
            if (const auto c = lookup.byCode(text))
                m_found.append(*c);
        } else if (field == m_customerBarcode) {
            m_found = lookup.byBarcode(text.trimmed());
        } else {
            m_found = lookup.byName(text.trimmed(), pos::CustomerLookup::NameMatch::Contains);
        }
    }
    // The first match is current when there is any, and -1 when there is none.
    m_foundRow = m_found.isEmpty() ? -1 : 0;
    // The code field never shows the list, even when a match is found.
    const bool listed = field != m_customerCode && !m_found.isEmpty();
    m_customers->setRowCount(listed ? int(m_found.size()) : 0);
    if (listed) {
        for (int r = 0; r < m_found.size(); ++r) {
            m_customers->setItem(r, 0, new QTableWidgetItem(QString::number(m_found[r].code)));
            m_customers->setItem(r, 1, new QTableWidgetItem(m_found[r].name));
            m_customers->setItem(r, 2, new QTableWidgetItem(m_found[r].barcode));
        }
        m_customers->selectRow(0);
    }
    m_customers->setVisible(listed);
}

void TFCadPreVenda::walkCustomers(int step)
{
    // Clamped at both ends; with 3 matches, current row 2 plus 1 gives qBound(0, 3, 2) = 2.
    // eventFilter calls this only when some match exists.
    m_foundRow = qBound(0, m_foundRow + step, int(m_found.size()) - 1);
    showCustomer(m_found[m_foundRow]);
    if (m_customers->isVisible())
        m_customers->selectRow(m_foundRow);
}

void TFCadPreVenda::customerLeft(QLineEdit* field)
{
    // A disabled or blank field takes nothing.
    if (!field->isEnabled() || field->text().trimmed().isEmpty())
        return;
    m_customers->setVisible(false);
    // No current match. Typed text with no match clears the customer and throws; otherwise the
    // customer shown before stays.
    if (m_foundRow < 0 || m_foundRow >= m_found.size()) {
        // Typed and not found (a customer chosen before keeps the fields).
        if (m_found.isEmpty() && (field->isModified())) {
            clearCustomer();
            field->setModified(false);
            throw error(QStringLiteral("Cliente não localizado!"));
        }
        return;
    }
    // The current match, whether first or walked to, fills all three fields.
    showCustomer(m_found[m_foundRow]);
    field->setModified(false);
}

void TFCadPreVenda::findCustomer()
{
    if (!m_ctx.services.searches)
        return;
    const std::optional<QVariant> key = m_ctx.services.searches->open(
        {QStringLiteral("CLIENTE"), QStringLiteral("CadPreVenda"), QStringLiteral("LOCALIZAR CLIENTE")}, this);
    if (!key)
        return;
    if (const auto c = pos::CustomerLookup(m_ctx.server).byCode(key->toString())) {
        // The chosen customer replaces the matches, so leaving a field afterwards keeps it.
        m_found = {*c};
        m_foundRow = 0;
        showCustomer(*c);
    }
}

void TFCadPreVenda::showCustomer(const pos::CustomerCredit& c)
{
    m_customerCode->setText(QString::number(c.code));
    m_customerName->setText(c.name);
    m_customerBarcode->setText(c.barcode);
    // Cleared flags keep customerLeft from treating the shown text as typed.
    for (QLineEdit* f : {m_customerCode, m_customerName, m_customerBarcode})
        f->setModified(false);
}

void TFCadPreVenda::clearCustomer()
{
    m_found.clear();
    m_foundRow = -1;
    m_customerCode->clear();
    m_customerName->clear();
    m_customerBarcode->clear();
    m_customers->setVisible(false);
}

PreSaleCustomer TFCadPreVenda::customer() const
{
    // An empty or non-numeric code gives 0.
    return {m_customerCode->text().trimmed().toInt(), m_customerName->text().trimmed(),
            m_customerBarcode->text().trimmed()};
}

QString TFCadPreVenda::paymentKind() const { return m_kinds->currentIndex() < 0 ? QString() : m_kinds->currentText(); }

// --- The items --------------------------------------------------------------

void TFCadPreVenda::entryLeft() { enterItem(m_entry->text()); }

void TFCadPreVenda::enterItem(const QString& entry)
{
    if (m_mode == Mode::Browsing)
        return;
    // enterItem does nothing in Browsing mode.
    const pos::LookupKey key = m_searchBy->currentIndex() == 1 ? pos::LookupKey::RegistryCode : pos::LookupKey::Barcode;
    const pos::PriceTable table = pos::priceTableFromName(m_tableText->text()).value_or(pos::PriceTable::I);
    try {
        // On an error the pending item is dropped and focus goes back to the entry before the
        // error is rethrown.
        m_pending = m_presales.itemFromEntry(entry, key, table);
    } catch (const platform::OperationError&) {
        dropItem();
        m_entry->setFocus();
        throw;
    }
    // No item and no error: the entry stays as typed.
    if (!m_pending)
        return;
    m_quantity->setText(core::ptbr::quantity(m_pending->quantity));
    m_product->setText(m_pending->product.barcode + QStringLiteral(" - ") + m_pending->product.name);
    m_confirmItem->setEnabled(true);
    m_dropItem->setEnabled(true);
    // Typed entries are confirmed at once with the quantity itemFromEntry read, so Enter adds the
    // item in one step.
    confirmItem();
}

void TFCadPreVenda::findProduct()
{
    if (!m_ctx.services.searches || m_mode == Mode::Browsing)
        return;
    const std::optional<QVariant> key = m_ctx.services.searches->open(
        {QStringLiteral("PRODUTO"), QStringLiteral("CadPreVenda"), QStringLiteral("LOCALIZAR PRODUTO")}, this);
    if (!key)
        return;
    const pos::PriceTable table = pos::priceTableFromName(m_tableText->text()).value_or(pos::PriceTable::I);
    // A searched item is not confirmed: the quantity is cleared and focused, and the confirm
    // button adds it.
    m_pending = m_presales.itemFromSearch(key->toInt(), table);
    if (!m_pending)
        throw error(QStringLiteral("Item não localizado!"));
    m_entry->setText(m_pending->product.barcode);
    m_product->setText(m_pending->product.barcode + QStringLiteral(" - ") + m_pending->product.name);
    m_quantity->clear();
    m_confirmItem->setEnabled(true);
    m_dropItem->setEnabled(true);
    m_quantity->setFocus();
}

void TFCadPreVenda::quantityEdited(const QString& text)
{
    if (!m_pending)
        return;
    // Unparsable text sets the quantity to zero until the field is left.
    const std::optional<core::Quantity> q = pos::parseSaleQuantity(text);
    m_pending->quantity = q.value_or(core::Quantity());
}

void TFCadPreVenda::quantityLeft()
{
    // An empty field passes. Unparsable text, or a quantity checkQuantity refuses, clears the
    // field and the pending quantity before the error.
    if (!m_pending || m_quantity->text().trimmed().isEmpty())
        return;
    if (!pos::parseSaleQuantity(m_quantity->text())) {
        m_quantity->clear();
        m_pending->quantity = {};
        throw pos::invalidQuantityError();
    }
    try {
        m_presales.checkQuantity(*m_pending);
    } catch (const platform::OperationError&) {
        m_quantity->clear();
        m_pending->quantity = {};
        throw;
    }
}

void TFCadPreVenda::confirmItem()
{
    // Only a payment kind for which preSaleNeedsCustomer is true needs a customer here.
    if (m_customerCode->text().trimmed().isEmpty() && preSaleNeedsCustomer(paymentKind())) {
        m_findCustomer->setFocus();
        throw warning(QStringLiteral("Cliente não informado!"));
    }
    // With nothing pending, an empty PreSaleItem is handed to confirm.
    const PreSaleItem item = m_pending.value_or(PreSaleItem{});
    m_presales.confirm(m_number, customer(), paymentKind(), item, m_mode == Mode::Changing);
    reloadRows();
    // After an item is written the terms are locked; change unlocks them and save writes them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_customerCode, m_customerName, m_customerBarcode, m_findCustomer, m_kinds})
        w->setEnabled(false);
    dropItem();
    m_entry->setFocus();
    m_save->setEnabled(true);
}

void TFCadPreVenda::dropItem()
{
    // Clears the pending item and its fields and disables the confirm and cancel-item buttons.
    m_pending.reset();
    m_entry->clear();
    m_quantity->clear();
    m_product->clear();
    m_confirmItem->setEnabled(false);
    m_dropItem->setEnabled(false);
}

void TFCadPreVenda::removeSelected()
{
    if (m_number == 0 || m_ctx.rows->isEmpty())
        throw error(QStringLiteral("Nenhum registro selecionado!"));
    const QModelIndex current = m_grid->currentIndex();
    // Without a current grid cell, the first row is removed; NRCAD names the row.
    m_ctx.rows->setCurrentRow(current.isValid() ? current.row() : 0);
    m_presales.removeItem(m_number, m_ctx.rows->value(QStringLiteral("NRCAD")).toLongLong());
    reloadRows();
}

// --- Showing ----------------------------------------------------------------

void TFCadPreVenda::reloadRows()
{
    // Bound to m_number, so number 0 loads the rows for 0 and shows empty totals without asking
    // m_presales.
    m_ctx.rows->setQuery(preSaleRowsStatement(), {m_number});
    m_ctx.rows->open();
    const int count = m_ctx.rows->recordCount();
    showTotals(m_number ? m_presales.totals(m_number) : PreSaleTotals{});
    m_itemCount->setText(QString::number(count) + QStringLiteral(" item(ns)"));
    for (QAction* a : m_grid->actions())
        a->setEnabled(count > 1);
}

void TFCadPreVenda::showTotals(const PreSaleTotals& t)
{
    m_subtotal->setText(grouped(t.subtotal));
    // The percentage uses the money format with thousands grouping, followed by " %".
    m_percent->setText(core::ptbr::money(t.percent, core::ptbr::Grouping::Thousands) + QStringLiteral(" %"));
    m_discountValue->setText(grouped(t.discount));
    m_total->setText(grouped(t.total));
    m_sumSubtotal->setText(grouped(t.subtotal));
    m_sumDiscount->setText(grouped(t.discount));
    m_sumCharged->setText(grouped(t.total));
}

void TFCadPreVenda::setMode(Mode mode)
{
    m_mode = mode;
    // The status bar is empty while browsing.
    m_modeText->setText(mode == Mode::Adding     ? QStringLiteral("Inclusão")
                        : mode == Mode::Changing ? QStringLiteral("Alteração")
                                                 : QString());
}

void TFCadPreVenda::setEntryEnabled(bool enabled)
{
    // Disabling also disables the confirm and cancel-item buttons; enabling leaves them to the
    // item steps.
    for (QWidget* w : std::initializer_list<QWidget*>{m_customerCode, m_customerName, m_customerBarcode, m_findCustomer,
                                                      m_kinds, m_searchBy, m_entry, m_quantity, m_findProduct})
        w->setEnabled(enabled);
    if (!enabled) {
        m_confirmItem->setEnabled(false);
        m_dropItem->setEnabled(false);
    }
}

// A pre-sale shown, nothing being entered.
void TFCadPreVenda::setBrowsing()
{
    // The pending item is dropped first, so no half-entered item survives into Browsing mode.
    dropItem();
    setEntryEnabled(false);
    setMode(Mode::Browsing);
    for (QPushButton* b : {m_new, m_discount, m_change, m_delete, m_print, m_find})
        b->setEnabled(true);
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
}

void TFCadPreVenda::clearScreen()
{
    // m_number is zeroed before reloadRows so the grid empties.
    m_number = 0;
    m_numberLabel->clear();
    clearCustomer();
    m_kinds->setCurrentIndex(-1);
    m_searchBy->setCurrentIndex(0);
    dropItem();
    setEntryEnabled(false);
    setMode(Mode::Browsing);
    reloadRows();
    // Only New and Find remain enabled.
    for (QPushButton* b : {m_save, m_cancel, m_change, m_discount, m_delete, m_print})
        b->setEnabled(false);
    m_new->setEnabled(true);
    m_find->setEnabled(true);
}

bool TFCadPreVenda::isClosed()
{
    // Only the first row's SITUACAO counts, and the dataset's current row is moved to the first.
    if (m_ctx.rows->isEmpty())
        return false;
    m_ctx.rows->first();
    return m_ctx.rows->value(QStringLiteral("SITUACAO")).toString().trimmed() == QLatin1String("FECHADA");
}

} // namespace returns
