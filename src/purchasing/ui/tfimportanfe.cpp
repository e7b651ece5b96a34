/*
 * Reads a supplier's NF-e XML file into an InvoiceReview through SupplierInvoiceImport, shows the
 * invoice's head and items, lets each item be matched to a product, marked new or given a unit
 * factor, and then receives the whole invoice. m_review is the shared state: grid row r shows
 * m_review->items[r], the editors below the grid show the current row, and updateControls enables
 * the buttons from it. A file must be chosen and reviewed before any item action or Receber can
 * work, and receiving consumes the review and clears the screen. Refusals are thrown as warning
 * OperationErrors from actions the buttons start through run.
 */
#include "purchasing/ui/tfimportanfe.h"

#include "core/cnpj.h"
#include "core/ptbr.h"
#include "data/data_module.h"
#include "forms/search_screens.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "purchasing/ui/order_screen_widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace purchasing {

namespace {

using core::Money;
using core::Quantity;
using platform::DefaultButton;
using platform::MessageIcon;

// Grid column order; it must match the header labels set in the constructor and the cells array in
// showItem, and ColumnCount sizes both the table and that array.
enum Column {
    ItemNumber,
    SupplierCode,
    Barcode,
    InvoiceName,
    InvoiceUnit,
    InvoiceQuantity,
    InvoiceUnitCost,
    InvoiceValue,
    Situation,
    Product,
    Factor,
    StockQuantity,
    UnitCost,
    SalePrice,
    ColumnCount
};

// Read-only value label whose text can be selected with the mouse, named so it can be found by
// object name.
QLabel* label(const char* name)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Formats a quantity's units in pt-BR with the given decimal places; factors and quantities use 3,
// invoice unit costs 4.
QString decimal(Quantity q, int places) { return core::ptbr::formatDecimal(q.units(), places); }

// Builds the warning, titled "Atenção", that the file and item actions throw to stop with a
// message.
platform::OperationError refusal(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

} // namespace

// m_ctx is declared before m_import, so the context is moved into m_ctx before m_import reads its
// connection, session, rights, cash register and clock from it.
TFImportaNFe::TFImportaNFe(OrderScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_ctx(std::move(context)),
      m_import(m_ctx.server.connection(), m_ctx.services.session, m_ctx.services.rights, m_ctx.cashRegister,
               m_ctx.clock)
{
    setObjectName(QStringLiteral("FImportaNFe"));
    setTitle(QStringLiteral("IMPORTAR NF-e DE COMPRA"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Arquivo da NF-e (XML)")));
    m_file = orderTextBox("edArquivo", true);
    fileRow->addWidget(m_file, 1);
    QPushButton* choose = makeButton(QStringLiteral("Escolher arquivo..."), "btEscolherArquivo");
    connect(choose, &QPushButton::clicked, this, [this] { run([this] { chooseFile(); }); });
    fileRow->addWidget(choose);
    body()->addLayout(fileRow);

    auto* invoicePanel = new QGroupBox(QStringLiteral("DADOS DA NOTA"));
    auto* inv = new QGridLayout(invoicePanel);
    m_invoice = label("lblNota");
    m_supplier = label("lblFornecedor");
    m_totals = label("lblTotais");
    m_instalments = label("lblDuplicatas");
    m_instalments->setWordWrap(true);
    // Caption and label pairs, laid out one per grid row, caption in column 0 and value in column
    // 1.
    const std::pair<const char*, QLabel*> invoiceFields[] = {
        {"Nota:", m_invoice}, {"Fornecedor:", m_supplier}, {"Totais:", m_totals}, {"Duplicatas:", m_instalments}};
    int row = 0;
    for (const auto& [caption, value] : invoiceFields) {
        inv->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        inv->addWidget(value, row++, 1);
    }
    inv->setColumnStretch(1, 1);
    body()->addWidget(invoicePanel);

    m_grid = new QTableWidget(0, ColumnCount);
    m_grid->setObjectName(QStringLiteral("grdItens"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Item"), QStringLiteral("Cód. Forn."), QStringLiteral("Cód. Barras"),
         QStringLiteral("Descrição na Nota"), QStringLiteral("Un."), QStringLiteral("Qtd."),
         QStringLiteral("Vl. Unit."), QStringLiteral("Vl. Total"), QStringLiteral("Situação"),
         QStringLiteral("Produto"), QStringLiteral("Fator"), QStringLiteral("Qtd. Estoque"),
         QStringLiteral("Custo Un."), QStringLiteral("Preço Venda")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(InvoiceName, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(Product, QHeaderView::Stretch);
    // Keeps room for about seven rows, so the grid does not collapse beside the panels around it.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 7);
    // Every change of current row reloads the item editors from the newly selected item.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] { itemSelected(); });
    body()->addWidget(m_grid, 1);

    auto* itemPanel = new QGroupBox(QStringLiteral("ITEM SELECIONADO"));
    auto* it = new QGridLayout(itemPanel);
    m_factor = orderTextBox("edFator");
    m_factor->setToolTip(QStringLiteral("Quantas unidades da loja vêm em cada unidade da nota (12 numa caixa com 12)"));
    m_newName = orderTextBox("edNomeProduto");
    m_newName->setMaxLength(70);
    m_newUnit = orderTextBox("edUnidade");
    m_newUnit->setMaxLength(4);
    m_salePrice = orderTextBox("edPrecoVenda");
    for (QLineEdit* e : {m_factor, m_salePrice})
        e->setAlignment(Qt::AlignRight);
    const std::pair<const char*, QLineEdit*> itemFields[] = {{"Un. da loja por Un. da nota", m_factor},
                                                             {"Nome do produto novo", m_newName},
                                                             {"Unidade", m_newUnit},
                                                             {"Preço de Venda (R$)", m_salePrice}};
    int column = 0;
    // Captions go in row 0 and editors in row 1, one column each; column ends as the number of
    // editors, which the button row below spans.
    for (const auto& [caption, e] : itemFields) {
        it->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column);
        it->addWidget(e, 1, column++);
    }
    it->setColumnStretch(1, 1);
    auto* itemButtons = new QHBoxLayout;
    m_match = makeButton(QStringLiteral("Associar produto..."), "btAssociar");
    m_new = makeButton(QStringLiteral("Cadastrar como novo"), "btNovo");
    m_apply = makeButton(QStringLiteral("Aplicar"), "btAplicar");
    const std::pair<QPushButton*, void (TFImportaNFe::*)()> itemActions[] = {
        {m_match, &TFImportaNFe::matchProduct}, {m_new, &TFImportaNFe::markNew}, {m_apply, &TFImportaNFe::applyItem}};
    for (const auto& [b, action] : itemActions) {
        // The member pointer is copied into a plain local so the lambda captures it by value; each
        // button then calls its own action through run.
        const auto a = action;
        connect(b, &QPushButton::clicked, this, [this, a] { run([this, a] { (this->*a)(); }); });
        itemButtons->addWidget(b);
    }
    itemButtons->addStretch();
    it->addLayout(itemButtons, 2, 0, 1, column);
    body()->addWidget(itemPanel);

    auto* receiptRow = new QHBoxLayout;
    receiptRow->addWidget(new QLabel(QStringLiteral("Data da Entrega")));
    m_delivery = new QDateEdit;
    m_delivery->setObjectName(QStringLiteral("dtEntrega"));
    m_delivery->setCalendarPopup(true);
    m_delivery->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The context clock is optional; without one the delivery date starts at the system's current
    // date.
    m_delivery->setDate(m_ctx.clock ? m_ctx.clock().date() : QDate::currentDate());
    receiptRow->addWidget(m_delivery);
    receiptRow->addSpacing(16);
    receiptRow->addWidget(new QLabel(QStringLiteral("Forma de Pgto")));
    m_payment = new QComboBox;
    m_payment->setObjectName(QStringLiteral("cbFormaPgto"));
    m_payment->addItems(paymentForms());
    // No payment form is selected until chooseFile sees an invoice with instalments.
    m_payment->setCurrentIndex(-1);
    receiptRow->addWidget(m_payment);
    receiptRow->addStretch();
    body()->addLayout(receiptRow);

    // Enabled only while a review is loaded; see updateControls.
    m_receive = addButton(QStringLiteral("Receber"), "btReceber", [this] { receive(); });
    buttonRow()->addStretch();
    addButton(QStringLiteral("Fechar"), "btFechar", [this] { reject(); });

    updateControls();
    setMinimumWidth(1000);
    fitToScreen();
}

void TFImportaNFe::chooseFile()
{
    // Without a file chooser in the context, or when the choice comes back as an empty path,
    // nothing on screen changes.
    if (!m_ctx.chooseInvoiceFile)
        return;
    const QString path = m_ctx.chooseInvoiceFile(this);
    if (path.isEmpty())
        return;
    // The previous review is dropped and the empty screen shown before the new file is read, so a
    // failed read or a refusal below leaves no earlier invoice loaded to be received.
    m_review.reset();
    m_file->setText(path);
    showInvoice();
    InvoiceReview review = m_import.review(readSupplierInvoiceFile(path));
    // An invoice the import has already received is refused, with the text naming where it was
    // received.
    if (review.receivedAs)
        throw refusal(alreadyReceivedText(*review.receivedAs));
    // A supplier not yet registered needs a Yes; declining returns with the screen still empty,
    // while Yes lets the receipt register it from the invoice's data.
    if (!review.supplier &&
        !messages().ask(MessageIcon::Question, QStringLiteral("Confirmação"),
                        QStringLiteral("O fornecedor %1 (CNPJ %2) não está cadastrado.\r\n"
                                       "Cadastrá-lo com os dados da nota ao receber as mercadorias?")
                            .arg(review.supplierName, core::cnpj::formatted(review.invoice.issuer.cnpj)),
                        DefaultButton::Yes))
        return;
    // An invoice with instalments preselects the PaymentForm::Credit entry of the combo; one
    // without leaves no form chosen.
    m_payment->setCurrentIndex(review.invoice.instalments.isEmpty() ? -1 : int(PaymentForm::Credit));
    m_review = std::move(review);
    showInvoice();
    // Selecting the first row triggers itemSelected, which fills the editors for it.
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(0);
}

void TFImportaNFe::showInvoice()
{
    const bool shown = m_review.has_value();
    // Setting the row count first lets showItem write into rows that already exist; without a
    // review the grid empties along with the labels.
    m_grid->setRowCount(shown ? int(m_review->items.size()) : 0);
    if (!shown) {
        for (QLabel* l : {m_invoice, m_supplier, m_totals, m_instalments})
            l->clear();
        updateControls();
        return;
    }
    const SupplierInvoice& inv = m_review->invoice;
    m_invoice->setText(QStringLiteral("Nº %1, série %2, emitida em %3 — chave %4")
                           .arg(inv.number, inv.series, core::ptbr::date(inv.issued), inv.accessKey));
    m_supplier->setText(QStringLiteral("%1 — CNPJ %2 — %3")
                            .arg(m_review->supplierName, core::cnpj::formatted(inv.issuer.cnpj),
                                 m_review->supplier ? QStringLiteral("cadastrado (código %1)").arg(*m_review->supplier)
                                                    : QStringLiteral("será cadastrado ao receber")));
    m_totals->setText(QStringLiteral("Produtos R$ %1 — Nota R$ %2")
                          .arg(core::ptbr::money(inv.productsTotal), core::ptbr::money(inv.invoiceTotal)));
    QStringList dups;
    for (const InvoiceInstalment& d : inv.instalments)
        dups << QStringLiteral("%1: %2, R$ %3").arg(d.number, core::ptbr::date(d.due), core::ptbr::money(d.value));
    m_instalments->setText(dups.isEmpty() ? QStringLiteral("nenhuma") : dups.join(QLatin1String("; ")));
    for (int r = 0; r < m_grid->rowCount(); ++r)
        showItem(r);
    updateControls();
}

void TFImportaNFe::showItem(int row)
{
    // Precondition: m_review holds a value and row is a valid index into its items. setItem
    // replaces every cell, so calling this again refreshes the row after an edit.
    const ReviewedItem& i = m_review->items[row];
    const bool isNew = i.match == ItemMatch::New;
    // Cells in Column order. Barcode falls back to the unit barcode when the invoice gives none;
    // Product shows "NAME (UN)" from the draft for a new item, "code - name" for a matched one,
    // else nothing; Sale price appears only for a new item with a non-zero price.
    const QString cells[ColumnCount] = {
        QString::number(i.item.number),
        i.item.code,
        i.item.barcode.isEmpty() ? i.item.unitBarcode : i.item.barcode,
        i.item.name,
        i.item.unit,
        decimal(i.item.quantity, 3),
        decimal(Quantity::from(i.item.unitCost), 4),
        core::ptbr::money(i.item.value),
        itemMatchText(i.match),
        isNew       ? i.draft.name + QStringLiteral(" (") + i.draft.unit + QLatin1Char(')')
        : i.product ? QStringLiteral("%1 - %2").arg(*i.product).arg(i.productName)
                    : QString(),
        decimal(i.factor, 3),
        decimal(i.stockQuantity(), 3),
        core::ptbr::money(i.unitCost()),
        isNew && !i.draft.salePrice.isZero() ? core::ptbr::money(i.draft.salePrice) : QString(),
    };
    for (int c = 0; c < ColumnCount; ++c) {
        auto* cell = new QTableWidgetItem(cells[c]);
        if (c == InvoiceQuantity || c == InvoiceUnitCost || c == InvoiceValue || c == Factor || c == StockQuantity ||
            c == UnitCost || c == SalePrice)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Situation colours: red for an item still to match, dark blue for a new one, dark green
        // otherwise.
        if (c == Situation)
            cell->setForeground(i.match == ItemMatch::ToMatch ? Qt::red : isNew ? Qt::darkBlue : Qt::darkGreen);
        // The tooltip tells how the product was matched, for instance "Escolhido na revisão" after
        // matchProduct.
        if (c == Product && !i.matchedBy.isEmpty())
            cell->setToolTip(i.matchedBy);
        m_grid->setItem(row, c, cell);
    }
}

ReviewedItem* TFImportaNFe::currentItem()
{
    // Returns a pointer into m_review->items for the grid's current row, or null with no review or
    // no current row; the pointer is invalid once m_review is reset or replaced.
    const int row = m_grid->currentRow();
    if (!m_review || row < 0 || row >= m_review->items.size())
        return nullptr;
    return &m_review->items[row];
}

void TFImportaNFe::itemSelected()
{
    const ReviewedItem* i = currentItem();
    // Editors mirror the current item and are all blank when there is none; a zero sale price
    // shows as blank rather than as zero.
    m_factor->setText(i ? decimal(i->factor, 3) : QString());
    m_newName->setText(i ? i->draft.name : QString());
    m_newUnit->setText(i ? i->draft.unit : QString());
    m_salePrice->setText(i && !i->draft.salePrice.isZero() ? core::ptbr::money(i->draft.salePrice) : QString());
    updateControls();
}

void TFImportaNFe::matchProduct()
{
    ReviewedItem* i = currentItem();
    if (!i || !m_ctx.services.searches)
        return;
    // Opens the product search with caller tag "ImportaNFe"; a cancelled search returns no key and
    // leaves the item as it was.
    const std::optional<QVariant> key = m_ctx.services.searches->open(
        {QStringLiteral("PRODUTO"), QStringLiteral("ImportaNFe"), QStringLiteral("LOCALIZAR PRODUTO")}, this);
    if (!key)
        return;
    // The chosen code must still resolve to a product name; otherwise the item is left unchanged
    // and the action is refused.
    const std::optional<QString> name = m_import.productName(key->toInt());
    if (!name)
        throw refusal(QStringLiteral("Produto não localizado!"));
    // Matching overwrites any earlier match or new-product choice; the draft fields are kept but
    // are shown only for new items.
    i->match = ItemMatch::Matched;
    i->product = key->toInt();
    i->productName = *name;
    i->matchedBy = QStringLiteral("Escolhido na revisão");
    showItem(m_grid->currentRow());
    updateControls();
}

void TFImportaNFe::markNew()
{
    ReviewedItem* i = currentItem();
    if (!i)
        return;
    // Marking new drops the product link and match reason; the editors keep the draft already
    // loaded by itemSelected, and focus moves to the sale price.
    i->match = ItemMatch::New;
    i->product.reset();
    i->productName.clear();
    i->matchedBy.clear();
    showItem(m_grid->currentRow());
    m_salePrice->setFocus();
    updateControls();
}

void TFImportaNFe::applyItem()
{
    ReviewedItem* i = currentItem();
    if (!i)
        return;
    // Both inputs are checked before anything is written, so a refusal leaves the item untouched.
    // The factor must parse and be positive: for a box of 12 the user types 12, and each invoice
    // unit becomes 12 stock units.
    const std::optional<Quantity> factor = core::ptbr::parseQuantity(m_factor->text().trimmed());
    if (!factor || *factor <= Quantity())
        throw refusal(QStringLiteral("Informe quantas unidades da loja vêm em cada %1 da nota.").arg(i->item.unit));
    std::optional<Money> price;
    // The sale price is optional for a new item: blank stores zero, while any typed value must
    // parse and be positive. Other items ignore the price field.
    if (i->match == ItemMatch::New && !m_salePrice->text().trimmed().isEmpty()) {
        price = core::ptbr::parseMoney(m_salePrice->text().trimmed());
        if (!price || *price <= Money())
            throw refusal(QStringLiteral("Informe o preço de venda do produto novo."));
    }
    i->factor = *factor;
    if (i->match == ItemMatch::New) {
        // Name and unit are stored upper-case, limited to 70 and 4 characters by their editors.
        i->draft.name = m_newName->text().trimmed().toUpper();
        i->draft.unit = m_newUnit->text().trimmed().toUpper();
        i->draft.salePrice = price.value_or(Money());
    }
    // Only the grid row is redrawn; the editors keep what was typed.
    showItem(m_grid->currentRow());
}

void TFImportaNFe::receive()
{
    if (!m_review)
        return;
    // The review is cleared only after m_import.receive returns, so if receiving throws, the
    // invoice stays loaded for another try.
    const InvoiceReceiptOutcome outcome =
        m_import.receive(*m_review, {.deliveryDate = m_delivery->date(), .paymentForm = m_payment->currentText()});
    m_review.reset();
    m_file->clear();
    showInvoice();
    const QString done =
        QStringLiteral("Mercadorias recebidas: pedido de compra %1 criado e baixado.").arg(outcome.order);
    // When receiving produced a payable plan, the user may open it now; the function returns
    // either way, so no bank entry is offered in that case.
    if (outcome.receipt.plan) {
        if (messages().ask(MessageIcon::Information, QStringLiteral("Informação"),
                           done + QStringLiteral(" Deseja cadastrar agora o parcelamento da conta?"),
                           DefaultButton::Yes) &&
            m_ctx.openPayablePlan)
            m_ctx.openPayablePlan(*outcome.receipt.plan, this);
        return;
    }
    messages().show(MessageIcon::Information, QStringLiteral("Informação"), done);
    // Otherwise a bank entry from the receipt, if there is one, is opened when the context can
    // open it.
    if (outcome.receipt.bankEntry && m_ctx.openBankEntry)
        m_ctx.openBankEntry(*outcome.receipt.bankEntry, this);
}

void TFImportaNFe::updateControls()
{
    // Item buttons and the factor need a current item; "Cadastrar como novo" is off once the item
    // is already new, and the new product's name, unit and price editors are on only for new
    // items.
    const ReviewedItem* i = m_review ? currentItem() : nullptr;
    const bool isNew = i && i->match == ItemMatch::New;
    m_match->setEnabled(i != nullptr);
    m_new->setEnabled(i != nullptr && !isNew);
    m_apply->setEnabled(i != nullptr);
    m_factor->setEnabled(i != nullptr);
    for (QLineEdit* e : {m_newName, m_newUnit, m_salePrice})
        e->setEnabled(isNew);
    m_receive->setEnabled(m_review.has_value());
}

} // namespace purchasing
