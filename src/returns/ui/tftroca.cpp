/*
 * Drives an exchange of goods. An exchange is started and tied to an earlier sale. Items from that
 * sale are given back, new products are taken, and the exchange is finished through the context's
 * callback. Each side works in two steps: a barcode (or a pick list) fixes a pending item, then
 * its quantity is confirmed into m_exchange, which holds the rules and throws OperationError when
 * one fails. While an item is pending on one side, refreshState() locks the other side and the
 * actions that would leave the item half entered. m_receipt grows with a header at the first taken
 * product and one block per product. It is rebuilt when a product is removed, and gets its totals
 * only while finishing.
 */
#include "returns/ui/tftroca.h"

#include "core/ptbr.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/ui/money_box.h"
#include "returns/exchange_receipt.h"
#include "returns/exchange_recording.h"
#include "returns/ui/tfitensdavendatroca.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace returns {

namespace {

using core::Money;
using core::Quantity;
using platform::MessageIcon;

// The minimum width fits widest plus 8 pixels. The default sample fits an amount, and counts pass
// "000".
QLabel* valueLabel(const char* objectName, const QString& widest = QStringLiteral("000.000,00"))
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 8);
    label->setFrameShape(QFrame::StyledPanel);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

QLineEdit* textBox(const char* objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

QLineEdit* quantityBox(const char* objectName)
{
    auto* box = textBox(objectName);
    box->setAlignment(Qt::AlignRight);
    // Accepts up to 15 digits or dots, then optionally a comma with at most three decimals. For
    // example, "1.250,5" passes and "1,2345" does not.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}(,[0-9]{0,3})?")), box));
    return box;
}

void fitFor(QLineEdit* box, const QString& sample)
{
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 16);
}

// Empty or unparsable text counts as zero quantity, so each caller's own check handles it.
Quantity quantityIn(const QLineEdit* box)
{
    return core::ptbr::parseQuantity(box->text().trimmed()).value_or(Quantity());
}

// A caption that names its field (for Alt keys and assistive tools).
QLabel* captionFor(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text);
    label->setBuddy(field);
    return label;
}

// After the Enter that left the field has moved the focus on.
void focusLater(QWidget* field)
{
    // The focus is set from the event loop, after the Enter that finished editing has moved it on.
    // Because field is the context object, the call is dropped if field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

QPushButton* button(const QString& text, const char* objectName)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    return b;
}

// Nine columns that match the lists setRow() receives from showReturned() and showTaken().
QTableWidget* itemGrid(const char* objectName)
{
    auto* grid = new QTableWidget(0, 9);
    grid->setObjectName(QString::fromLatin1(objectName));
    grid->setHorizontalHeaderLabels({QStringLiteral("Cód. Barras"), QStringLiteral("Nome do Produto"),
                                     QStringLiteral("UN"), QStringLiteral("Qtd."), QStringLiteral("Preço de Venda"),
                                     QStringLiteral("Sub Total (R$)"), QStringLiteral("Desc (%)"),
                                     QStringLiteral("Desc (R$)"), QStringLiteral("Total Cobrado (R$)")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setMinimumHeight(120);
    return grid;
}

void setRow(QTableWidget* grid, int row, const QStringList& texts)
{
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        // Columns from "Qtd." onward are right-aligned.
        if (c >= 3)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

QString amount(Money m) { return core::ptbr::money(m); }

} // namespace

TFTroca::TFTroca(ExchangeScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("FTroca"));
    setTitle(QStringLiteral("TROCA DE MERCADORIA"));

    // The earlier sale.
    auto* saleBox = new QGroupBox;
    auto* saleRow = new QHBoxLayout(saleBox);
    m_saleNumber = valueLabel("lblNrVenda");
    m_saleTotal = valueLabel("lblTotalVenda");
    m_salePayment = valueLabel("lblFormaPgto");
    m_saleSeller = valueLabel("lblVendedor");
    m_saleDate = valueLabel("lblDataVenda");
    m_findSale = new QToolButton;
    m_findSale->setObjectName(QStringLiteral("btLocalizarVenda"));
    m_findSale->setText(QStringLiteral("..."));
    m_findSale->setToolTip(QStringLiteral("Localizar Venda"));
    const QList<std::pair<QString, QLabel*>> saleFields{{QStringLiteral("Nº da Venda:"), m_saleNumber},
                                                        {QStringLiteral("Total da Venda:"), m_saleTotal},
                                                        {QStringLiteral("Forma de Pgto.:"), m_salePayment},
                                                        {QStringLiteral("Vendedor:"), m_saleSeller},
                                                        {QStringLiteral("Data da Venda:"), m_saleDate}};
    for (const auto& [caption, label] : saleFields) {
        saleRow->addWidget(new QLabel(caption));
        saleRow->addWidget(label, 1);
        // The sale search button sits right after the sale number.
        if (label == m_saleNumber)
            saleRow->addWidget(m_findSale);
    }

    // Items given back.
    auto* returnedBox = new QGroupBox(QStringLiteral("PRODUTOS A SEREM DEVOLVIDOS"));
    auto* returnedLayout = new QVBoxLayout(returnedBox);
    m_returnedGrid = itemGrid("grdDevolucoes");
    returnedLayout->addWidget(m_returnedGrid);
    auto* returnedRow = new QHBoxLayout;
    m_returnedBarcode = textBox("edCodBarrasDev");
    m_f2 = button(QStringLiteral("F2"), "btF2");
    m_f2->setToolTip(QStringLiteral("Selecionar item para devolução"));
    m_returnedQuantity = quantityBox("edQtdeDev");
    m_confirmReturned = button(QStringLiteral("Confirmar"), "btConfirmarDev");
    m_cancelReturned = button(QStringLiteral("Cancelar"), "btCancelarDev");
    m_removeReturned = button(QStringLiteral("Excluir"), "btExcluirDev");
    m_returnedCount = valueLabel("lblQtdDev", QStringLiteral("000"));
    m_returnedTotal = valueLabel("lblTotalDevolvido");
    returnedRow->addWidget(captionFor(QStringLiteral("Cód. Barras:"), m_returnedBarcode));
    returnedRow->addWidget(m_returnedBarcode, 2);
    returnedRow->addWidget(m_f2);
    returnedRow->addWidget(captionFor(QStringLiteral("Qtde."), m_returnedQuantity));
    returnedRow->addWidget(m_returnedQuantity, 1);
    returnedRow->addStretch(1);
    returnedLayout->addLayout(returnedRow);
    returnedRow = new QHBoxLayout;
    returnedRow->addWidget(m_confirmReturned);
    returnedRow->addWidget(m_cancelReturned);
    returnedRow->addWidget(m_removeReturned);
    returnedRow->addStretch(1);
    returnedRow->addWidget(m_returnedCount);
    returnedRow->addWidget(new QLabel(QStringLiteral("Total Devolvido:")));
    returnedRow->addWidget(m_returnedTotal);
    returnedLayout->addLayout(returnedRow);

    // Products taken.
    auto* takenBox = new QGroupBox(QStringLiteral("PRODUTOS A SEREM LEVADOS"));
    auto* takenLayout = new QVBoxLayout(takenBox);
    m_takenGrid = itemGrid("grdTroca");
    takenLayout->addWidget(m_takenGrid);
    auto* takenRow = new QHBoxLayout;
    m_takenBarcode = textBox("edCodBarrasTroca");
    m_f5 = button(QStringLiteral("F5"), "btF5");
    m_f5->setToolTip(QStringLiteral("Localizar produto"));
    m_takenQuantity = quantityBox("edQtdeTroca");
    m_takenDiscount = pos::moneyBox("edDescTroca");
    m_confirmTaken = button(QStringLiteral("Confirmar"), "btConfirmarTroca");
    m_cancelTaken = button(QStringLiteral("Cancelar"), "btCancelarTroca");
    m_removeTaken = button(QStringLiteral("Excluir"), "btExcluirTroca");
    m_takenCount = valueLabel("lblQtdTroca", QStringLiteral("000"));
    m_takenTotal = valueLabel("lblTotalLevado");
    takenRow->addWidget(captionFor(QStringLiteral("Cód. Barras:"), m_takenBarcode));
    takenRow->addWidget(m_takenBarcode, 2);
    takenRow->addWidget(m_f5);
    takenRow->addWidget(captionFor(QStringLiteral("Qtde."), m_takenQuantity));
    takenRow->addWidget(m_takenQuantity, 1);
    takenRow->addWidget(captionFor(QStringLiteral("Desc. (%)"), m_takenDiscount));
    takenRow->addWidget(m_takenDiscount, 1);
    takenRow->addStretch(1);
    takenLayout->addLayout(takenRow);
    takenRow = new QHBoxLayout;
    takenRow->addWidget(m_confirmTaken);
    takenRow->addWidget(m_cancelTaken);
    takenRow->addWidget(m_removeTaken);
    takenRow->addStretch(1);
    takenRow->addWidget(m_takenCount);
    takenRow->addWidget(new QLabel(QStringLiteral("Total Levado:")));
    takenRow->addWidget(m_takenTotal);
    takenLayout->addLayout(takenRow);
    // Sized to fit a barcode sample, and the quantity and discount boxes to fit a quantity sample.
    for (QLineEdit* box : {m_returnedBarcode, m_takenBarcode})
        fitFor(box, QStringLiteral("789000000000"));
    for (QLineEdit* box : {m_returnedQuantity, m_takenQuantity, m_takenDiscount})
        fitFor(box, QStringLiteral("0.000,000"));

    // The receipt of the new sale.
    auto* receiptBox = new QGroupBox;
    auto* receiptLayout = new QGridLayout(receiptBox);
    m_receiptPane = new QPlainTextEdit;
    m_receiptPane->setObjectName(QStringLiteral("mmCupom"));
    m_receiptPane->setReadOnly(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setFamily(QStringLiteral("Liberation Mono"));
    m_receiptPane->setFont(mono);
    // Wide enough for 42 characters of the fixed-width font, plus 24 pixels.
    m_receiptPane->setMinimumWidth(QFontMetrics(mono).horizontalAdvance(QString(42, QLatin1Char('0'))) + 24);
    m_subtotal = valueLabel("lblSubTotal");
    m_discount = valueLabel("lblDesconto");
    m_total = valueLabel("lblTotal");
    m_number = valueLabel("lblNrTroca");
    receiptLayout->addWidget(m_receiptPane, 0, 0, 1, 2);
    receiptLayout->addWidget(new QLabel(QStringLiteral("Sub Total (R$)")), 1, 0);
    receiptLayout->addWidget(m_subtotal, 1, 1);
    receiptLayout->addWidget(new QLabel(QStringLiteral("Desconto (R$)")), 2, 0);
    receiptLayout->addWidget(m_discount, 2, 1);
    receiptLayout->addWidget(new QLabel(QStringLiteral("Total (R$)")), 3, 0);
    receiptLayout->addWidget(m_total, 3, 1);
    receiptLayout->addWidget(new QLabel(QStringLiteral("Nº DA TROCA:")), 4, 0);
    receiptLayout->addWidget(m_number, 4, 1);

    auto* lists = new QVBoxLayout;
    lists->addWidget(returnedBox);
    lists->addWidget(takenBox);
    auto* middle = new QHBoxLayout;
    middle->addLayout(lists, 3);
    middle->addWidget(receiptBox, 1);
    body()->addWidget(saleBox);
    body()->addLayout(middle, 1);
    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("stbTroca"));
    m_status->setSizeGripEnabled(false);
    m_status->addWidget(new QLabel(QStringLiteral("Tabela de Preço:")));
    // start() finds this label again by its object name "lblTabelaPreco", so the name must not
    // change.
    auto* table = new QLabel(pos::priceTableName(m_priceTable));
    table->setObjectName(QStringLiteral("lblTabelaPreco"));
    m_status->addWidget(table);
    body()->addWidget(m_status);

    m_start = addButton(QStringLiteral("Iniciar"), "btIniciar", [this] { start(); });
    m_cancel = addButton(QStringLiteral("Cancelar"), "btCancelar", [this] { cancelExchange(); });
    m_finish = addButton(QStringLiteral("Finalizar (F7)"), "btFinalizar", [this] { finishExchange(); });

    // Routes a button's click through run() to a member slot. The sale search button is a
    // QToolButton, so it is connected on its own.
    const auto wire = [this](QPushButton* b, void (TFTroca::*slot)()) {
        connect(b, &QPushButton::clicked, this, [this, slot] { run([this, slot] { (this->*slot)(); }); });
    };
    connect(m_findSale, &QToolButton::clicked, this, [this] { run([this] { chooseSale(); }); });
    wire(m_f2, &TFTroca::openSaleItems);
    wire(m_confirmReturned, &TFTroca::confirmReturned);
    wire(m_cancelReturned, &TFTroca::cancelReturned);
    wire(m_removeReturned, &TFTroca::removeReturned);
    wire(m_f5, &TFTroca::searchProduct);
    wire(m_confirmTaken, &TFTroca::confirmTaken);
    wire(m_cancelTaken, &TFTroca::cancelTaken);
    wire(m_removeTaken, &TFTroca::removeTaken);
    connect(m_returnedBarcode, &QLineEdit::editingFinished, this, [this] { run([this] { returnedBarcodeLeft(); }); });
    connect(m_returnedQuantity, &QLineEdit::editingFinished, this, [this] { run([this] { returnedQuantityLeft(); }); });
    connect(m_takenBarcode, &QLineEdit::editingFinished, this, [this] { run([this] { takenBarcodeLeft(); }); });
    // Typing a taken quantity redraws the totals. They come from m_exchange, not from the pending
    // text.
    connect(m_takenQuantity, &QLineEdit::textEdited, this, [this] { showTotals(); });
    // A shortcut clicks its button only while the button is enabled, so refreshState() governs F2,
    // F5 and F7 as well.
    const auto key = [this](QKeySequence sequence, QPushButton* b) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    key(Qt::Key_F2, m_f2);
    key(Qt::Key_F5, m_f5);
    key(Qt::Key_F7, m_finish);

    resize(1200, 720);
    refreshState();
}

// An open exchange counts as unsaved work, and discarding it is the same as "Cancelar".
bool TFTroca::hasUnsavedChanges() const { return m_exchange.isOpen(); }

void TFTroca::discardChanges() { cancelExchange(); }

// The pending items and the receipt are cleared before the new exchange is shown. The price table
// is chosen last. If no chooser is set, or it returns nothing, the previous table stays.
void TFTroca::start()
{
    m_exchange = m_context.desk.start();
    m_receipt.clear();
    m_pendingReturn.reset();
    m_pendingTake.reset();
    m_number->setText(QString::number(m_exchange.number()));
    showSale();
    showReturned();
    showTaken();
    showReceipt();
    refreshState();
    if (m_context.choosePriceTable)
        if (const std::optional<pos::PriceTable> table = m_context.choosePriceTable(this))
            m_priceTable = *table;
    findChild<QLabel*>(QStringLiteral("lblTabelaPreco"))->setText(pos::priceTableName(m_priceTable));
}

// The exchange is replaced by a default Exchange and every entry box is cleared. Nothing is sent
// to the desk here.
void TFTroca::cancelExchange()
{
    m_exchange = Exchange();
    m_pendingReturn.reset();
    m_pendingTake.reset();
    m_receipt.clear();
    for (QLineEdit* e : {m_returnedBarcode, m_returnedQuantity, m_takenBarcode, m_takenQuantity, m_takenDiscount})
        e->clear();
    m_number->clear();
    showSale();
    showReturned();
    showTaken();
    showReceipt();
    refreshState();
}

void TFTroca::finishExchange()
{
    // checkFinish() throws before anything changes. The totals block is appended only once the
    // exchange passes.
    m_exchange.checkFinish();
    const QStringList totals = exchange_receipt::totals(m_exchange, m_context.services.session.login());
    m_receipt += totals;
    showReceipt();
    const std::optional<pos::ReceiptCompany> company = m_context.company ? m_context.company() : std::nullopt;
    const QStringList note = exchange_receipt::returnNote(company, m_exchange, core::ptbr::dateTime(m_context.clock()),
                                                          m_context.services.session.login());
    // The finishing callback receives the receipt with totals and the return note. With no
    // callback set, the exchange counts as not recorded.
    const bool recorded = m_context.finish && m_context.finish(this, {m_exchange, m_receipt, note});
    // Its totals block goes whenever the finishing closes.
    m_receipt = m_receipt.mid(0, m_receipt.size() - exchange_receipt::TotalsLines);
    if (recorded)
        cancelExchange();
    else
        showReceipt();
}

void TFTroca::chooseSale()
{
    // A sale can be picked only while the exchange allows it. A closed search returns quietly, and
    // a number the desk cannot find is an error.
    if (!m_exchange.canChooseSale() || !m_context.findSale)
        return;
    const std::optional<qint32> number = m_context.findSale(this);
    if (!number)
        return;
    const std::optional<EarlierSale> sale = m_context.desk.findSale(*number);
    if (!sale)
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("A venda nº %1 não foi localizada!").arg(*number));
    m_exchange.chooseSale(*sale);
    showSale();
    focusLater(m_returnedBarcode);
}

// Every field is blank when no sale is chosen. The fields of sale() are read only when one is.
void TFTroca::showSale()
{
    const bool shown = m_exchange.hasSale();
    const EarlierSale& s = m_exchange.sale();
    m_saleNumber->setText(shown ? QString::number(s.number) : QString());
    m_saleTotal->setText(shown ? amount(s.total) : QString());
    m_salePayment->setText(shown ? s.payment : QString());
    m_saleSeller->setText(shown ? s.seller : QString());
    m_saleDate->setText(shown ? core::ptbr::date(s.date) : QString());
}

void TFTroca::openSaleItems()
{
    // Without a sale this throws. The sale is re-read and re-chosen only while choosing is still
    // allowed; otherwise the items already held are listed.
    m_exchange.requireSale();
    // The items as they stand now, with what other exchanges gave back.
    if (const std::optional<EarlierSale> again = m_context.desk.findSale(m_exchange.sale().number);
        again && m_exchange.canChooseSale())
        m_exchange.chooseSale(*again);
    TFItensDaVendaTroca list(m_exchange.sale().items, this);
    list.exec();
    // A chosen row is picked at once. A barcode goes into the field, whose editingFinished later
    // runs the normal barcode lookup.
    if (list.chosenRow()) {
        pickReturned(m_exchange.sale().items.at(*list.chosenRow()));
    } else if (list.chosenBarcode()) {
        m_returnedBarcode->setText(*list.chosenBarcode());
        focusLater(m_returnedBarcode);
        m_returnedBarcode->selectAll();
    }
}

void TFTroca::returnedBarcodeLeft()
{
    const QString barcode = m_returnedBarcode->text().trimmed();
    // editingFinished also fires on plain focus loss, so this does nothing when the box is empty,
    // an item is already pending, or no exchange is open.
    if (barcode.isEmpty() || m_pendingReturn || !m_exchange.isOpen())
        return;
    // A missing sale or an unknown barcode clears the box and brings the focus back before the
    // error passes on.
    try {
        m_exchange.requireSale();
        pickReturned(m_exchange.itemWithBarcode(barcode));
    } catch (const platform::OperationError&) {
        m_returnedBarcode->clear();
        focusLater(m_returnedBarcode);
        throw;
    }
}

// If checkReturnable() throws, nothing is pending yet. The quantity is filled in only when exactly
// 1 was sold; with 3 sold, for example, it is left empty for the user.
void TFTroca::pickReturned(const SoldItem& item)
{
    m_exchange.checkReturnable(item);
    m_pendingReturn = item;
    m_returnedBarcode->setText(item.barcode);
    m_returnedQuantity->setText(item.quantity == Quantity::fromInt(1) ? core::ptbr::quantity(item.quantity)
                                                                      : QString());
    refreshState();
    focusLater(m_returnedQuantity);
}

void TFTroca::returnedQuantityLeft()
{
    // An early check of the typed quantity. Empty text and zero are skipped, since
    // confirmReturned() checks again through addReturned().
    if (!m_pendingReturn || m_returnedQuantity->text().trimmed().isEmpty())
        return;
    const Quantity q = quantityIn(m_returnedQuantity);
    if (q.isZero())
        return;
    try {
        Exchange::checkReturnedQuantity(*m_pendingReturn, q);
    } catch (const platform::OperationError&) {
        // A refused quantity is shown as the formatted zero and the focus returns to it.
        m_returnedQuantity->setText(core::ptbr::quantity(Quantity()));
        focusLater(m_returnedQuantity);
        throw;
    }
}

void TFTroca::confirmReturned()
{
    if (!m_pendingReturn)
        return;
    try {
        // On failure the item stays pending and the focus goes back to the quantity.
        m_exchange.addReturned(*m_pendingReturn, quantityIn(m_returnedQuantity));
    } catch (const platform::OperationError&) {
        focusLater(m_returnedQuantity);
        throw;
    }
    // A confirmed return also clears the taken quantity and discount boxes. The barcode is cleared
    // only after the message.
    m_pendingReturn.reset();
    m_returnedQuantity->clear();
    m_takenQuantity->clear();
    m_takenDiscount->clear();
    showReturned();
    refreshState();
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Item adicionado com sucesso!"));
    m_returnedBarcode->clear();
    focusLater(m_returnedBarcode);
}

void TFTroca::cancelReturned()
{
    m_pendingReturn.reset();
    m_returnedBarcode->clear();
    m_returnedQuantity->clear();
    refreshState();
    focusLater(m_returnedBarcode);
}

void TFTroca::removeReturned()
{
    // The grid rows follow returned() in order, so the current row is the index passed to
    // removeReturned(). Nothing happens without a current row or if the user declines.
    const int row = m_returnedGrid->currentRow();
    if (row < 0 || !messages().ask(MessageIcon::Warning, QStringLiteral("Atenção"),
                                   QStringLiteral("Confirma exclusão?"), platform::DefaultButton::Yes))
        return;
    m_exchange.removeReturned(row);
    showReturned();
    refreshState();
}

void TFTroca::searchProduct()
{
    m_exchange.requireSale();
    // A search closed with no code, or a code the desk cannot find, ends silently.
    if (!m_context.findProduct)
        return;
    const std::optional<QString> code = m_context.findProduct(this);
    if (!code)
        return;
    if (const std::optional<pos::SaleProduct> product =
            m_context.desk.findProduct(*code, pos::LookupKey::RegistryCode)) {
        // The discount is reset to zero before the pick, so pickTaken() keeps this value.
        m_takenDiscount->setText(core::ptbr::money(Money()));
        pickTaken(*product);
    }
}

void TFTroca::takenBarcodeLeft()
{
    const QString barcode = m_takenBarcode->text().trimmed();
    if (barcode.isEmpty() || m_pendingTake || !m_exchange.isOpen())
        return;
    // requireSale() is outside the try, so its error does not move the focus. A lookup error or a
    // missing product puts the focus back on the barcode.
    m_exchange.requireSale();
    std::optional<ExchangeDesk::Taken> taken;
    try {
        taken = m_context.desk.findTaken(barcode, m_priceTable, m_context.scale);
    } catch (const platform::OperationError&) {
        focusLater(m_takenBarcode);
        throw;
    }
    if (!taken) {
        focusLater(m_takenBarcode);
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Item não localizado!"));
    }
    pickTaken(taken->product, taken->quantity);
}

// The quantity is filled in only when the lookup gave one. An empty discount defaults to zero, and
// an existing one is kept.
void TFTroca::pickTaken(const pos::SaleProduct& product, std::optional<Quantity> quantity)
{
    m_pendingTake = product;
    m_takenBarcode->setText(product.barcode);
    if (quantity)
        m_takenQuantity->setText(core::ptbr::quantity(*quantity));
    if (m_takenDiscount->text().isEmpty())
        m_takenDiscount->setText(core::ptbr::money(Money()));
    refreshState();
    focusLater(m_takenQuantity);
}

void TFTroca::confirmTaken()
{
    if (!m_pendingTake)
        return;
    // Whether this is the first product is read before addTaken(), so the header is built once,
    // with the sale number and the current time.
    const bool first = m_exchange.taken().isEmpty();
    try {
        // The unit price comes from the product at the price table in use when "Confirmar" is
        // pressed.
        m_exchange.addTaken(*m_pendingTake, m_pendingTake->price(m_priceTable), quantityIn(m_takenQuantity),
                            pos::moneyIn(m_takenDiscount));
    } catch (const platform::OperationError&) {
        focusLater(m_takenQuantity);
        throw;
    }
    if (first) {
        const std::optional<pos::ReceiptCompany> company = m_context.company ? m_context.company() : std::nullopt;
        m_receipt = exchange_receipt::header(company, m_exchange.saleNumber(), core::ptbr::dateTime(m_context.clock()));
    }
    // Each block is numbered by its place in the list. For example, the third product added gets
    // takenBlock(3, last).
    m_receipt += exchange_receipt::takenBlock(int(m_exchange.taken().size()), m_exchange.taken().last());
    m_pendingTake.reset();
    m_takenQuantity->clear();
    m_takenDiscount->clear();
    showTaken();
    showReceipt();
    refreshState();
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Item adicionado com sucesso!"));
    m_takenBarcode->clear();
    focusLater(m_takenBarcode);
}

void TFTroca::cancelTaken()
{
    m_pendingTake.reset();
    m_takenBarcode->clear();
    m_takenQuantity->clear();
    m_takenDiscount->clear();
    refreshState();
    focusLater(m_takenBarcode);
}

void TFTroca::removeTaken()
{
    const int row = m_takenGrid->currentRow();
    if (row < 0 || !messages().ask(MessageIcon::Warning, QStringLiteral("Atenção"),
                                   QStringLiteral("Confirma exclusão?"), platform::DefaultButton::Yes))
        return;
    // The grid row indexes taken(), and the product is removed by its id.
    m_exchange.removeTaken(m_exchange.taken().at(row).id);
    // The receipt keeps its header and takes the blocks of the rows left,
    // numbered from 1.
    if (m_exchange.taken().isEmpty()) {
        m_receipt.clear();
    } else {
        const std::optional<pos::ReceiptCompany> company = m_context.company ? m_context.company() : std::nullopt;
        // The header's line count is measured from a header built with a zero number and no date.
        // This relies on that count not depending on those two arguments. For example, removing
        // the 2nd of 3 products keeps the header and renumbers the rest as blocks 1 and 2.
        const qsizetype headerLines = exchange_receipt::header(company, 0, {}).size();
        m_receipt = m_receipt.mid(0, headerLines) + exchange_receipt::takenBlocks(m_exchange.taken());
    }
    showTaken();
    showReceipt();
    refreshState();
}

// The grid is rebuilt from returned() each time, so its rows always match the list.
void TFTroca::showReturned()
{
    const QList<ReturnedItem>& rows = m_exchange.returned();
    m_returnedGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ReturnedItem& i = rows.at(r);
        setRow(m_returnedGrid, r,
               {i.item.barcode, i.item.name, i.item.unit, core::ptbr::quantity(i.quantity), amount(i.item.price),
                amount(i.subtotal()), amount(i.item.discountPercent), amount(i.totalDiscount()), amount(i.charged())});
    }
    m_returnedGrid->resizeColumnsToContents();
    m_returnedCount->setText(QString::number(rows.size()));
    showTotals();
}

// The same rebuild as showReturned(), for the taken products.
void TFTroca::showTaken()
{
    const QList<TakenProduct>& rows = m_exchange.taken();
    m_takenGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TakenProduct& t = rows.at(r);
        setRow(m_takenGrid, r,
               {t.product.barcode, t.product.name, t.product.unit, core::ptbr::quantity(t.quantity), amount(t.price),
                amount(t.subtotal()), amount(t.discountPercent), amount(t.totalDiscount()), amount(t.charged())});
    }
    m_takenGrid->resizeColumnsToContents();
    m_takenCount->setText(QString::number(rows.size()));
    showTotals();
}

// On the receipt side, the subtotal is what is taken, the discount is what is given back, and the
// total is difference(). Every label is blank when no exchange is open.
void TFTroca::showTotals()
{
    const bool open = m_exchange.isOpen();
    m_returnedTotal->setText(open ? amount(m_exchange.returnedTotal()) : QString());
    m_takenTotal->setText(open ? amount(m_exchange.takenTotal()) : QString());
    m_subtotal->setText(open ? amount(m_exchange.takenTotal()) : QString());
    m_discount->setText(open ? amount(m_exchange.returnedTotal()) : QString());
    m_total->setText(open ? amount(m_exchange.difference()) : QString());
}

void TFTroca::showReceipt()
{
    m_receiptPane->setPlainText(m_receipt.join(QLatin1Char('\n')));
    // The pane scrolls to the bottom so the newest block is visible.
    m_receiptPane->verticalScrollBar()->setValue(m_receiptPane->verticalScrollBar()->maximum());
}

// A pending return disables the taken barcode, and a pending take disables the returned barcode.
// While either is pending, finishing, searching, removing and the grids are off. The quantity,
// discount, confirm and cancel controls are on only for the side that has a pending item.
void TFTroca::refreshState()
{
    const bool open = m_exchange.isOpen();
    const bool pendingReturn = m_pendingReturn.has_value();
    const bool pendingTake = m_pendingTake.has_value();
    const bool pending = pendingReturn || pendingTake;
    m_start->setEnabled(!open);
    m_cancel->setEnabled(open);
    m_finish->setEnabled(open && !pending);
    m_findSale->setEnabled(open && m_exchange.canChooseSale() && !pending);
    m_f2->setEnabled(open && !pending);
    m_f5->setEnabled(open && !pending);
    m_returnedBarcode->setEnabled(open && !pendingTake);
    m_returnedQuantity->setEnabled(pendingReturn);
    m_confirmReturned->setEnabled(pendingReturn);
    m_cancelReturned->setEnabled(pendingReturn);
    m_removeReturned->setEnabled(open && !pending && !m_exchange.returned().isEmpty());
    m_takenBarcode->setEnabled(open && !pendingReturn);
    m_takenQuantity->setEnabled(pendingTake);
    m_takenDiscount->setEnabled(pendingTake);
    m_confirmTaken->setEnabled(pendingTake);
    m_cancelTaken->setEnabled(pendingTake);
    m_removeTaken->setEnabled(open && !pending && !m_exchange.taken().isEmpty());
    m_returnedGrid->setEnabled(open && !pending);
    m_takenGrid->setEnabled(open && !pending);
}

} // namespace returns
