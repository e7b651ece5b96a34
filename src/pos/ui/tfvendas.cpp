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
#include "platform/session.h"
#include "platform/ui/ini_colour.h"
#include "pos/entry_pair.h"
#include "pos/item_discount.h"
#include "pos/kept_receipt_draft.h"
#include "pos/product_description_search.h"
#include "pos/receipt_builder.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_recording.h"
#include "pos/scale_label.h"
#include "pos/ui/tfalteracampoprocura.h"
#include "pos/ui/tflocprodbalvenda.h"
#include "pos/ui/tfseltabpreco.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace pos {

using core::Money;
using core::Quantity;
using platform::MessageIcon;

namespace {

const QString Idle = QStringLiteral("*****CAIXA LIVRE*****");
const QString Selling = QStringLiteral("*****VENDA EM ANDAMENTO*****");
const QString NotFound = QStringLiteral("*****ITEM NÃO LOCALIZADO*****");
const QString Weighing = QStringLiteral("*****LENDO O PESO NA BALANÇA*****");
// How long the change stays on the customer display once the screen is idle.
constexpr int ChangeShownMs = 15000;
const QString ModeNames[] = {QStringLiteral("Qtd. * Cód. Barras"), QStringLiteral("Qtd. * Cód. Cadastro"),
                             QStringLiteral("Descrição do Produto")};
const QString EnterConfirmsItem = QStringLiteral("[Enter] para confirmar item.");

QString grouped(Money m) { return core::ptbr::money(m); }
QString plain(Money m) { return core::ptbr::money(m, core::ptbr::Grouping::None); }

} // namespace

TFVendas::TFVendas(SaleScreenContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)),
      m_sale(std::make_unique<SaleInProgress>(m_ctx.databases, m_ctx.services.session, m_ctx.cash, m_ctx.root,
                                              m_ctx.clock))
{
    setObjectName(QStringLiteral("FVendas"));
    setWindowTitle(QStringLiteral("Balcora - VENDAS"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(windowedSize());

    auto* top = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    m_company = label("lblEmpresa");
    m_today = label("lblHoje");
    m_time = label("lblHora");
    m_seller = label("lblVendedor");
    header->addWidget(m_company, 1);
    header->addWidget(m_today);
    header->addWidget(m_time);
    header->addWidget(m_seller);
    top->addLayout(header);

    m_status = label("lblSTATUS", Idle);
    QFont big = m_status->font();
    big.setPointSize(18);
    big.setBold(true);
    m_status->setFont(big);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setAutoFillBackground(true);
    top->addWidget(m_status);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    // Entry row.
    auto* entry = new QGridLayout;
    m_modeCaption = label("lblIndicaCodProcura", ModeNames[0]);
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("edLocProd"));
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*,]*")), m_code));
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("edLocProdNM"));
    m_quantity = new QLineEdit;
    m_quantity->setObjectName(QStringLiteral("edQTD"));
    m_quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), m_quantity));
    m_unit = new QLineEdit;
    m_unit->setObjectName(QStringLiteral("edUNIMED"));
    m_unit->setReadOnly(true);
    m_price = new QLineEdit;
    m_price->setObjectName(QStringLiteral("ceVLPROD"));
    m_price->setReadOnly(true);
    m_price->setAlignment(Qt::AlignRight);
    m_quantity->setAlignment(Qt::AlignRight);
    entry->addWidget(m_modeCaption, 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Qtd.")), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("UN")), 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("Preço Unit.")), 0, 3);
    entry->addWidget(m_code, 1, 0);
    entry->addWidget(m_description, 1, 0);
    entry->addWidget(m_quantity, 1, 1);
    entry->addWidget(m_unit, 1, 2);
    entry->addWidget(m_price, 1, 3);
    entry->setColumnStretch(0, 3);
    left->addLayout(entry);

    // Item panel.
    auto* panel = new QGridLayout;
    panel->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO DO ITEM")), 0, 0, 1, 4);
    m_name = label("lblNMPROD");
    QFont nameFont = m_name->font();
    nameFont.setPointSize(14);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    panel->addWidget(m_name, 1, 0, 1, 4);
    m_barcode = label("lblCODBARRAS");
    m_productCode = label("lblCODPROD");
    m_group = label("lblNMGRUPO");
    m_maker = label("lblNMFABR");
    m_previous = label("lblQtdAnterior");
    panel->addWidget(m_barcode, 2, 0);
    panel->addWidget(m_productCode, 2, 1);
    panel->addWidget(m_group, 2, 2);
    panel->addWidget(m_maker, 2, 3);
    panel->addWidget(m_previous, 3, 0, 1, 4);
    m_itemSubtotal = label("lblSubTotalItem");
    m_itemDiscountPercent = label("lblPctDescItem");
    m_itemDiscount = label("lblDescItem");
    m_itemTotal = label("lblTotalItem");
    m_saleTotal = label("lblTotalVenda");
    QFont totalFont = m_saleTotal->font();
    totalFont.setPointSize(18);
    totalFont.setBold(true);
    m_saleTotal->setFont(totalFont);
    panel->addWidget(new QLabel(QStringLiteral("(+)Sub Total do Item")), 4, 0);
    panel->addWidget(new QLabel(QStringLiteral("(–)Desconto do Item")), 4, 1, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("(=)Total do Item")), 4, 3);
    panel->addWidget(m_itemSubtotal, 5, 0);
    panel->addWidget(m_itemDiscountPercent, 5, 1);
    panel->addWidget(m_itemDiscount, 5, 2);
    panel->addWidget(m_itemTotal, 5, 3);
    panel->addWidget(new QLabel(QStringLiteral("(=)Total da Venda")), 6, 3);
    panel->addWidget(m_saleTotal, 7, 3);
    left->addLayout(panel);

    // Items, the description results over them, and the wait caption.
    m_itemArea = new QStackedWidget;
    m_itemArea->setObjectName(QStringLiteral("pnlItens"));
    m_items = new QTableWidget(0, 8);
    m_items->setObjectName(QStringLiteral("JvDBGrid1"));
    m_items->setHorizontalHeaderLabels({QStringLiteral("Cód. Barras"), QStringLiteral("Nome do Produto"),
                                        QStringLiteral("Qtd."), QStringLiteral("UN"), QStringLiteral("Preço Unit."),
                                        QStringLiteral("Sub Total"), QStringLiteral("Desc. (R$)"),
                                        QStringLiteral("Total (R$)")});
    m_results = new QTableWidget(0, 12);
    m_results->setObjectName(QStringLiteral("JvDBGrid2"));
    m_results->setHorizontalHeaderLabels(
        {QStringLiteral("Cód."), QStringLiteral("Cód. Barras"), QStringLiteral("Nome do Produto"), QStringLiteral("UN"),
         QStringLiteral("Estoque atual"), QStringLiteral("Valor de Venda"), QStringLiteral("Valor de Venda 2"),
         QStringLiteral("Valor de Venda 3"), QStringLiteral("Nome do Grupo"), QStringLiteral("Referência"),
         QStringLiteral("Tamanho"), QStringLiteral("Cor")});
    for (QTableWidget* grid : {m_items, m_results}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setVisible(false);
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    m_items->horizontalHeader()->setStretchLastSection(false);
    m_items->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The figures as wide as their captions (the barcode as its digits): the
    // product's name takes the rest, and the item total stays in view.
    const QFontMetrics itemMetrics = m_items->horizontalHeader()->fontMetrics();
    for (int c = 0; c < m_items->columnCount(); ++c) {
        const QString caption = m_items->horizontalHeaderItem(c)->text();
        const QString widest = c == 0 ? QStringLiteral("7891234567890") : caption;
        m_items->setColumnWidth(c, qMax(itemMetrics.horizontalAdvance(widest), itemMetrics.horizontalAdvance(caption)) +
                                       20);
    }
    m_items->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* removeAction = new QAction(QStringLiteral("Excluir Item"), m_items);
    connect(removeAction, &QAction::triggered, this, [this] { run([this] { removeSelected(); }); });
    auto* refreshAction = new QAction(QStringLiteral("Atualizar"), m_items);
    connect(refreshAction, &QAction::triggered, this, [this] { run([this] { refreshItems(selectedRow()); }); });
    m_items->addActions({removeAction, refreshAction});
    connect(m_items, &QTableWidget::cellClicked, this, [this] {
        run([this] {
            if (const auto item = m_sale->item(selectedRow()))
                showItem(*item);
        });
    });
    auto* wait = label("lblAguarde", QStringLiteral("Aguarde, cancelando venda..."));
    wait->setAlignment(Qt::AlignCenter);
    m_itemArea->addWidget(m_items);
    m_itemArea->addWidget(m_results);
    m_itemArea->addWidget(wait);
    left->addWidget(m_itemArea, 1);

    // Two rows, so the screen fits the smaller monitor beside the receipt.
    auto* buttons = new QGridLayout;
    m_search = button("btLocProd", QStringLiteral("Localizar Item (F5)"), &TFVendas::productSearch);
    m_start = button("btInserir", QStringLiteral("Iniciar Venda"), &TFVendas::startSale);
    m_confirm = button("btConfirmar", QStringLiteral("Confirmar Item (Enter)"), &TFVendas::confirmPending);
    m_discount = button("btDesconto", QStringLiteral("Aplicar Desconto (F6)"), &TFVendas::giveDiscount);
    m_finish = button("btFinaVenda", QStringLiteral("Finalizar Venda (F7)"), &TFVendas::finishSale);
    m_cancel = button("btCancelaVenda", QStringLiteral("Cancelar Venda (F8)"), &TFVendas::cancelSale);
    auto* shortcuts = button("btAtalhos", QStringLiteral("?"), &TFVendas::showShortcuts);
    QPushButton* const row[] = {m_search, m_start, m_confirm, m_discount, m_finish, m_cancel, shortcuts};
    constexpr int PerRow = 4;
    for (int i = 0; i < int(std::size(row)); ++i)
        buttons->addWidget(row[i], i / PerRow, i % PerRow);
    left->addLayout(buttons);
    m_message = label("lblMsg");
    left->addWidget(m_message);
    middle->addLayout(left, 3);

    // Receipt preview.
    auto* receipt = new QVBoxLayout;
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(9);
    m_receiptHeader = new QPlainTextEdit;
    m_receiptHeader->setObjectName(QStringLiteral("reTOPO"));
    m_receiptBody = new QPlainTextEdit;
    m_receiptBody->setObjectName(QStringLiteral("RichEdit1"));
    for (QPlainTextEdit* box : {m_receiptHeader, m_receiptBody}) {
        box->setReadOnly(true);
        box->setFont(mono);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setFixedWidth(QFontMetrics(mono).horizontalAdvance(QString(43, QLatin1Char('X'))) + 24);
        box->setFocusPolicy(Qt::NoFocus);
    }
    m_receiptHeader->setFixedHeight(QFontMetrics(mono).lineSpacing() * 12 + 8);
    receipt->addWidget(m_receiptHeader);
    receipt->addWidget(m_receiptBody, 1);
    middle->addLayout(receipt, 0);
    top->addLayout(middle, 1);

    // Status bar panels.
    auto* bar = new QHBoxLayout;
    const QString panelTexts[8] = {QString(),
                                   QStringLiteral("(F2) Alterar campo de procura"),
                                   QStringLiteral("(F9) Cadastrar Cliente"),
                                   QStringLiteral("(F10) Carregar pré-venda"),
                                   QStringLiteral("Status do Servidor"),
                                   QString(),
                                   QStringLiteral("Tabela de Preço"),
                                   priceTableName(PriceTable::I)};
    for (int i = 0; i < 8; ++i) {
        m_panels[i] = label(QStringLiteral("stbPanel%1").arg(i).toLatin1().constData(), panelTexts[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        if (i > 0)
            bar->addWidget(m_panels[i]);
    }
    // The hint of the moment on a line of its own, so a long one never widens the window.
    m_panels[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_panels[0]);
    bar->addStretch(1);
    top->addLayout(bar);

    // Focus hints and colours of the entry fields.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    connect(m_code, &QLineEdit::returnPressed, this, [this] { run([this] { codeEntered(); }); });
    connect(m_description, &QLineEdit::returnPressed, this, [this] { run([this] { descriptionChosen(); }); });
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] { run([this] { quantityEntered(); }); });

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(2000);
    connect(m_clockTimer, &QTimer::timeout, this, [this] {
        m_time->setText(QStringLiteral("Hora: ") + m_ctx.clock().time().toString(QStringLiteral("hh:mm")));
    });
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(1000);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { checkServer(); });
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(500);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { blink(); });
    m_blinkTimer->start();

    // Settings of this terminal.
    const platform::IniFile config(m_ctx.root.configZozIni());
    const QString mode = config.readString(QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM"), ModeNames[0]);
    m_mode = mode == ModeNames[2]   ? SearchMode::Description
             : mode == ModeNames[1] ? SearchMode::RegistryCode
                                    : SearchMode::Barcode;
    m_modeCaption->setText(ModeNames[int(m_mode)]);
    QPalette grid = m_items->palette();
    const QColor gridColour =
        platform::iniColour(config.readInt64(QStringLiteral("FORMVENDAS"), QStringLiteral("COLOR"), 12615680));
    if (gridColour.isValid()) // "none" keeps the style's
        grid.setColor(QPalette::Base, gridColour);
    grid.setColor(QPalette::Text, Qt::white);
    m_items->setPalette(grid);
    m_scale = devices::readScaleSettings(config);
    m_display = std::make_unique<devices::CustomerDisplay>(devices::readCustomerDisplaySettings(config));
    m_displayIdleTimer = new QTimer(this);
    m_displayIdleTimer->setObjectName(QStringLiteral("tmTrocoNoVisor"));
    m_displayIdleTimer->setSingleShot(true);
    m_displayIdleTimer->setInterval(ChangeShownMs);
    connect(m_displayIdleTimer, &QTimer::timeout, this, [this] {
        if (m_idle)
            showOnDisplay(devices::idleText());
    });
}

TFVendas::~TFVendas() = default;

QLabel* TFVendas::label(const char* name, const QString& text)
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* TFVendas::button(const char* name, const QString& text, void (TFVendas::*slot)())
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(true); // Enter on a focused button presses it
    connect(b, &QPushButton::clicked, this, [this, slot] { run([this, slot] { (this->*slot)(); }); });
    return b;
}

void TFVendas::run(const std::function<void()>& action)
{
    forms::runScreenAction(m_ctx.services.messages, action);
    // A sale found recorded on the server when it was to change is closed.
    if (!m_sale->isOpen() && !m_start->isEnabled())
        backToIdle();
}

QSize TFVendas::windowedSize() const
{
    // The frame and title bar the window manager adds still have to fit the monitor.
    constexpr QSize Preferred(1024, 752);
    constexpr QSize Frame(8, 40);
    const QScreen* monitor = parentWidget() ? parentWidget()->screen() : screen();
    return monitor ? Preferred.boundedTo(monitor->availableGeometry().size() - Frame) : Preferred;
}

void TFVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_ctx.session.setReconnectionHandled(true);
    m_statusTimer->start();
    m_clockTimer->start();
    run([this] {
        const ReceiptCompany company = readReceiptCompany(m_ctx.databases.products());
        m_company->setText(company.fantasyName + QStringLiteral("  CNPJ: ") + company.cnpj);
    });
    const QDateTime now = m_ctx.clock();
    m_today->setText(QStringLiteral("Hoje: ") + core::ptbr::longDate(now.date()));
    m_time->setText(QStringLiteral("Hora: ") + now.time().toString(QStringLiteral("hh:mm")));
    m_seller->setText(QStringLiteral("Vendedor: ") + m_ctx.services.session.login());
    showEntryField();
    m_code->setEnabled(false);
    m_description->setEnabled(false);
    m_quantity->setEnabled(false);
    m_confirm->setEnabled(false);
    m_discount->setEnabled(false);
    m_finish->setEnabled(false);
    m_cancel->setEnabled(false);
    clearItemPanel();
    m_status->setText(Idle);
    m_status->setStyleSheet(QStringLiteral("color: lime; background: black;"));
    m_message->setText(QStringLiteral("(Esc) Sair"));
    showOnDisplay(devices::idleText());
    run([this] { resumeUnfinished(); });
    m_idle = true;
    if (m_start->isEnabled())
        m_start->setFocus();
}

void TFVendas::resumeUnfinished()
{
    if (!m_sale->resume())
        return;
    m_status->setText(Selling);
    m_status->setStyleSheet(QStringLiteral("color: aqua; background: black;"));
    m_search->setEnabled(false);
    m_start->setEnabled(false);
    m_finish->setEnabled(true);
    m_cancel->setEnabled(true);
    refreshItems();
    m_message->setText(QStringLiteral("(Alt + F4) Sair"));
    m_ctx.services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Foram verificadas vendas não finalizadas!"));
}

bool TFVendas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
        if (watched == m_description && !m_description->text().isEmpty()) {
            const int k = key->key();
            if (k == Qt::Key_Down || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Left) {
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
            static_cast<QWidget*>(watched)->setStyleSheet(in ? QStringLiteral("background: yellow;") : QString());
            if (in)
                m_panels[0]->setText(EnterConfirmsItem);
        } else if (watched == m_confirm && in) {
            m_panels[0]->setText(EnterConfirmsItem);
        } else if (watched == m_quantity && in) {
            m_panels[0]->setText(QStringLiteral("[Enter] para confirmar quantidade."));
        } else if (watched == m_start) {
            m_panels[0]->setText(in ? QStringLiteral("[Enter] para iniciar venda.") : QString());
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An Enter reaches the screen only when a field has acted on it already (the
// buttons take their own); the dialog must not press its default button, the
// first button that ever had the focus, with it as well.
void TFVendas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFVendas::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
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
        m_ctx.screens.open({QStringLiteral("TFCadCliente"), this});
        return true;
    case Qt::Key_F10:
        run([this] { loadPreSale(); });
        return true;
    case Qt::Key_F11:
        toggleFullScreen();
        return true;
    case Qt::Key_F12:
        run([this] { cancelPending(); });
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void TFVendas::reject()
{
    if (m_nameText == NotFound)
        setNameLabel({}, false);
    if (m_start->isEnabled() && !m_sale->isOpen()) {
        m_idle = true;
        close();
    }
}

void TFVendas::closeEvent(QCloseEvent* event)
{
    if (!m_idle) {
        m_ctx.services.messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                     QStringLiteral("Para sair, conclua ou cancele a venda em andamento!!"));
        event->ignore();
        return;
    }
    m_statusTimer->stop();
    m_clockTimer->stop();
    QDialog::closeEvent(event);
    QDialog::reject();
}

void TFVendas::showEntryField()
{
    const bool description = m_mode == SearchMode::Description;
    m_modeCaption->setText(ModeNames[int(m_mode)]);
    m_code->setVisible(!description);
    m_description->setVisible(description);
    // A resumed sale keeps its entry fields disabled.
    const bool open = m_sale->isOpen() && !m_start->isEnabled() && m_search->isEnabled();
    m_code->setEnabled(open && !description);
    m_description->setEnabled(open && description);
}

void TFVendas::startSale()
{
    m_displayIdleTimer->stop();
    m_previousQuantity = {};
    m_saleTotal->setText(grouped(Money()));
    m_sale->start();
    m_start->setEnabled(false);
    m_search->setEnabled(true);
    m_cancel->setEnabled(true);
    m_idle = false;
    m_message->clear();
    m_status->setText(Selling);
    m_status->setStyleSheet(QStringLiteral("color: aqua; background: black;"));
    showEntryField();
    m_code->clear();
    m_description->clear();
    rebuildReceipt();
    std::optional<PriceTable> table;
    if (m_ctx.choosePriceTable) {
        table = m_ctx.choosePriceTable(this);
    } else {
        TFSelTabPreco dialog(m_ctx.services.messages, this);
        if (dialog.exec() == QDialog::Accepted)
            table = dialog.chosen();
    }
    if (table)
        m_panels[7]->setText(priceTableName(*table));
    m_sale->setPriceTable(priceTableFromName(m_panels[7]->text()).value_or(PriceTable::I));
    (m_mode == SearchMode::Description ? static_cast<QWidget*>(m_description) : m_code)->setFocus();
}

void TFVendas::codeEntered()
{
    if (!m_sale->isOpen())
        return;
    const EntryPair pair = parseEntryPair(m_code->text());
    if (pair.result != EntryResult::Valid)
        throw entryPairError(pair.result);
    addByCode(pair.quantityText, pair.codeText,
              m_mode == SearchMode::RegistryCode ? LookupKey::RegistryCode : LookupKey::Barcode,
              m_code->text().contains(QLatin1Char('*')));
}

void TFVendas::addByCode(const QString& quantityText, const QString& code, LookupKey key, bool quantityTyped)
{
    setNameLabel({}, false);
    std::optional<SaleInProgress::Added> added;
    try {
        const std::optional<Quantity> weight = quantityTyped ? std::nullopt : scaleWeight(code, key);
        added = weight ? m_sale->addItem(*weight, code, key) : m_sale->addItem(quantityText, code, key);
    } catch (const platform::OperationError&) {
        m_code->setFocus();
        m_code->selectAll();
        throw;
    }
    if (!added) {
        itemNotFound();
        return;
    }
    afterItemPosted(*added);
}

std::optional<Quantity> TFVendas::scaleWeight(const QString& code, LookupKey key)
{
    if (!m_scale.enabled)
        return std::nullopt;
    const std::optional<SaleProduct> product = findSaleProduct(m_ctx.databases.products(), key, code);
    if (!product || !product->soldByWeight())
        return std::nullopt;
    return weigh();
}

Quantity TFVendas::weigh()
{
    setNameLabel(Weighing, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        if (m_nameText == Weighing)
            setNameLabel({}, false);
    });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return devices::readWeight(m_scale);
}

void TFVendas::showOnDisplay(const devices::DisplayText& text)
{
    if (!m_display || !m_display->isConfigured())
        return;
    try {
        m_display->show(text);
    } catch (const platform::OperationError& e) {
        m_display.reset();
        m_ctx.services.messages.show(e.icon(), e.caption(),
                                     e.text() + QStringLiteral("\r\nAs vendas continuam sem o visor."));
    }
}

void TFVendas::showChange(Money change)
{
    showOnDisplay(devices::changeText(change));
    m_displayIdleTimer->start();
}

void TFVendas::itemNotFound()
{
    QApplication::beep();
    clearItemPanel();
    setNameLabel(NotFound, true);
    QLineEdit* field = m_mode == SearchMode::Description ? m_description : m_code;
    field->setFocus();
    field->selectAll();
}

void TFVendas::afterItemPosted(const SaleInProgress::Added& added)
{
    m_pending.reset();
    m_previousQuantity = {};
    m_previousBlinking = false;
    m_previous->clear();
    showPostedItem(added);
    if (const int r = m_items->currentRow(); r >= 0 && r < m_shownItems.size()) {
        const SaleItem& item = m_shownItems[r];
        showOnDisplay(devices::itemText(item.name, item.quantity, item.unit, item.total));
    }
    m_code->clear();
    m_description->clear();
    m_description->setEnabled(m_mode == SearchMode::Description);
    m_code->setEnabled(m_mode != SearchMode::Description);
    (m_mode == SearchMode::Description ? static_cast<QWidget*>(m_description) : m_code)->setFocus();
    m_quantity->setEnabled(false);
    m_message->clear();
    m_itemArea->setEnabled(true);
    m_itemArea->setCurrentWidget(m_items);
    m_confirm->setEnabled(false);
    m_discount->setEnabled(true);
    m_finish->setEnabled(true);
    m_cancel->setEnabled(true);
}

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
    rebuildReceipt();
}

// Only the posted item is read again: its grid line and receipt block are
// replaced (a product already in the sale) or appended, and the total moves
// by the difference, so a scan costs the same at the last item as at the first.
void TFVendas::showPostedItem(const SaleInProgress::Added& added)
{
    const std::optional<SaleItem> item = m_sale->item(added.row);
    int r = 0;
    while (r < m_shownItems.size() && m_shownItems[r].row != added.row)
        ++r;
    if (!item || (added.merged && r == m_shownItems.size()) || m_receiptLines.size() != m_shownItems.size()) {
        refreshItems(added.row);
        return;
    }
    if (r == m_shownItems.size()) {
        m_shownItems.append(*item);
        m_items->setRowCount(r + 1);
    } else {
        m_shownTotal -= m_shownItems[r].total;
        m_shownItems[r] = *item;
    }
    m_shownTotal += item->total;
    setGridRow(r, *item);
    m_items->selectRow(r);
    showItem(*item);
    m_saleTotal->setText(grouped(m_shownTotal));
    putReceiptBlock(r);
}

void TFVendas::setGridRow(int r, const SaleItem& i)
{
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
        if (c >= 2 && c != 3)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == 0)
            cell->setData(Qt::UserRole, i.row);
        m_items->setItem(r, c, cell);
    }
}

void TFVendas::rebuildReceipt()
{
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
    const int lines = int(block.count(QLatin1Char('\n'))) + 1;
    QTextDocument* document = m_receiptBody->document();
    QTextCursor cursor(document);
    if (index == m_receiptLines.size()) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(index == 0 ? block : QLatin1Char('\n') + block);
        m_receiptLines.append(lines);
    } else {
        int first = 0;
        for (int k = 0; k < index; ++k)
            first += m_receiptLines[k];
        const QTextBlock last = document->findBlockByNumber(first + m_receiptLines[index] - 1);
        cursor.setPosition(document->findBlockByNumber(first).position());
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(block);
        m_receiptLines[index] = lines;
    }
    m_receiptBody->verticalScrollBar()->setValue(m_receiptBody->verticalScrollBar()->maximum());
}

ReceiptDraft TFVendas::receiptDraft()
{
    ReceiptDraft draft;
    draft.company = readReceiptCompany(m_ctx.databases.products());
    draft.saleNumber = m_sale->receiptNumber();
    draft.started = m_sale->receiptStart();
    draft.items = m_shownItems;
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
    m_nameBlinking = error;
}

void TFVendas::blink()
{
    m_blinkOn = !m_blinkOn;
    if (m_nameBlinking)
        m_name->setText(m_blinkOn ? m_nameText : QString());
    if (m_previousBlinking)
        m_previous->setText(m_blinkOn ? m_previousText : QString());
}

void TFVendas::descriptionEdited(const QString& text)
{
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
            if (p.stock.isZero())
                cell->setForeground(Qt::red);
            if (c == 5 + int(table))
                cell->setBackground(QColor(210, 255, 210));
            m_results->setItem(r, c, cell);
        }
    }
    m_foundRow = m_found.isEmpty() ? -1 : 0;
    if (m_foundRow >= 0)
        m_results->selectRow(0);
    m_itemArea->setCurrentWidget(m_results);
}

void TFVendas::walkDescriptions(int step)
{
    if (m_found.isEmpty())
        return;
    m_foundRow = qBound(0, m_foundRow + step, int(m_found.size()) - 1);
    m_results->selectRow(m_foundRow);
    m_description->setText(m_found[m_foundRow].name);
}

void TFVendas::descriptionChosen()
{
    m_itemArea->setCurrentWidget(m_items);
    if (m_description->text().trimmed().isEmpty())
        return;
    if (m_found.isEmpty() || m_foundRow < 0) {
        setNameLabel(NotFound, true);
        return;
    }
    m_pending = m_found[m_foundRow];
    m_description->setEnabled(false);
    m_previousQuantity = m_sale->quantityInSale(m_pending->code);
    m_quantity->setEnabled(true);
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
    m_discount->setEnabled(false);
    m_message->setText(QStringLiteral("(F12) Cancelar Item"));
    m_itemArea->setEnabled(false);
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
    const std::optional<Quantity> q = parseSaleQuantity(text);
    if (!q) {
        m_quantity->clear();
        m_quantity->setFocus();
        throw invalidQuantityError();
    }
    try {
        checkQuantityForUnit(*m_pending, *q);
    } catch (const platform::OperationError&) {
        m_quantity->clear();
        m_quantity->setFocus();
        throw;
    }
    if (m_pending->stock < *q) {
        m_quantity->clear();
        m_quantity->setFocus();
        throw SaleInProgress::stockShortage(m_pending->name, m_pending->stock);
    }
    setNameLabel(m_pending->name, false);
    showPendingAmounts();
    m_confirm->setEnabled(true);
    m_confirm->setFocus();
}

void TFVendas::showPendingAmounts()
{
    const Quantity q = parseSaleQuantity(m_quantity->text()).value_or(Quantity()) + m_previousQuantity;
    const Money price = m_pending->price(m_sale->priceTable());
    const bool promotion = m_pending->promotionApplies(m_ctx.clock().date());
    const Money subtotal = (price * q).roundedTo2();
    const Money discount = promotion ? (m_pending->promotionUnitDiscount * q).roundedTo2() : Money();
    m_itemSubtotal->setText(grouped(subtotal));
    m_itemDiscountPercent->setText(plain(promotion ? m_pending->promotionPercent : Money()) + QLatin1Char('%'));
    m_itemDiscount->setText(plain(discount));
    m_itemTotal->setText(grouped(subtotal - discount));
}

void TFVendas::confirmPending()
{
    if (!m_pending)
        return;
    const std::optional<Quantity> q = parseSaleQuantity(m_quantity->text());
    if (!q)
        throw invalidQuantityError();
    const auto added = m_sale->addItem(*q, QString::number(m_pending->code), LookupKey::RegistryCode);
    if (!added) {
        cancelPending();
        itemNotFound();
        return;
    }
    afterItemPosted(*added);
}

void TFVendas::dropPendingEntry()
{
    m_pending.reset();
    m_discount->setEnabled(m_items->rowCount() > 0);
    m_itemArea->setCurrentWidget(m_items);
    m_itemArea->setEnabled(true);
    m_quantity->setText(QStringLiteral("0"));
    m_quantity->setEnabled(false);
    m_confirm->setEnabled(false);
    clearItemPanel();
    m_previousQuantity = {};
}

void TFVendas::cancelPending()
{
    dropPendingEntry();
    m_message->clear();
    if (m_sale->isOpen() && !m_start->isEnabled() && m_search->isEnabled()) {
        QLineEdit* field = m_mode == SearchMode::Description ? m_description : m_code;
        field->setEnabled(true);
        field->setFocus();
    }
}

qint64 TFVendas::selectedRow() const
{
    const int r = m_items->currentRow();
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
    const int at = m_items->currentRow();
    refreshItems();
    if (m_items->rowCount() == 0) {
        m_discount->setEnabled(false);
        m_finish->setEnabled(false);
        m_cancel->setEnabled(true);
        clearItemPanel();
    } else {
        const int next = qMin(at, m_items->rowCount() - 1);
        m_items->selectRow(next);
        if (const auto item = m_sale->item(selectedRow()))
            showItem(*item);
    }
    QLineEdit* field = m_mode == SearchMode::Description ? m_description : m_code;
    if (field->isEnabled())
        field->setFocus();
}

void TFVendas::cancelSale()
{
    if (!m_ctx.services.messages.ask(MessageIcon::Question, QStringLiteral("Atenção"),
                                     QStringLiteral("Confirma cancelamento da venda?"), platform::DefaultButton::No))
        return;
    m_pending.reset();
    m_itemArea->setCurrentIndex(2);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        m_sale->cancel();
    } catch (...) {
        m_itemArea->setCurrentWidget(m_items);
        refreshItems();
        throw;
    }
    m_itemArea->setCurrentWidget(m_items);
    backToIdle();
}

void TFVendas::backToIdle()
{
    m_quantity->setEnabled(false);
    m_itemArea->setEnabled(true);
    m_cancel->setEnabled(false);
    m_idle = true;
    clearItemPanel();
    m_items->setRowCount(0);
    m_shownItems.clear();
    m_shownTotal = Money();
    m_saleTotal->clear();
    m_receiptHeader->clear();
    m_receiptBody->clear();
    m_receiptLines.clear();
    m_code->clear();
    m_code->setEnabled(false);
    m_description->clear();
    m_description->setEnabled(false);
    m_start->setEnabled(true);
    m_confirm->setEnabled(false);
    m_finish->setEnabled(false);
    m_discount->setEnabled(false);
    m_message->setText(QStringLiteral("(Esc) Sair"));
    m_status->setText(Idle);
    m_status->setStyleSheet(QStringLiteral("color: lime; background: black;"));
    if (!m_displayIdleTimer->isActive())
        showOnDisplay(devices::idleText());
    m_previousQuantity = {};
    m_search->setEnabled(true);
    m_start->setFocus();
}

void TFVendas::finishSale()
{
    if (m_pending)
        cancelPending();
    clearItemPanel();
    m_finishing = true;
    const Money total = m_sale->total();
    ReceiptDraft draft = receiptDraft();
    draft.totals = ReceiptDraft::Totals::Provisional;
    keepReceiptDraft(m_ctx.root, draft);
    showReceipt(draft);
    showOnDisplay(devices::totalText(total));
    forms::ScreenRequest request{QStringLiteral("TFFinaVenda"), this};
    request.callerTag = QStringLiteral("Vendas");
    m_ctx.screens.open(request);
    m_finishing = false;
    // Finishing closes the sale; otherwise its provisional totals go again.
    if (m_sale->items().isEmpty() && !QFile::exists(m_ctx.root.nrVendaIni())) {
        m_sale = std::make_unique<SaleInProgress>(m_ctx.databases, m_ctx.services.session, m_ctx.cash, m_ctx.root,
                                                  m_ctx.clock);
        backToIdle();
    } else {
        ReceiptDraft kept = receiptDraft();
        if (kept.totals == ReceiptDraft::Totals::Provisional) {
            kept.totals = ReceiptDraft::Totals::None;
            keepReceiptDraft(m_ctx.root, kept);
        }
        refreshItems(selectedRow());
    }
}

void TFVendas::giveDiscount()
{
    if (selectedRow() == 0)
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Nenhum item selecionado para desconto!"));
    m_sale->requireChangeable(SaleChange::Alter);
    forms::ScreenRequest request{QStringLiteral("TFDesconto"), this};
    request.callerTag = QStringLiteral("Vendas");
    request.title = QStringLiteral("APLICAR DESCONTO");
    m_ctx.screens.open(request);
    refreshItems(selectedRow());
}

std::unique_ptr<DiscountMode> TFVendas::discountMode()
{
    const qint64 row = selectedRow();
    if (!m_sale->isOpen() || row == 0)
        return nullptr;
    return std::make_unique<SaleItemDiscountMode>(
        m_ctx.databases, [row] { return row; }, [this](qint64 discounted) { refreshItems(discounted); });
}

void TFVendas::productSearch()
{
    if (m_ctx.databases.clientOffline())
        throw platform::OperationError(
            MessageIcon::Warning, QStringLiteral("Servidor indisponível"),
            QStringLiteral("Opção de consulta indisponível!\r\nNo entanto, é possível realizar "
                           "vendas, bastando\r\ninformar o código de barras do item desejado."));
    if (m_nameText == NotFound)
        setNameLabel({}, false);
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
    if (!product)
        return;
    setNameLabel({}, false);
    if (!m_sale->isOpen())
        startSale();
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
    m_code->setText(*quantity + QLatin1Char('*') + code);
    m_code->setFocus();
}

void TFVendas::scaleLabel()
{
    if (m_start->isEnabled()) {
        m_start->setFocus();
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Inicie uma venda antes de informar um código de balança!"));
    }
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
    if (m_mode != SearchMode::Description)
        m_code->setText(*entry);
    addByCode(pair.quantityText, pair.codeText, LookupKey::Barcode);
}

void TFVendas::changeSearchMode()
{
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
    m_mode = SearchMode(qBound(0, **answer, 2));
    showEntryField();
    if (m_sale->isOpen() && !m_start->isEnabled() && m_search->isEnabled())
        (m_mode == SearchMode::Description ? static_cast<QWidget*>(m_description) : m_code)->setFocus();
}

void TFVendas::loadPreSale()
{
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
    run([this, preSale] {
        m_sale->loadPreSale(preSale);
        m_idle = false;
        m_previousQuantity = {};
        m_message->clear();
        m_status->setText(Selling);
        m_status->setStyleSheet(QStringLiteral("color: aqua; background: black;"));
        // Its items come from the pre-sale: none is added here.
        m_start->setEnabled(false);
        m_search->setEnabled(false);
        m_code->setEnabled(false);
        m_description->setEnabled(false);
        m_finish->setEnabled(true);
        m_cancel->setEnabled(true);
        refreshItems();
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

void TFVendas::checkServer()
{
    if (!m_ctx.databases.clientInstall()) {
        m_statusTimer->stop();
        return;
    }
    platform::Session& session = m_ctx.session;
    if (m_ctx.serverOnline && m_ctx.serverOnline()) {
        m_panels[5]->setText(QStringLiteral("Online"));
        // The resynchronisation waits while an item or a finishing is under way.
        QWidget* modal = QApplication::activeModalWidget();
        if (session.reconnectionHandled() || m_pending || m_finishing || (modal && modal != this))
            return;
        session.setReconnectionHandled(true);
        m_statusTimer->stop();
        forms::ScreenRequest request{QStringLiteral("TFServDesc"), this};
        request.callerTag = QStringLiteral("Vendas");
        m_ctx.screens.open(request);
        m_statusTimer->start();
    } else {
        m_panels[5]->setText(QStringLiteral("OffLine"));
        if (m_ctx.menusEnabled)
            m_ctx.menusEnabled(false);
        session.setReconnectionHandled(false);
    }
}

} // namespace pos
