/*
 * Reprints a finished sale's non-fiscal receipt from the main database. search turns the chosen
 * field (the combo index cast to ReprintField) and the value or date range into a statement from
 * reprintSearch, then runs it on the VENDAS dataset along with a row count. Each change of the
 * current VENDAS row queries CAR for that sale, and the context menu can narrow the listing to the
 * current sale's rows. "Cupom" reads the recorded sale and builds the copy lines into m_receipt
 * and the preview. "Imprimir" hands those lines and m_receiptSale to the ReceiptPrinter, so a
 * receipt must be built before it can be printed.
 */
#include "pos/ui/tfreimpcupom.h"

#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "platform/operation_error.h"
#include "pos/receipt_builder.h"
#include "pos/recorded_receipt.h"
#include "pos/sale_reprint.h"
#include "shop/receipt_message.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace pos {

using platform::MessageIcon;

namespace {

const QString Attention = QStringLiteral("Atenção");
const QString NoRow = QStringLiteral("Nenhum registro selecionado!");

// Builds a read-only table with single-row selection, linking the model to the view's selection
// model; rows are the font height plus 6 px high.
QTableView* grid(const char* name, data::DatasetModel* model)
{
    auto* view = new QTableView;
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    model->linkSelection(view->selectionModel());
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// The mask takes digits as dd/mm/yyyy with '_' for blanks; the width fits one character more than
// a date, plus 16 px of margin.
QLineEdit* dateEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return edit;
}

} // namespace

TFReimpCupom::TFReimpCupom(platform::MessageService& messages, data::DataModule& main, ReceiptPrinter print,
                           QWidget* parent)
    : ScreenShell(messages, parent), m_main(main), m_print(std::move(print)),
      m_sales(main.dataset(QStringLiteral("VENDAS"))), m_receivables(main.dataset(QStringLiteral("CAR")))
{
    setTitle(QStringLiteral("2ª VIA DE CUPOM NÃO FISCAL"));

    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("cbCampo"));
    m_field->addItems({QStringLiteral("0-Nº da Venda"), QStringLiteral("1-Turno"), QStringLiteral("2-Data da Venda")});
    // No field is chosen at first: search maps index -1 to no field and refuses it.
    m_field->setCurrentIndex(-1);
    m_field->setPlaceholderText(QStringLiteral("Selecione..."));
    // Lets eventFilter warn when the user leaves the combo without choosing a field.
    m_field->installEventFilter(this);
    m_valueLabel = new QLabel(QStringLiteral("Valor:"));
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("edValor"));
    m_fromLabel = new QLabel(QStringLiteral("Data Inicial:"));
    m_from = dateEdit("edDataIni");
    m_toLabel = new QLabel(QStringLiteral("Data Final:"));
    m_to = dateEdit("edDataFin");
    m_search = makeButton(QStringLiteral("Localizar"), "btLocalizar");
    // The click goes through run, as every action wired in this constructor does.
    connect(m_search, &QPushButton::clicked, this, [this] { run([this] { search(); }); });

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Localizar por:")));
    criteria->addWidget(m_field);
    for (QWidget* w :
         {static_cast<QWidget*>(m_valueLabel), static_cast<QWidget*>(m_value), static_cast<QWidget*>(m_fromLabel),
          static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_toLabel), static_cast<QWidget*>(m_to)})
        criteria->addWidget(w);
    criteria->addWidget(m_search);
    criteria->addStretch();
    body()->addLayout(criteria);
    // Called by hand because the index was set to -1 before the signal below was connected: it
    // shows the value box and hides the date boxes.
    fieldChosen(-1);
    connect(m_field, &QComboBox::currentIndexChanged, this, &TFReimpCupom::fieldChosen);

    m_salesModel = new data::DatasetModel(*m_sales,
                                          {{QStringLiteral("NRVENDA"), QStringLiteral("Nº da Venda")},
                                           {QStringLiteral("DTCAD"), QStringLiteral("Data")},
                                           {QStringLiteral("HRCAD"), QStringLiteral("Hora")},
                                           {QStringLiteral("CODBARRAS"), QStringLiteral("Cód. Barras")},
                                           {QStringLiteral("NMPROD"), QStringLiteral("Produto")},
                                           {QStringLiteral("QTD"), QStringLiteral("Qtd.")},
                                           {QStringLiteral("UNIDMED"), QStringLiteral("UN")},
                                           {QStringLiteral("VLPROD"), QStringLiteral("Valor Unit.")},
                                           {QStringLiteral("VLSUBTOTAL"), QStringLiteral("Sub Total")},
                                           {QStringLiteral("VL_TOT_DESC"), QStringLiteral("Desc. (R$)")},
                                           {QStringLiteral("VLTOTALCOBRADO"), QStringLiteral("Total (R$)")},
                                           {QStringLiteral("TPPGTO"), QStringLiteral("Forma de Pgto.")},
                                           {QStringLiteral("NRAFCAIXA"), QStringLiteral("Turno")},
                                           {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}},
                                          this);
    // Column widths are indexed by the model's column list: 3 is Cód. Barras and 4 is Produto.
    m_salesGrid = grid("dbgVendas", m_salesModel);
    m_salesGrid->setColumnWidth(3, 120);
    m_salesGrid->setColumnWidth(4, 240);
    m_onlyThisSale = new QAction(QStringLiteral("Mostrar Apenas Itens Desta Venda"), this);
    m_onlyThisSale->setObjectName(QStringLiteral("mnApenasItensDestaVenda"));
    connect(m_onlyThisSale, &QAction::triggered, this, [this] { run([this] { onlyThisSale(); }); });
    m_salesGrid->addAction(m_onlyThisSale);
    // The grid's context menu shows the actions added to it, here only "Mostrar Apenas Itens Desta
    // Venda".
    m_salesGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each move of the current sale row queries CAR again, so the receivables grid follows the
    // selected sale.
    connect(m_sales.get(), &data::Dataset::currentRowChanged, this, [this] { run([this] { showReceivables(); }); });

    m_receivablesModel = new data::DatasetModel(*m_receivables,
                                                {{QStringLiteral("CODCAR"), QStringLiteral("Código")},
                                                 {QStringLiteral("DESCRCAR"), QStringLiteral("Histórico")},
                                                 {QStringLiteral("NRPARC"), QStringLiteral("Parcela")},
                                                 {QStringLiteral("QTDPARC"), QStringLiteral("Qtd. Parc.")},
                                                 {QStringLiteral("CODCLI"), QStringLiteral("Cód. Cliente")},
                                                 {QStringLiteral("NMCLI"), QStringLiteral("Cliente")},
                                                 {QStringLiteral("VLCOBRADO"), QStringLiteral("Valor Cobrado")},
                                                 {QStringLiteral("DTVENC"), QStringLiteral("Vencimento")},
                                                 {QStringLiteral("SITCAR"), QStringLiteral("Situação")}},
                                                this);
    m_receivablesGrid = grid("dbgCAR", m_receivablesModel);
    // Column 1 is Histórico and column 5 is Cliente in the receivables model.
    m_receivablesGrid->setColumnWidth(1, 150);
    m_receivablesGrid->setColumnWidth(5, 200);

    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("mmCupom"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(9);
    m_preview->setFont(fixed);
    // Wide enough for 45 fixed-pitch characters plus 24 px, with no wrapping, so receipt lines
    // keep their layout.
    m_preview->setMinimumWidth(m_preview->fontMetrics().horizontalAdvance(QString(45, QLatin1Char('0'))) + 24);

    auto* lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Itens vendidos:")));
    // The items grid takes three parts of the height for each part the receivables grid gets.
    lists->addWidget(m_salesGrid, 3);
    lists->addWidget(new QLabel(QStringLiteral("Contas a receber da venda:")));
    lists->addWidget(m_receivablesGrid, 1);
    auto* content = new QHBoxLayout;
    content->addLayout(lists, 1);
    content->addWidget(m_preview);
    body()->addLayout(content, 1);

    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("lblRegistros"));
    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("stbReimp"));
    status->setSizeGripEnabled(false);
    status->addWidget(m_count, 1);
    // Added to the outer layout, so the count sits below the body rather than inside it.
    layout()->addWidget(status);

    buttonRow()->addStretch();
    m_build = addButton(QStringLiteral("Cupom"), "btCupom", [this] { buildReceipt(); });
    m_printButton = addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { printReceipt(); });
    addButton(QStringLiteral("Fechar"), "btFechar", [this] { reject(); });
    resize(1100, 640);
}

// The explicit deletes run before the members are destroyed, so the views and models are gone
// before the unique_ptr datasets. A deleted QObject leaves its parent's child list, so the parent
// does not delete them a second time.
TFReimpCupom::~TFReimpCupom()
{
    // The grids go before the datasets they show.
    delete m_salesGrid;
    delete m_salesModel;
    delete m_receivablesGrid;
    delete m_receivablesModel;
}

bool TFReimpCupom::eventFilter(QObject* watched, QEvent* event)
{
    // The warning comes only when the combo still has no field as focus leaves it.
    if (watched == m_field && event->type() == QEvent::FocusOut && m_field->currentIndex() < 0) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only Tab, Shift+Tab and mouse moves warn; focus lost to another window or a popup passes
        // silently.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            messages().show(MessageIcon::Warning, Attention, QStringLiteral("Informe o campo de procura!"));
    }
    // The event is always passed on; the warning never stops the focus change.
    return ScreenShell::eventFilter(watched, event);
}

void TFReimpCupom::fieldChosen(int index)
{
    // Index 2 is "2-Data da Venda": it shows the two date boxes and hides the value. Every other
    // index, -1 included, shows the value box instead.
    const bool dates = index == 2;
    for (QWidget* w : {static_cast<QWidget*>(m_valueLabel), static_cast<QWidget*>(m_value)})
        w->setVisible(!dates);
    for (QWidget* w : {static_cast<QWidget*>(m_fromLabel), static_cast<QWidget*>(m_from),
                       static_cast<QWidget*>(m_toLabel), static_cast<QWidget*>(m_to)})
        w->setVisible(dates);
}

void TFReimpCupom::search()
{
    const int index = m_field->currentIndex();
    // The combo's order must match ReprintField: index 0 becomes value 0 and so on, and -1 becomes
    // no field.
    const std::optional<ReprintField> field =
        index < 0 ? std::nullopt : std::optional<ReprintField>(static_cast<ReprintField>(index));
    // A date box that doesn't parse as a date gives nullopt, which reprintSearch sees as a missing
    // date.
    const std::optional<QDate> from = core::ptbr::parseDate(m_from->text());
    const std::optional<QDate> to = core::ptbr::parseDate(m_to->text());
    ReprintStatement statement;
    try {
        // reprintSearch refuses bad criteria by throwing OperationError, which is shown here
        // instead of going on to query.
        statement = reprintSearch(field, m_value->text(), from, to);
    } catch (const platform::OperationError& refused) {
        refused.showWith(messages());
        // Focus goes to the box to correct. With no field it goes to the combo; with a non-date
        // field it goes to the value. With dates, both parsed leaves it on Data Inicial, and only
        // the start parsed moves it to Data Final. Otherwise it goes to Data Inicial.
        QWidget* focus = !field                             ? static_cast<QWidget*>(m_field)
                         : *field != ReprintField::SaleDate ? m_value
                         : from && to                       ? m_from
                         : from                             ? m_to
                                                            : m_from;
        focus->setFocus();
        return;
    }
    // Counted, so the status bar shows how many rows the new criteria found.
    runQuery(*m_sales, statement, true);
    // Called directly so CAR follows the new result even when no currentRowChanged arrives.
    showReceivables();
}

void TFReimpCupom::onlyThisSale()
{
    // A negative current row means the dataset has no row under the cursor, for example after a
    // search that found nothing.
    if (m_sales->currentRow() < 0) {
        messages().show(MessageIcon::Warning, Attention, NoRow);
        return;
    }
    // Requeries VENDAS with only the rows of the current sale number, counted again.
    runQuery(*m_sales, saleRows(currentSale()), true);
    showReceivables();
    // Clearing the built receipt means "Imprimir" needs a new "Cupom" after narrowing the list.
    m_preview->clear();
    m_receipt.clear();
}

void TFReimpCupom::buildReceipt()
{
    if (m_sales->currentRow() < 0) {
        messages().show(MessageIcon::Warning, Attention, NoRow);
        return;
    }
    // The sale number and NRCAD are both read from the current row before anything else queries
    // the connection.
    const qint32 number = currentSale();
    const std::optional<RecordedSale> sale =
        readRecordedSale(m_main.connection(), number, m_sales->value(QStringLiteral("NRCAD")).toLongLong());
    // With no recorded sale, the warning is the same as for no selection, and any receipt built
    // before stays in m_receipt and the preview.
    if (!sale) {
        messages().show(MessageIcon::Warning, Attention, NoRow);
        return;
    }
    // The copy is built from the company data, the recorded sale and the receipt message, each
    // read fresh from the main connection.
    m_receipt =
        receiptCopy(readReceiptCompany(m_main.connection()), *sale, shop::ReceiptMessage(m_main.connection()).read());
    // Keeps the number the lines were built for, so a later print names that sale even if the grid
    // row has moved since.
    m_receiptSale = number;
    m_preview->setPlainText(m_receipt.join(QLatin1Char('\n')));
}

void TFReimpCupom::printReceipt()
{
    // The list is empty until "Cupom" succeeds, and again after "Mostrar Apenas Itens Desta Venda"
    // clears it.
    if (m_receipt.isEmpty()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nenhum cupom carregado!"));
        return;
    }
    m_print(m_receipt, m_receiptSale);
}

void TFReimpCupom::runQuery(data::Dataset& dataset, const ReprintStatement& statement, bool counted)
{
    // The same params serve both the listing SQL and the count SQL below.
    dataset.setQuery(statement.sql, statement.params);
    if (counted) {
        // The count is a separate query on the main connection, for example "12 registro(s)
        // localizado(s)."; the receivables queries pass false so the label keeps the sales count.
        const int count = m_main.connection().queryValue(statement.countSql, statement.params).toInt();
        m_count->setText(QString::number(count) + QStringLiteral(" registro(s) localizado(s)."));
    }
}

void TFReimpCupom::showReceivables()
{
    // With no current sale, CAR is closed so its grid empties instead of showing the previous
    // sale's receivables.
    if (m_sales->currentRow() < 0) {
        m_receivables->close();
        return;
    }
    runQuery(*m_receivables, saleReceivables(currentSale()), false);
}

// A null NRVENDA converts to 0.
qint32 TFReimpCupom::currentSale() const { return m_sales->value(QStringLiteral("NRVENDA")).toInt(); }

} // namespace pos
