/*
 * Base of the receivable and payable settlement screens, set up from an AccountSettlementTable of
 * columns and statement callbacks and an AccountSettlementServices holding the dataset and
 * actions. The constructor builds a details panel, a grid over the dataset, the buttons and a
 * four-panel status bar, then opens the dataset on m_table.one(-1). Searching and the context menu
 * change the list through showRows, which keeps the statement in m_rows for reload and for the
 * sums. Panels 0 to 2 hold the list sums and panel 3 the selection total, while showDetails
 * overwrites panel 2 with the current row's due-date status. Subclasses supply pay and may react
 * through detailsShown.
 */
#include "finance/ui/account_settlement_screen.h"

#include "core/ptbr.h"
#include "data/values.h"
#include "finance/due_date_status.h"
#include "forms/frozen_columns.h"
#include "forms/grid_columns.h"
#include "forms/screen_catalog.h"
#include "platform/operation_error.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>

namespace finance {

namespace {

using core::Money;
using platform::MessageIcon;

} // namespace

AccountSettlementScreen::AccountSettlementScreen(AccountSettlementTable table, AccountSettlementServices context,
                                                 QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_table(std::move(table)), m_context(std::move(context))
{
    auto* details = new QGroupBox;
    details->setObjectName(QStringLiteral("pnlDetalhes"));
    auto* detailGrid = new QGridLayout(details);
    int i = 0;
    for (const auto& [caption, column] : m_table.details) {
        auto* value = new QLabel;
        // An entry with an empty column is the "n de m" instalment and is named lblPARCELA.
        value->setObjectName(QStringLiteral("lbl") + (column.isEmpty() ? QStringLiteral("PARCELA") : column));
        value->setStyleSheet(QStringLiteral("font-weight: bold;"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long history or note is cut at the panel's edge (the tip shows it whole), never widening the screen.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Wide enough for a date plus margin, since the size policy lets the label otherwise
        // shrink to nothing.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 8);
        // Six caption and value pairs per grid row: entry i goes to row i/6, caption at column
        // (i%6)*2 and value beside it; e.g. entry 7 is row 1, columns 2 and 3. Only value columns
        // stretch.
        detailGrid->setColumnStretch((i % 6) * 2 + 1, 1);
        detailGrid->addWidget(new QLabel(caption), i / 6, (i % 6) * 2, Qt::AlignRight);
        detailGrid->addWidget(value, i / 6, (i % 6) * 2 + 1);
        m_details.append(value);
        ++i;
    }
    body()->addWidget(details);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgContas"));
    m_model = new data::DatasetModel(*m_context.accounts, m_table.grid, this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    // At least 900 pixels wide and twelve rows tall.
    m_grid->setMinimumSize(900, m_grid->verticalHeader()->defaultSectionSize() * 12);
    // Column widths come from the table's metadata as the connection reports it.
    forms::fitGridColumns(m_grid, m_table.grid, m_context.accounts->connection().metadata(m_table.table));
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* allInstalments = new QAction(QStringLiteral("Selecionar todas as parcelas desta conta"), m_grid);
    allInstalments->setObjectName(QStringLiteral("mnuTodasParcelas"));
    auto* oneInstalment = new QAction(QStringLiteral("Selecionar apenas esta parcela"), m_grid);
    oneInstalment->setObjectName(QStringLiteral("mnuEstaParcela"));
    m_grid->addActions({allInstalments, oneInstalment});
    body()->addWidget(m_grid, 1);
    m_frozen = std::make_unique<forms::FrozenColumns>(m_grid);

    addButton(QStringLiteral("Localizar"), "btLocalizar", [this] { find(); });
    addButton(QStringLiteral("Somar Tudo"), "btSomarTudo", [this] { sumAll(); });
    QPushButton* payButton =
        addButton(m_table.payCaption, m_table.payName.toLatin1().constData(), [this] { payChosen(); });
    payButton->setToolTip(QStringLiteral("Efetua Baixa Total do Saldo Devedor da Conta Selecionada"));
    QPushButton* adjustButton = addButton(m_table.adjustCaption, "btDescAcres", [this] { adjust(); });
    adjustButton->setToolTip(QStringLiteral("Aplicar Desconto ou Acréscimo"));
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });
    buttonRow()->addStretch();
    buttonRow()->addWidget(new QLabel(QStringLiteral("Colunas Fixas:")));
    m_fixed = new QSpinBox;
    m_fixed->setObjectName(QStringLiteral("ceColunasFixas"));
    m_fixed->setRange(0, 500);
    buttonRow()->addWidget(m_fixed);

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("stbStatus"));
    m_status->setSizeGripEnabled(false);
    // Four panels, lblPainel0 to lblPainel3, sharing the bar equally.
    for (int p = 0; p < 4; ++p) {
        m_panels[p] = new QLabel;
        m_panels[p]->setObjectName(QStringLiteral("lblPainel%1").arg(p));
        m_status->addWidget(m_panels[p], 1);
    }
    layout()->addWidget(m_status);

    // The spin box sets how many leading columns the frozen-column helper keeps fixed.
    connect(m_fixed, &QSpinBox::valueChanged, this, [this](int n) { m_frozen->setCount(n); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    connect(m_context.accounts.get(), &data::Dataset::currentRowChanged, this, [this] { showDetails(); });
    connect(m_grid, &QTableView::clicked, this, [this] { showDetails(); });
    connect(allInstalments, &QAction::triggered, this, [this] { run([this] { instalmentsOfThisAccount(); }); });
    connect(oneInstalment, &QAction::triggered, this, [this] { run([this] { onlyThisInstalment(); }); });
    // The whole-account choice is enabled only when the current row has more than one instalment,
    // matching the guard in instalmentsOfThisAccount.
    connect(m_context.accounts.get(), &data::Dataset::currentRowChanged, this, [this, allInstalments] {
        const data::Dataset& d = *m_context.accounts;
        allInstalments->setEnabled(d.currentRow() >= 0 && d.value(m_table.instalments).toInt() > 1);
    });
    // m_rows stays unset here, so until a search or menu choice sets it the sums show zero and
    // reload reads nothing.
    run([this] { m_context.accounts->setQuery(m_table.one(-1).select, m_table.one(-1).params); });
}

AccountSettlementScreen::~AccountSettlementScreen()
{
    // The views go while the dataset they show is still there.
    m_context.accounts->disconnect(this);
    // The frozen-column helper goes before the grid it works on, and the grid before its model,
    // all while m_context still owns the dataset.
    m_frozen.reset();
    delete m_grid;
    delete m_model;
}

void AccountSettlementScreen::showRows(const data::SearchStatement& rows)
{
    // Kept for reload and for sumAll.
    m_rows = rows;
    m_context.accounts->setQuery(rows.select, rows.params);
    // The previous selection total no longer matches the new list.
    m_panels[3]->clear();
    sumAll();
}

void AccountSettlementScreen::reload()
{
    // Before any statement is chosen there is nothing to read again.
    if (m_rows)
        m_context.accounts->setQuery(m_rows->select, m_rows->params);
    m_panels[3]->clear();
}

void AccountSettlementScreen::find()
{
    if (const std::optional<data::SearchStatement> rows = m_context.find(this))
        showRows(*rows);
}

void AccountSettlementScreen::sumAll()
{
    // With no statement the sums are zero; otherwise the table's sums callback computes them from
    // the statement itself, not from the grid's rows.
    const AccountSums t = m_rows ? m_table.sums(m_context.accounts->connection(), *m_rows) : AccountSums{};
    m_panels[0]->setText(QStringLiteral("Total da Conta: ") + core::ptbr::money(t.charged.roundedTo2()));
    m_panels[1]->setText(QStringLiteral("Total Pago: ") + core::ptbr::money(t.paid.roundedTo2()));
    m_panels[2]->setText(QStringLiteral("Saldo Devedor Total: ") + core::ptbr::money(t.due.roundedTo2()));
}

QList<int> AccountSettlementScreen::requireSelection()
{
    data::Dataset& d = *m_context.accounts;
    // An unopened or empty list is refused before the selection is looked at.
    if (!d.isOpen() || d.isEmpty()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nenhum registro selecionado!"));
        return {};
    }
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"),
                        QStringLiteral("Selecione ao menos uma conta para continuar!"));
    return rows;
}

bool AccountSettlementScreen::closed(int row) const
{
    // Trimmed so a padded state value still compares equal to "FECHADA".
    return m_context.accounts->valueAt(row, m_table.state).toString().trimmed() == QLatin1String("FECHADA");
}

QList<qint64> AccountSettlementScreen::keysOf(const QList<int>& rows) const
{
    QList<qint64> keys;
    for (int row : rows)
        keys << m_context.accounts->valueAt(row, m_table.key).toLongLong();
    return keys;
}

void AccountSettlementScreen::payChosen()
{
    const QList<int> rows = requireSelection();
    if (!rows.isEmpty())
        pay(rows);
}

void AccountSettlementScreen::adjust()
{
    const QList<int> rows = requireSelection();
    if (rows.isEmpty())
        return;
    // One closed row stops the whole adjustment before the dialog opens; a single selection gets
    // the "already paid" warning, several get the error.
    for (int row : rows)
        if (closed(row))
            throw platform::OperationError(rows.size() == 1 ? MessageIcon::Warning : MessageIcon::Error,
                                           rows.size() == 1 ? QStringLiteral("Atenção") : QStringLiteral("Erro"),
                                           rows.size() == 1
                                               ? QStringLiteral("Esta Conta Já Foi Paga!")
                                               : QStringLiteral("Existem contas fechadas entre as selecionadas."));
    // The discount screen is opened with this screen as the request's caller, then the list is
    // read again so adjusted values show.
    forms::ScreenRequest request(QStringLiteral("TFDesconto"), this);
    request.title = QStringLiteral("APLICAR DESCONTO/ACRÉSCIMO");
    m_context.screens.open(request);
    reload();
}

std::unique_ptr<pos::DiscountMode> AccountSettlementScreen::discountMode()
{
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    // The keys are fixed when the mode is made; the callback returns that copy. No selection gives
    // no mode, and sums the mode reports go to panel 3.
    const QList<qint64> keys = keysOf(rows);
    if (keys.isEmpty())
        return nullptr;
    return std::make_unique<pos::AccountAdjustmentMode>(
        m_context.accounts->connection(), m_table.kind, [keys] { return keys; },
        [this](Money sum) { showSelectionTotal(sum); });
}

void AccountSettlementScreen::showSelectionTotal(Money total)
{
    m_panels[3]->setText(QStringLiteral("Total selecionado: ") + core::ptbr::money(total.roundedTo2()));
}

void AccountSettlementScreen::print()
{
    data::Dataset& d = *m_context.accounts;
    if (!d.isOpen() || d.isEmpty()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nenhum registro selecionado!"));
        return;
    }
    // The receipt callback gets the whole dataset, so printing covers the rows listed, not the
    // selection.
    m_context.printReceipt(d, this);
}

void AccountSettlementScreen::selectionChanged()
{
    Money total;
    // Sums SLDDEV over the selected rows; e.g. balances of 10.00 and 25.50 show 35.50.
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        total += data::moneyOf(m_context.accounts->valueAt(index.row(), QStringLiteral("SLDDEV")));
    showSelectionTotal(total);
}

void AccountSettlementScreen::showDetails()
{
    const data::Dataset& d = *m_context.accounts;
    // A current row needs an open dataset, a valid position and fetched rows; otherwise every
    // label is cleared.
    const bool row = d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0;
    int i = 0;
    for (const auto& [caption, column] : m_table.details) {
        QString text;
        if (row) {
            // E.g. instalment 2 of an account with 5 shows "2 de 5".
            if (column.isEmpty())
                text = d.value(m_table.instalment).toString() + QStringLiteral(" de ") +
                       d.value(m_table.instalments).toString();
            else
                text = data::DatasetModel::displayText(d.value(column));
        }
        m_details[i]->setText(text);
        // The tooltip holds the whole text, since the label may be cut at the panel's edge.
        m_details[i++]->setToolTip(text);
    }
    // Panel 2, the list's balance sum, is replaced by the current row's due-date status, or
    // cleared when there is no row.
    m_panels[2]->setText(row ? dueDateStatus(d.value(m_table.state).toString(),
                                             d.value(QStringLiteral("DTVENC")).toDate(), m_context.today())
                             : QString());
    // Subclasses get -1 when no row is shown.
    detailsShown(row ? d.currentRow() : -1);
}

void AccountSettlementScreen::instalmentsOfThisAccount()
{
    const data::Dataset& d = *m_context.accounts;
    // Same guard as the menu action's enabled state: the current row must have more than one
    // instalment.
    if (d.currentRow() < 0 || d.value(m_table.instalments).toInt() <= 1)
        return;
    // Lists every instalment with the same document and party, and sums them.
    showRows(m_table.instalmentsOf(d.value(QStringLiteral("NRDOC")).toString(), d.value(m_table.party)));
}

void AccountSettlementScreen::onlyThisInstalment()
{
    const data::Dataset& d = *m_context.accounts;
    if (d.currentRow() < 0)
        return;
    // Narrows the list to the current row by key, and sums it.
    showRows(m_table.one(d.value(m_table.key).toLongLong()));
}

} // namespace finance
