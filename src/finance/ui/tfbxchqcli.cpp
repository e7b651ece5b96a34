/*
 * Runs the screen that settles received cheques from the CHQCLI dataset. It has a grid with frozen
 * columns and a record navigator, a detail panel that mirrors the current row, a cash/bank choice,
 * and "Localizar", "Dar baixa" and "Imprimir". The dataset, bank accounts, search, settlement and
 * printing all come in through ChequeSettlementContext. The screen itself only gathers the chosen
 * cheque keys and the target into a ChequeSettlementOrder for settle. The detail panel refreshes
 * on the dataset's currentRowChanged and rowsReset signals.
 */
#include "finance/ui/tfbxchqcli.h"

#include "core/ptbr.h"
#include "data/column_table.h"
#include "data/dataset_model.h"
#include "data/values.h"
#include "forms/frozen_columns.h"
#include "forms/grid_columns.h"
#include "forms/record_navigator.h"
#include "platform/message_service.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>

namespace finance {

namespace {

using platform::MessageIcon;

// This key column supplies the ids placed in the settlement order and is what find() locates the
// chosen cheque by.
const QString Key = QStringLiteral("COD_CHQ");

QList<data::GridColumn> gridColumns()
{
    const char* grid[][2] = {
        {"COD_CHQ", "Cód."},
        {"NM_EMIT", "Emitente"},
        {"VL_CHQ", "Valor"},
        {"NR_CHEQUE", "Nº Cheque"},
        {"NM_BANCO", "Banco"},
        {"AGENCIA", "Agência"},
        {"NR_CONTA", "Conta"},
        {"DT_PARA_DEP", "P/ Depósito"},
        {"SITUACAO_CHEQUE", "Situação"},
        {"CODLANCCAIXA", "Lctos. de Baixa"},
        {"DT_CAD", "Cadastro"},
    };
    QList<data::GridColumn> columns;
    data::appendColumns(columns, grid);
    return columns;
}

// Formats a value for a detail label. Null or invalid gives empty text. Money is rounded to 2
// places and shown in ptbr money format, a QDate in ptbr date format, and anything else as trimmed
// text.
QString shown(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.userType() == qMetaTypeId<core::Money>())
        return core::ptbr::money(v.value<core::Money>().roundedTo2());
    if (v.userType() == QMetaType::QDate)
        return core::ptbr::date(v.toDate());
    return v.toString().trimmed();
}

} // namespace

TFBxCHQCLI::TFBxCHQCLI(ChequeSettlementContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("FBxCHQCLI"));
    setTitle(QStringLiteral("BAIXA DE CHEQUES RECEBIDOS"));

    const QList<data::GridColumn> columns = gridColumns();
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgCheques"));
    m_model = new data::DatasetModel(*m_context.cheques, columns, this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setVisible(false);
    // Each row is the font height plus 8 pixels tall, and the minimum height fits ten such rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setMinimumSize(860, m_grid->verticalHeader()->defaultSectionSize() * 10);
    // Column widths are fitted using the CHQCLI table's metadata from the dataset's connection.
    forms::fitGridColumns(m_grid, columns, m_context.cheques->connection().metadata(QStringLiteral("CHQCLI")));
    body()->addWidget(m_grid, 1);
    m_frozen = std::make_unique<forms::FrozenColumns>(m_grid);

    auto* bar = new QHBoxLayout;
    m_navigator = new forms::RecordNavigator(cheques(), messages(), this);
    for (QPushButton* b : m_navigator->buttons())
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Colunas Fixas:")));
    m_fixed = new QSpinBox;
    m_fixed->setObjectName(QStringLiteral("ceColunasFixas"));
    // The range stops one short of the column count, so at least one column always scrolls. With
    // the 11 grid columns the range is 0 to 10.
    m_fixed->setRange(0, int(columns.size()) - 1);
    bar->addWidget(m_fixed);
    body()->addLayout(bar);

    auto* details = new QGroupBox(QStringLiteral("Dados do Cheque"));
    details->setObjectName(QStringLiteral("gbDadosCheque"));
    auto* detailGrid = new QGridLayout(details);
    const char* shownColumns[][2] = {
        {"COD_CHQ", "Cód. Cad.:"},
        {"NM_EMIT", "Emitente do Cheque:"},
        {"VL_CHQ", "Valor do Cheque:"},
        {"NR_CHEQUE", "Nº do Cheque:"},
        {"NM_BANCO", "Banco:"},
        {"AGENCIA", "Agência:"},
        {"NR_CONTA", "Conta:"},
        {"DT_PARA_DEP", "Data para Depósito:"},
        {"NR_DIAS_P_COMP", "Dias p/ Compensar:"},
        {"TPDOC", "Documento:"},
        {"NRDOC", "Nº do Documento:"},
        {"DESCRICAO", "Histórico:"},
        {"OBS", "Observações:"},
        {"SITUACAO_CHEQUE", "Situação do Cheque:"},
        {"DT_CAD", "Data do Cadastro:"},
    };
    // The details are laid out three per row. i/3 gives the grid row, (i%3)*2 the caption column
    // and the next column the value. For example, i=4 lands on row 1, with the caption in column 2
    // and the value in column 3. Only the value columns stretch.
    int i = 0;
    for (const auto& [column, caption] : shownColumns) {
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(column));
        value->setStyleSheet(QStringLiteral("font-weight: bold;"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long name or note is cut at the panel's edge (the tip shows it whole).
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The Ignored width policy lets long text be cut off. This minimum still fits a full date
        // plus 8 pixels of margin.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 8);
        detailGrid->setColumnStretch((i % 3) * 2 + 1, 1);
        detailGrid->addWidget(new QLabel(QString::fromUtf8(caption)), i / 3, (i % 3) * 2, Qt::AlignRight);
        detailGrid->addWidget(value, i / 3, (i % 3) * 2 + 1);
        m_details.append({QString::fromLatin1(column), value});
        ++i;
    }
    body()->addWidget(details);

    auto* target = new QGroupBox(QStringLiteral("Lançamento"));
    target->setObjectName(QStringLiteral("rgLancamento"));
    auto* targetRow = new QHBoxLayout(target);
    m_toCash = new QRadioButton(QStringLiteral("No Caixa"));
    m_toCash->setObjectName(QStringLiteral("rbNoCaixa"));
    m_toBank = new QRadioButton(QStringLiteral("Em Conta Bancária"));
    m_toBank->setObjectName(QStringLiteral("rbEmConta"));
    // The group makes the two radio buttons exclusive. "No Caixa" starts checked.
    auto* choice = new QButtonGroup(target);
    choice->addButton(m_toCash);
    choice->addButton(m_toBank);
    m_toCash->setChecked(true);
    m_accounts = new QComboBox;
    m_accounts->setObjectName(QStringLiteral("cbContas"));
    // Wide enough for about 26 'M' characters of the combo's font.
    m_accounts->setMinimumWidth(m_accounts->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 26);
    targetRow->addWidget(m_toCash);
    targetRow->addWidget(m_toBank);
    targetRow->addSpacing(12);
    targetRow->addWidget(new QLabel(QStringLiteral("Conta:")));
    targetRow->addWidget(m_accounts);
    targetRow->addStretch();
    body()->addWidget(target);

    addButton(QStringLiteral("Localizar"), "btLocalizar", [this] { find(); });
    addButton(QStringLiteral("Dar baixa"), "btDarBaixa", [this] { settle(); });
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });
    buttonRow()->addStretch();

    // The spin box value is the number of frozen leading columns.
    connect(m_fixed, &QSpinBox::valueChanged, this, [this](int n) { m_frozen->setCount(n); });
    connect(m_toBank, &QRadioButton::toggled, this, [this] { targetChosen(); });
    connect(m_context.cheques.get(), &data::Dataset::currentRowChanged, this, [this] { showDetails(); });
    connect(m_context.cheques.get(), &data::Dataset::rowsReset, this, [this] { showDetails(); });
    // The bank accounts are loaded once, in the order the combo lists them, so a combo index is
    // also an index into m_bankAccounts. Loading and opening both go through run().
    run([this] {
        m_bankAccounts = m_context.bankAccounts();
        for (const pos::BankAccount& a : m_bankAccounts)
            m_accounts->addItem(a.number + QLatin1Char('-') + a.bank);
        m_context.cheques->open();
    });
    // Runs after loading, so the account combo starts disabled (cash is checked) and the details
    // show whatever row opening left current.
    targetChosen();
    showDetails();
}

TFBxCHQCLI::~TFBxCHQCLI()
{
    // The views go while the dataset they show is still there.
    m_context.cheques->disconnect(this);
    m_frozen.reset();
    delete m_grid;
    delete m_model;
}

void TFBxCHQCLI::targetChosen()
{
    // The combo is enabled only for the bank target, and switching to the bank target moves focus
    // to it.
    const bool bank = m_toBank->isChecked();
    m_accounts->setEnabled(bank);
    if (bank)
        m_accounts->setFocus();
}

void TFBxCHQCLI::showDetails()
{
    const data::Dataset& d = cheques();
    // Needs the dataset open, with a current row and at least one fetched row. Otherwise every
    // label and tooltip is cleared.
    const bool onRow = d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0;
    for (const auto& [column, label] : m_details) {
        const QString text = onRow ? shown(d.value(column)) : QString();
        label->setText(text);
        label->setToolTip(text);
    }
    m_navigator->enableOnRow();
}

QList<int> TFBxCHQCLI::chosenRows() const
{
    QList<int> rows;
    // Returns the selected rows in ascending order. With no selection it returns the current row,
    // if there is one. For example, selecting rows 5 and 2 gives [2, 5], and no selection with row
    // 3 current gives [3].
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    const data::Dataset& d = cheques();
    if (rows.isEmpty() && d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0)
        rows << d.currentRow();
    return rows;
}

void TFBxCHQCLI::settle()
{
    const QList<int> rows = chosenRows();
    if (rows.isEmpty()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nenhum registro selecionado!"));
        return;
    }
    ChequeSettlementOrder order;
    for (int row : rows)
        order.cheques << cheques().valueAt(row, Key).toLongLong();
    // The target and account are set only for "Em Conta Bancária". An account index outside
    // m_bankAccounts, such as -1 on an empty combo, leaves the order's account unset.
    if (m_toBank->isChecked()) {
        order.target = SettlementTarget::BankAccount;
        const int account = m_accounts->currentIndex();
        if (account >= 0 && account < m_bankAccounts.size())
            order.account = m_bankAccounts[account].id;
    }
    // The messages and the refresh below run only after settle returns.
    m_context.settle(order);
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Baixa efetuada com sucesso!"));
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Operação realizada com sucesso!"));
    // next is taken before reopening: it is the row after the last settled one. For example,
    // settling rows [2, 5] gives 6. If that row no longer exists, the dataset moves to its last
    // row.
    const int next = rows.last() + 1;
    cheques().reopen();
    m_grid->clearSelection();
    if (!cheques().setCurrentRow(next))
        cheques().last();
    showDetails();
}

void TFBxCHQCLI::find()
{
    // A search left without choosing changes nothing. Otherwise the dataset takes the search's
    // statement and parameters, and the current row moves to the chosen cheque's key.
    const std::optional<FoundCheques> found = m_context.find(this);
    if (!found)
        return;
    cheques().setQuery(found->rows.select, found->rows.params);
    cheques().locate(Key, found->chosen);
    showDetails();
}

void TFBxCHQCLI::print()
{
    const data::Dataset& d = cheques();
    // Prints the whole dataset, not only the selection. It is refused with an error when the
    // dataset is not open or has fetched no rows.
    if (!d.isOpen() || d.fetchedCount() == 0) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nenhum registro selecionado!"));
        return;
    }
    m_context.print(cheques(), this);
}

} // namespace finance
