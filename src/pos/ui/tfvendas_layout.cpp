/*
 * Builds the whole sale screen into a dialog and keeps a pointer to each widget the screen works
 * with. Across the top are a header row and a status banner. Below them, a left column holds the
 * entry row, the item panel, a stacked area (items grid, search results, wait caption), the
 * buttons and a message line; the receipt preview sits on the right. The status bar runs along the
 * bottom. Every pointer field stays null until buildLayout has run, and the widgets belong to the
 * dialog, not to this struct.
 */
#include "pos/ui/tfvendas_layout.h"

#include "pos/price_table.h"
#include "pos/ui/sale_items_grid.h"
#include "pos/ui/sale_screen_settings.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

// Creates the label without a parent and gives it a name that code can find it by. It gets its
// parent when it is added to a layout that sits on the dialog, so the dialog deletes it.
QLabel* label(const char* name, const QString& text = {})
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(const char* name, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(true); // Enter on a focused button presses it
    return b;
}

} // namespace

void TFVendasLayout::buildLayout(QDialog& screen)
{
    // Building the top layout on the dialog installs it there, so each widget and nested layout
    // added below becomes a child of screen.
    auto* top = new QVBoxLayout(&screen);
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

    // The banner is 18-point bold and centred. Auto-fill lets a palette background colour show
    // behind its text.
    m_status = label("lblSTATUS");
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
    // The caption starts as the name of SaleSearchMode::Barcode.
    m_modeCaption = label("lblIndicaCodProcura", saleSearchModeName(SaleSearchMode::Barcode));
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("edLocProd"));
    // Allows only digits, '*' and ',', in any number including none. Any other key is refused as
    // it is typed.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*,]*")), m_code));
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("edLocProdNM"));
    m_quantity = new QLineEdit;
    m_quantity->setObjectName(QStringLiteral("edQTD"));
    // Allows only digits and commas, so no sign, dot or space can be typed.
    m_quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), m_quantity));
    m_unit = new QLineEdit;
    m_unit->setObjectName(QStringLiteral("edUNIMED"));
    // Unit and price are only shown. Both are read-only, and the price is right-aligned like the
    // quantity.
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
    // Column 0, which holds the caption and the code box, has the only non-zero stretch, so it
    // takes the spare width of the row.
    entry->setColumnStretch(0, 3);
    left->addLayout(entry);

    // Item panel.
    auto* panel = new QGridLayout;
    // The panel has four columns. The caption, the name and the previous-quantity line span all
    // four. In the totals rows, the discount caption covers both the percent cell and the amount
    // cell (columns 1 and 2).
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
    // The sale total also uses 18-point bold and sits under its caption in column 3.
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
    // The eight labels below name the items grid's columns in order, from barcode to item total.
    m_items = new SaleItemsGrid(8);
    m_items->setObjectName(QStringLiteral("JvDBGrid1"));
    m_items->setHorizontalHeaderLabels({QStringLiteral("Cód. Barras"), QStringLiteral("Nome do Produto"),
                                        QStringLiteral("Qtd."), QStringLiteral("UN"), QStringLiteral("Preço Unit."),
                                        QStringLiteral("Sub Total"), QStringLiteral("Desc. (R$)"),
                                        QStringLiteral("Total (R$)")});
    // The results table starts with no rows and twelve columns, one per label below.
    m_results = new QTableWidget(0, 12);
    m_results->setObjectName(QStringLiteral("JvDBGrid2"));
    m_results->setHorizontalHeaderLabels(
        {QStringLiteral("Cód."), QStringLiteral("Cód. Barras"), QStringLiteral("Nome do Produto"), QStringLiteral("UN"),
         QStringLiteral("Estoque atual"), QStringLiteral("Valor de Venda"), QStringLiteral("Valor de Venda 2"),
         QStringLiteral("Valor de Venda 3"), QStringLiteral("Nome do Grupo"), QStringLiteral("Referência"),
         QStringLiteral("Tamanho"), QStringLiteral("Cor")});
    // The cast gives both grids one pointer type for the braced list. Both become read-only,
    // select one whole row at a time and hide row numbers.
    for (QTableWidget* grid : {static_cast<QTableWidget*>(m_items), m_results}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setVisible(false);
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    // A line per item, drawn without wrapping, and a header that stays as it
    // is when the selected line moves: a scan repaints no more than it must.
    m_items->setWordWrap(false);
    m_items->horizontalHeader()->setHighlightSections(false);
    // This undoes the stretch-last setting the loop just made, but only for the items grid, so the
    // name column stretches instead of the total. These lines must come after the loop.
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
    // With this policy, a right-click shows the widget's own actions, so the two actions added
    // below make up the menu. Both actions are parented to the grid.
    m_items->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_removeAction = new QAction(QStringLiteral("Excluir Item"), m_items);
    m_refreshAction = new QAction(QStringLiteral("Atualizar"), m_items);
    m_items->addActions({m_removeAction, m_refreshAction});
    // The caption is centred within the whole page it fills.
    auto* wait = label("lblAguarde", QStringLiteral("Aguarde, cancelando venda..."));
    wait->setAlignment(Qt::AlignCenter);
    // The order of adding sets the page indices 0, 1 and 2. The first page added is the one shown
    // at start.
    m_itemArea->addWidget(m_items);
    m_itemArea->addWidget(m_results);
    m_itemArea->addWidget(wait);
    left->addWidget(m_itemArea, 1);

    // Two rows, so the screen fits the smaller monitor beside the receipt.
    auto* buttons = new QGridLayout;
    m_search = button("btLocProd", QStringLiteral("Localizar Item (F5)"));
    m_start = button("btInserir", QStringLiteral("Iniciar Venda"));
    m_confirm = button("btConfirmar", QStringLiteral("Confirmar Item (Enter)"));
    m_discount = button("btDesconto", QStringLiteral("Aplicar Desconto (F6)"));
    m_finish = button("btFinaVenda", QStringLiteral("Finalizar Venda (F7)"));
    m_cancel = button("btCancelaVenda", QStringLiteral("Cancelar Venda (F8)"));
    m_shortcuts = button("btAtalhos", QStringLiteral("?"));
    // Button i goes to row i / 4 and column i % 4. Indices 0 to 3 fill row 0, and 4 to 6 fill row
    // 1, so m_shortcuts (index 6) lands at row 1, column 2.
    QPushButton* const row[] = {m_search, m_start, m_confirm, m_discount, m_finish, m_cancel, m_shortcuts};
    constexpr int PerRow = 4;
    for (int i = 0; i < int(std::size(row)); ++i)
        buttons->addWidget(row[i], i / PerRow, i % PerRow);
    left->addLayout(buttons);
    m_message = label("lblMsg");
    left->addWidget(m_message);
    // The left column has stretch 3 and the receipt column has stretch 0, so all extra width goes
    // to the left.
    middle->addLayout(left, 3);

    // Receipt preview.
    auto* receipt = new QVBoxLayout;
    // The TypeWriter hint makes font matching pick some monospaced font if this family is not
    // installed.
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
        // Fixed width is the advance of 43 'X's plus 24. In a monospaced font, any line of 43
        // characters fits without scrolling.
        box->setFixedWidth(QFontMetrics(mono).horizontalAdvance(QString(43, QLatin1Char('X'))) + 24);
        box->setFocusPolicy(Qt::NoFocus);
    }
    // The header box is always twelve lines tall, plus 8.
    m_receiptHeader->setFixedHeight(QFontMetrics(mono).lineSpacing() * 12 + 8);
    receipt->addWidget(m_receiptHeader);
    receipt->addWidget(m_receiptBody, 1);
    middle->addLayout(receipt, 0);
    top->addLayout(middle, 1);

    // Status bar panels.
    auto* bar = new QHBoxLayout;
    // Panels 0 and 5 start empty. Panel 7 starts with the name of price table I, next to its
    // caption in panel 6.
    const QString panelTexts[8] = {QString(),
                                   QStringLiteral("(F2) Alterar campo de procura"),
                                   QStringLiteral("(F9) Cadastrar Cliente"),
                                   QStringLiteral("(F10) Carregar pré-venda"),
                                   QStringLiteral("Status do Servidor"),
                                   QString(),
                                   QStringLiteral("Tabela de Preço"),
                                   priceTableName(PriceTable::I)};
    for (int i = 0; i < 8; ++i) {
        // The names run from stbPanel0 to stbPanel7. The temporary byte array lives until the
        // statement ends, and that covers label's use of the name.
        m_panels[i] = label(QStringLiteral("stbPanel%1").arg(i).toLatin1().constData(), panelTexts[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        // Panel 0 is left out of the bar and added on its own row above it, just below.
        if (i > 0)
            bar->addWidget(m_panels[i]);
    }
    // The hint of the moment on a line of its own, so a long one never widens the window.
    m_panels[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_panels[0]);
    // The trailing stretch keeps panels 1 to 7 packed to the left.
    bar->addStretch(1);
    top->addLayout(bar);
}

} // namespace pos
