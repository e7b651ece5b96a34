/*
 * Builds and runs the screen that finds recorded sales and cancels one of them. The filter buttons
 * go through run() into search, showAll or showOnlyThisSale, which query the sales dataset via
 * runSearch and then either load one sale with showSale or blank the panel with clearSale. The
 * loaded sale is kept in m_sale: showSale sets it, clearSale resets it, and the cancel button is
 * enabled only while it holds a sale. showSale also points the receivables dataset at that sale's
 * accounts, whose current row feeds the detail labels through showReceivable. cancelSale builds an
 * order from m_sale and the current receivable and hands it to the context's confirm callback.
 */
#include "returns/ui/tfcancvenda.h"

#include "core/ptbr.h"
#include "data/column_table.h"
#include "data/dataset_model.h"
#include "data/values.h"
#include "forms/date_field.h"
#include "forms/grid_columns.h"
#include "forms/row_look_delegate.h"
#include "platform/operation_error.h"
#include "returns/cancellation_search.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace returns {

namespace {

using core::Money;

// Grey is the look for rows whose CANCELADO field is set, in both the item grid and the
// receivables grid.
const QColor Cancelled(150, 150, 150);
// Red marks item rows with a quantity exchanged.
const QColor Exchanged(Qt::red);

// Makes the bold, right-aligned value labels. The minimum width fits the text "000.000,00" plus 8
// px, so amounts of that size keep a steady width.
QLabel* valueLabel(const char* objectName)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000.000,00")) + 8);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

// Every grid on the screen is read-only and selects one whole row at a time. Row height is the
// font height plus 8 px.
QTableView* gridView(const char* objectName)
{
    auto* grid = new QTableView;
    grid->setObjectName(QString::fromLatin1(objectName));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

// Each entry pairs a sales dataset field with its column caption. The constructor calls this once
// for the model and once for fitGridColumns, so both see the same list.
QList<data::GridColumn> itemColumns()
{
    const char* columns[][2] = {
        {"NRVENDA", "Nº da Venda"},
        {"CODBARRAS", "Cód. Barras"},
        {"CODPROD", "Cód."},
        {"NMPROD", "Nome do Produto"},
        {"UNIDMED", "UN"},
        {"QTD", "Qtd."},
        {"VLPROD", "Preço de Venda"},
        {"VLSUBTOTAL", "Sub Total"},
        {"VL_TOT_ACRES", "Acréscimo (R$)"},
        {"VL_TOT_DESC", "Desconto (R$)"},
        {"VLTOTALCOBRADO", "Total Cobrado (R$)"},
        {"HRCAD", "Hora"},
        {"TROCADO", "Qtd. Trocado"},
        {"HRCANCELAMENTO", "Hora Cancelamento"},
        {"USUARIO", "Vendedor"},
        {"USUARIOQUECANCELOU", "Usuário que cancelou a venda"},
    };
    QList<data::GridColumn> list;
    data::appendColumns(list, columns);
    return list;
}

// Each entry is a receivables field paired with its caption, used the same way as itemColumns.
QList<data::GridColumn> receivableColumns()
{
    const char* columns[][2] = {
        {"NRPARC", "Parcela"},          {"VLCAR", "Valor"},
        {"VLDESC", "Desconto"},         {"VLACRES", "Acréscimo"},
        {"VLCOBRADO", "Total Cobrado"}, {"VLPG", "Total Pago"},
        {"SLDDEV", "Saldo Devedor"},    {"DESCRCAR", "Descrição"},
        {"SITCAR", "Situação"},         {"DTVENC", "Vencimento"},
        {"DTPGTO", "Pagamento"},        {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},         {"CODLANCCAIXA", "Lançamentos"},
        {"OBS", "Observações"},         {"HRCANCELAMENTO", "Hora Cancelamento"},
        {"TPDOC", "Tipo Doc."},         {"NRDOC", "Nº Doc."},
    };
    QList<data::GridColumn> list;
    data::appendColumns(list, columns);
    return list;
}

// Rounds to two decimals before formatting, so every amount on the screen shows cents the same
// way.
QString amount(Money m) { return core::ptbr::money(m.roundedTo2()); }

} // namespace

TFCancVenda::TFCancVenda(CancellationScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("FCancVenda"));
    setTitle(QStringLiteral("CANCELAMENTO DE VENDAS (BETA)"));

    // Search.
    auto* filters = new QGroupBox;
    filters->setObjectName(QStringLiteral("pnlFiltro"));
    auto* filterGrid = new QGridLayout(filters);
    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("cbLocalizarPor"));
    // The position of each entry is cast straight to CancellationSearchField by search and
    // compared with SaleDate by fieldChosen. The order here must therefore follow that enum.
    m_field->addItems({QStringLiteral("0-Nº da Venda"), QStringLiteral("1-Turno"), QStringLiteral("2-Data da Venda")});
    // Leaves no field chosen. This runs before the signal is connected, so the explicit
    // fieldChosen(-1) at the end of the constructor sets the initial visibility.
    m_field->setCurrentIndex(-1);
    filterGrid->addWidget(new QLabel(QStringLiteral("Localizar por:")), 0, 0, Qt::AlignRight);
    filterGrid->addWidget(m_field, 0, 1);
    m_valueLabel = new QLabel(QStringLiteral("Valor de Pesquisa:"));
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("edValor"));
    m_value->setMaxLength(18);
    m_fromLabel = new QLabel(QStringLiteral("Data inicial:"));
    m_from = forms::periodDateEdit("edDataInicial");
    m_toLabel = new QLabel(QStringLiteral("Data final:"));
    m_to = forms::periodDateEdit("edDataFinal");
    auto* valueRow = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(m_valueLabel), static_cast<QWidget*>(m_value), static_cast<QWidget*>(m_fromLabel),
          static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_toLabel), static_cast<QWidget*>(m_to)})
        valueRow->addWidget(w);
    valueRow->addStretch();
    filterGrid->addLayout(valueRow, 0, 2);
    auto* searchButtons = new QHBoxLayout;
    QPushButton* find = makeButton(QStringLiteral("Localizar"), "btLocalizar");
    QPushButton* all = makeButton(QStringLiteral("Todos"), "btTodos");
    m_cancel = makeButton(QStringLiteral("Cancelar Venda"), "btCancelarVenda");
    // Stays disabled until showSale loads a sale. clearSale disables it again.
    m_cancel->setEnabled(false);
    m_onlyThis = makeButton(QStringLiteral("Mostrar apenas os registros desta venda"), "btMostrarVenda");
    m_onlyThis->setToolTip(QStringLiteral("Mostrar apenas os registros da venda selecionada"));
    m_onlyThis->setMinimumWidth(m_onlyThis->fontMetrics().horizontalAdvance(m_onlyThis->text()) + 24);
    for (QPushButton* b : {find, all, m_cancel, m_onlyThis})
        searchButtons->addWidget(b);
    searchButtons->addStretch();
    filterGrid->addLayout(searchButtons, 1, 0, 1, 3);
    filterGrid->setColumnStretch(2, 1);
    body()->addWidget(filters);

    // The sale shown.
    auto* panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("pnlVenda"));
    auto* panelLayout = new QHBoxLayout(panel);
    auto* identity = new QGridLayout;
    m_number = valueLabel("lblNrVenda");
    m_date = valueLabel("lblDataVenda");
    m_shift = valueLabel("lblTurnoVenda");
    identity->addWidget(new QLabel(QStringLiteral("Nº da Venda.....:")), 0, 0);
    identity->addWidget(m_number, 0, 1);
    identity->addWidget(new QLabel(QStringLiteral("Data Venda......:")), 1, 0);
    identity->addWidget(m_date, 1, 1);
    identity->addWidget(new QLabel(QStringLiteral("Turno Venda....:")), 2, 0);
    identity->addWidget(m_shift, 2, 1);
    panelLayout->addLayout(identity);
    auto* payment = new QGroupBox(QStringLiteral("Distribuição do Pagamento"));
    auto* paymentGrid = new QGridLayout(payment);
    m_cash = valueLabel("lblDinheiro");
    m_credit = valueLabel("lblAPrazo");
    m_debit = valueLabel("lblCartaoDeb");
    m_creditCard = valueLabel("lblCartaoCred");
    m_pix = valueLabel("lblPix");
    const std::pair<const char*, QLabel*> parts[] = {{"Dinheiro", m_cash},
                                                     {"À Prazo", m_credit},
                                                     {"Cartão Déb.", m_debit},
                                                     {"Cartão Créd.", m_creditCard},
                                                     {"PIX", m_pix}};
    // Lays the five payment pairs out two per row: row i / 2, with the caption in column (i % 2) *
    // 2 and the value beside it. For example, PIX (i = 4) lands in row 2, column 0.
    for (int i = 0; i < int(std::size(parts)); ++i) {
        paymentGrid->addWidget(new QLabel(QString::fromUtf8(parts[i].first)), i / 2, (i % 2) * 2);
        paymentGrid->addWidget(parts[i].second, i / 2, (i % 2) * 2 + 1);
    }
    panelLayout->addWidget(payment);
    auto* cancellation = new QGroupBox(QStringLiteral("Cancelamento"));
    auto* cancellationGrid = new QGridLayout(cancellation);
    m_cancelShift = valueLabel("lblTurnoCanc");
    m_cancelDate = valueLabel("lblDataCanc");
    cancellationGrid->addWidget(new QLabel(QStringLiteral("Turno")), 0, 0);
    cancellationGrid->addWidget(m_cancelShift, 0, 1);
    cancellationGrid->addWidget(new QLabel(QStringLiteral("Data")), 1, 0);
    cancellationGrid->addWidget(m_cancelDate, 1, 1);
    panelLayout->addWidget(cancellation);
    auto* totals = new QGridLayout;
    m_charged = valueLabel("lblTotalCobrado");
    m_exchanged = valueLabel("lblTotalTrocado");
    m_cancellable = valueLabel("lblTotalCancelavel");
    totals->addWidget(new QLabel(QStringLiteral("Total Cobrado")), 0, 0);
    totals->addWidget(m_charged, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total em Itens Trocados")), 1, 0);
    totals->addWidget(m_exchanged, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total que poderá ser cancelado")), 2, 0);
    totals->addWidget(m_cancellable, 2, 1);
    panelLayout->addLayout(totals);
    panelLayout->addStretch();
    body()->addWidget(panel);

    // Items.
    m_items = gridView("dbgItens");
    // The item grid reads the sales dataset directly. Column widths come from the VENDAS table
    // metadata.
    m_itemModel = new data::DatasetModel(*m_context.sales, itemColumns(), this);
    m_items->setModel(m_itemModel);
    forms::fitGridColumns(m_items, itemColumns(), m_context.sales->connection().metadata(QStringLiteral("VENDAS")));
    m_itemModel->linkSelection(m_items->selectionModel());
    // Cancelled rows are grey with the second flag set. Rows with TROCADO above zero are red, and
    // the flag is set only when TROCADO reaches QTD. For example, QTD 3 with TROCADO 1 is red
    // without the flag, and TROCADO 3 is red with it.
    m_items->setItemDelegate(new forms::RowLookDelegate(
        [this](int row) {
            const data::Dataset& d = *m_context.sales;
            if (!d.valueAt(row, QStringLiteral("CANCELADO")).isNull())
                return forms::RowLook{Cancelled, true};
            const core::Quantity exchanged = data::quantityOf(d.valueAt(row, QStringLiteral("TROCADO")));
            if (exchanged > core::Quantity())
                return forms::RowLook{Exchanged, exchanged >= data::quantityOf(d.valueAt(row, QStringLiteral("QTD")))};
            return forms::RowLook{};
        },
        m_items));
    // At least 900 px wide and eight rows tall.
    m_items->setMinimumSize(900, m_items->verticalHeader()->defaultSectionSize() * 8);
    m_items->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The right-click action repeats the "only this sale" button's caption and is wired to the
    // same handler below.
    auto* onlyThisAction = new QAction(m_onlyThis->text(), m_items);
    onlyThisAction->setObjectName(QStringLiteral("mnuMostrarVenda"));
    m_items->addAction(onlyThisAction);
    body()->addWidget(m_items, 1);
    m_footers = new QLabel;
    m_footers->setObjectName(QStringLiteral("lblRodape"));
    body()->addWidget(m_footers);

    // Receivables, collapsed while the sale has none.
    m_receivablesToggle = new QToolButton;
    m_receivablesToggle->setObjectName(QStringLiteral("btContasReceber"));
    m_receivablesToggle->setText(QStringLiteral("CONTAS A RECEBER"));
    m_receivablesToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Checkable, so the button doubles as the open/closed state of the receivables panel.
    // setReceivablesShown keeps the arrow in step.
    m_receivablesToggle->setCheckable(true);
    m_receivablesToggle->setAutoRaise(true);
    m_receivablesToggle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    body()->addWidget(m_receivablesToggle);
    m_receivablesBox = new QFrame;
    m_receivablesBox->setObjectName(QStringLiteral("pnlContasReceber"));
    m_receivablesBox->setFrameShape(QFrame::StyledPanel);
    auto* boxLayout = new QVBoxLayout(m_receivablesBox);
    auto* receivableInfo = new QGridLayout;
    m_receivableDate = valueLabel("lblDataConta");
    m_receivableShift = valueLabel("lblTurnoConta");
    m_receivableDocument = valueLabel("lblDocumento");
    m_receivableCustomer = valueLabel("lblCliente");
    // The customer name reads left to right, unlike the amounts in the other value labels.
    m_receivableCustomer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_receivablesCharged = valueLabel("lblCarCobrado");
    m_receivablesPaid = valueLabel("lblCarPago");
    m_receivablesDue = valueLabel("lblCarSaldo");
    const std::pair<const char*, QLabel*> info[] = {
        {"Data da Conta", m_receivableDate},     {"Turno", m_receivableShift},
        {"Documento", m_receivableDocument},     {"Cliente", m_receivableCustomer},
        {"Total Cobrado", m_receivablesCharged}, {"Total Pago", m_receivablesPaid},
        {"Saldo Devedor", m_receivablesDue}};
    // Puts the first four captions and values in row 0 and the last three in row 2, at column (i %
    // 4) * 2. For example, "Saldo Devedor" (i = 6) goes to row 2, column 4. The count 7 must match
    // the size of info.
    for (int i = 0; i < 7; ++i) {
        receivableInfo->addWidget(new QLabel(QString::fromUtf8(info[i].first)), i < 4 ? 0 : 2, (i % 4) * 2);
        receivableInfo->addWidget(info[i].second, i < 4 ? 0 : 2, (i % 4) * 2 + 1);
    }
    boxLayout->addLayout(receivableInfo);
    m_receivableGrid = gridView("dbgContas");
    m_receivableModel = new data::DatasetModel(*m_context.receivables, receivableColumns(), this);
    m_receivableGrid->setModel(m_receivableModel);
    forms::fitGridColumns(m_receivableGrid, receivableColumns(),
                          m_context.receivables->connection().metadata(QStringLiteral("CAR")));
    m_receivableModel->linkSelection(m_receivableGrid->selectionModel());
    // A receivable row looks cancelled exactly when its CANCELADO field is non-null.
    m_receivableGrid->setItemDelegate(new forms::RowLookDelegate(
        [this](int row) {
            return m_context.receivables->valueAt(row, QStringLiteral("CANCELADO")).isNull()
                       ? forms::RowLook{}
                       : forms::RowLook{Cancelled, true};
        },
        m_receivableGrid));
    // Tall enough for five rows.
    m_receivableGrid->setMinimumHeight(m_receivableGrid->verticalHeader()->defaultSectionSize() * 5);
    boxLayout->addWidget(m_receivableGrid);
    body()->addWidget(m_receivablesBox);

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("stbStatus"));
    m_status->setSizeGripEnabled(false);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("lblRegistros"));
    m_status->addWidget(m_count, 1);
    layout()->addWidget(m_status);

    connect(m_field, &QComboBox::currentIndexChanged, this, &TFCancVenda::fieldChosen);
    connect(find, &QPushButton::clicked, this, [this] { run([this] { search(); }); });
    connect(all, &QPushButton::clicked, this, [this] { run([this] { showAll(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { run([this] { cancelSale(); }); });
    connect(m_onlyThis, &QPushButton::clicked, this, [this] { run([this] { showOnlyThisSale(); }); });
    connect(onlyThisAction, &QAction::triggered, this, [this] { run([this] { showOnlyThisSale(); }); });
    connect(m_receivablesToggle, &QToolButton::toggled, this, [this](bool shown) { setReceivablesShown(shown); });
    // Moving through the receivables grid refreshes the account detail labels above it.
    connect(m_context.receivables.get(), &data::Dataset::currentRowChanged, this, [this] { showReceivable(); });
    // Initial state: the value field is shown, the date fields are hidden and the receivables
    // panel is collapsed.
    fieldChosen(-1);
    setReceivablesShown(false);
}

// Members are destroyed after this body, so m_context deletes the datasets before QObject would
// delete the child models and views. Disconnecting first stops currentRowChanged from calling
// showReceivable during teardown. The views and models are then deleted here, while the datasets
// still exist.
TFCancVenda::~TFCancVenda()
{
    // The views go while the datasets they show are still there.
    m_context.sales->disconnect(this);
    m_context.receivables->disconnect(this);
    delete m_items;
    delete m_receivableGrid;
    delete m_itemModel;
    delete m_receivableModel;
}

// Shows from the window system, such as restoring a minimised window, keep the current results. A
// real show blanks the panel and opens the sales grid on a query that returns no sales.
void TFCancVenda::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    if (event->spontaneous())
        return;
    run([this] {
        clearSale();
        const data::SearchStatement none = noSalesStatement();
        m_context.sales->setQuery(none.select, none.params);
    });
    m_field->setFocus();
}

// Position -1, meaning nothing chosen, counts as a non-date field, so the value box shows.
void TFCancVenda::fieldChosen(int position)
{
    const bool dates = position == int(CancellationSearchField::SaleDate);
    for (QWidget* w : {static_cast<QWidget*>(m_valueLabel), static_cast<QWidget*>(m_value)})
        w->setVisible(!dates);
    for (QWidget* w : {static_cast<QWidget*>(m_fromLabel), static_cast<QWidget*>(m_from),
                       static_cast<QWidget*>(m_toLabel), static_cast<QWidget*>(m_to)})
        w->setVisible(dates);
}

void TFCancVenda::search()
{
    // Leaves field unset when nothing is chosen in the combo. The dates are parsed from text
    // whichever field is chosen.
    CancellationSearch s;
    if (m_field->currentIndex() >= 0)
        s.field = CancellationSearchField(m_field->currentIndex());
    s.value = m_value->text();
    s.from = core::ptbr::parseDate(m_from->text());
    s.to = core::ptbr::parseDate(m_to->text());
    if (const auto refusal = checkCancellationSearch(s, m_context.today())) {
        clearSale();
        refusal->showWith(messages());
        // Focus goes to the first input the user has to fix: the combo when no field is chosen,
        // the value box for number or shift searches, otherwise whichever date failed to parse.
        // When both dates parsed, focus goes to the start date.
        QWidget* focus = !s.field                                        ? static_cast<QWidget*>(m_field)
                         : *s.field != CancellationSearchField::SaleDate ? static_cast<QWidget*>(m_value)
                         : !s.from                                       ? m_from
                         : !s.to                                         ? m_to
                                                                         : m_from;
        focus->setFocus();
        return;
    }
    runSearch(cancellationSearchStatement(s));
    // Only a sale-number search with at least one row loads the sale panel, taking NRVENDA from
    // the current row. Shift and date searches, or an empty result, leave the panel blank.
    if (*s.field == CancellationSearchField::SaleNumber && !m_context.sales->isEmpty())
        showSale(m_context.sales->value(QStringLiteral("NRVENDA")).toInt());
    else
        clearSale();
}

void TFCancVenda::showAll()
{
    // Many sales may come back, so no single sale is loaded.
    runSearch(allSalesStatement());
    clearSale();
}

void TFCancVenda::showOnlyThisSale()
{
    data::Dataset& d = *m_context.sales;
    // Needs an open, non-empty sales dataset with a current row. Otherwise it shows an error and
    // changes nothing.
    if (!d.isOpen() || d.isEmpty() || d.currentRow() < 0) {
        messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Nenhum registro selecionado!"));
        return;
    }
    const qint32 number = d.value(QStringLiteral("NRVENDA")).toInt();
    // Narrows the grid to the selected sale, using its number and DTCAD, then loads that sale's
    // panel.
    runSearch(oneSaleStatement(number, d.value(QStringLiteral("DTCAD")).toDate()));
    showSale(number);
}

void TFCancVenda::runSearch(const data::SearchStatement& statement)
{
    // Cleared first, so a failure in the query or the count leaves the label blank instead of
    // showing the previous total.
    m_count->clear();
    m_context.sales->setQuery(statement.select, statement.params);
    // The count runs as its own statement with the same parameters, so it does not depend on how
    // many rows the dataset has fetched.
    const QVariant count = m_context.sales->connection().queryValue(statement.count, statement.params);
    m_count->setText(QString::number(count.toLongLong()) + QStringLiteral(" registro(s) localizado(s)."));
}

void TFCancVenda::showSale(qint32 number)
{
    // When the cancellation service finds no sale, the panel is blanked and the cancel button
    // stays disabled.
    m_sale = m_context.cancellation.find(number);
    if (!m_sale) {
        clearSale();
        return;
    }
    const SaleForCancellation& s = *m_sale;
    m_number->setText(QString::number(s.number));
    m_date->setText(core::ptbr::date(s.date));
    m_shift->setText(QString::number(s.shift));
    m_cash->setText(amount(s.payment.cash));
    m_credit->setText(amount(s.payment.credit));
    m_debit->setText(amount(s.payment.debitCard));
    m_creditCard->setText(amount(s.payment.creditCard));
    m_pix->setText(amount(s.payment.pix));
    // The cancellation shift and date are optional and stay blank for a sale that has not been
    // cancelled.
    m_cancelShift->setText(s.cancellationShift ? QString::number(*s.cancellationShift) : QString());
    m_cancelDate->setText(s.cancellationDate ? core::ptbr::date(*s.cancellationDate) : QString());
    m_charged->setText(amount(s.charged));
    m_exchanged->setText(amount(s.exchanged));
    m_cancellable->setText(amount(s.cancellable()));
    // Footer totals come from the cancellation service for this sale number, not from the rows in
    // the grid, so a narrowed grid does not change them.
    const SaleItemFooters f = m_context.cancellation.footers(number);
    m_footers->setText(QStringLiteral("Itens: %1    Qtd.: %2    Sub Total: %3    Acréscimo (R$): %4    "
                                      "Desconto (R$): %5    Total Cobrado (R$): %6    Qtd. Trocado: %7")
                           .arg(f.rows)
                           .arg(core::ptbr::quantity(f.quantity), amount(f.subtotal), amount(f.surcharge),
                                amount(f.discount), amount(f.charged), core::ptbr::quantity(f.exchanged)));
    const data::SearchStatement receivables = saleReceivablesStatement(number);
    // Switches the receivables grid to this sale's accounts before showReceivable reads its
    // current row.
    m_context.receivables->setQuery(receivables.select, receivables.params);
    m_receivablesCharged->setText(amount(s.receivables.charged));
    m_receivablesPaid->setText(amount(s.receivables.paid));
    // Paid amounts above zero show in red; zero or less shows in blue.
    m_receivablesPaid->setStyleSheet(s.receivables.paid > Money() ? QStringLiteral("font-weight: bold; color: red;")
                                                                  : QStringLiteral("font-weight: bold; color: blue;"));
    m_receivablesDue->setText(amount(s.receivables.due));
    showReceivable();
    // The panel opens only when the sale has receivables and collapses otherwise.
    setReceivablesShown(s.receivables.count > 0);
    m_cancel->setEnabled(true);
}

void TFCancVenda::clearSale()
{
    m_sale.reset();
    // The account detail labels are not in this list. They go blank through showReceivable once
    // the empty receivables query has run.
    for (QLabel* l :
         {m_number, m_date, m_shift, m_cash, m_credit, m_debit, m_creditCard, m_pix, m_cancelShift, m_cancelDate,
          m_charged, m_exchanged, m_cancellable, m_receivablesCharged, m_receivablesPaid, m_receivablesDue, m_footers})
        l->clear();
    m_cancel->setEnabled(false);
    const data::SearchStatement none = noReceivablesStatement();
    m_context.receivables->setQuery(none.select, none.params);
    showReceivable();
    setReceivablesShown(false);
}

// A row counts only when the dataset is open, has a current row and has fetched at least one
// record. Otherwise all four labels are blanked.
void TFCancVenda::showReceivable()
{
    const data::Dataset& d = *m_context.receivables;
    const bool row = d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0;
    m_receivableDate->setText(row ? core::ptbr::date(d.value(QStringLiteral("DTCAD")).toDate()) : QString());
    m_receivableShift->setText(row ? d.value(QStringLiteral("NRAFCAIXA")).toString() : QString());
    // Shows the document type and number separated by a space.
    m_receivableDocument->setText(row ? d.value(QStringLiteral("TPDOC")).toString() + QLatin1Char(' ') +
                                            d.value(QStringLiteral("NRDOC")).toString()
                                      : QString());
    m_receivableCustomer->setText(row ? d.value(QStringLiteral("NMCLI")).toString() : QString());
}

void TFCancVenda::setReceivablesShown(bool shown)
{
    // Signals are blocked so that setChecked does not fire toggled and call this method again.
    m_receivablesToggle->blockSignals(true);
    m_receivablesToggle->setChecked(shown);
    m_receivablesToggle->blockSignals(false);
    m_receivablesToggle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    m_receivablesBox->setVisible(shown);
}

void TFCancVenda::cancelSale()
{
    if (!m_sale)
        return;
    // checkStart runs on the loaded sale before the order is built or the confirmation opens.
    m_context.cancellation.checkStart(*m_sale);
    CancellationOrder order;
    order.sale = m_sale->number;
    const data::Dataset& r = *m_context.receivables;
    // The order carries the current receivable's CODCAR only when a receivable row is current.
    // Otherwise receivable stays unset.
    if (r.isOpen() && r.currentRow() >= 0 && r.fetchedCount() > 0)
        order.receivable = r.value(QStringLiteral("CODCAR")).toLongLong();
    // When confirm reports a cancellation, the sale is read again so m_sale reflects its cancelled
    // state.
    if (m_context.confirm(refundPresets(*m_sale), order, this))
        m_sale = m_context.cancellation.find(m_sale->number);
}

} // namespace returns
