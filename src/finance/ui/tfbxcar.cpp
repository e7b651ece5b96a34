#include "finance/ui/tfbxcar.h"

#include "core/ptbr.h"
#include "data/dataset_model.h"
#include "data/values.h"
#include "finance/due_date_status.h"
#include "finance/receivable_lists.h"
#include "forms/frozen_columns.h"
#include "forms/grid_columns.h"
#include "forms/row_look_delegate.h"
#include "forms/screen_catalog.h"
#include "platform/operation_error.h"
#include "pos/account_adjustment.h"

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

const QString Cancelled = QStringLiteral("CANCELADO");

QList<data::GridColumn> gridColumns()
{
    const char* columns[][2] = {
        {"CODCAR", "Cód."},          {"DTVENC", "Vencimento"},      {"NMCLI", "Cliente"},
        {"DESCRCAR", "Histórico"},   {"NRPARC", "Parcela"},         {"QTDPARC", "Parcelas"},
        {"TPDOC", "Tipo Doc."},      {"NRDOC", "Nº Doc."},          {"VLCAR", "Valor"},
        {"VLDESC", "Desconto"},      {"VLACRES", "Acréscimo"},      {"VLCOBRADO", "Valor Cobrado"},
        {"VLPG", "Total Pago"},      {"SLDDEV", "Saldo Devedor"},   {"SITCAR", "Situação"},
        {"CODCLI", "Cód. Cliente"},  {"CODLANCCAIXA", "Lançamentos"}, {"OBS", "Observações"},
        {"DTPGTO", "Pago em"},       {"DTCAD", "Cadastro"},         {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},      {"NMBANDCARTAO", "Cartão"},    {"NRCARTAOCREDITO", "Nº Cartão"},
    };
    QList<data::GridColumn> list;
    for (const auto& c : columns)
        list.append({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    return list;
}

// The details panel: caption and the column it shows ("" for the instalment).
const char* const DetailFields[][2] = {
    {"Código:", "CODCAR"},        {"Cliente:", "NMCLI"},          {"Histórico:", "DESCRCAR"},
    {"Documento:", "TPDOC"},      {"Nº:", "NRDOC"},               {"Vencimento:", "DTVENC"},
    {"Parcela:", ""},             {"Valor:", "VLCAR"},            {"Desconto:", "VLDESC"},
    {"Acréscimo:", "VLACRES"},    {"Valor Cobrado:", "VLCOBRADO"}, {"Total Pago:", "VLPG"},
    {"Saldo Devedor:", "SLDDEV"}, {"Situação:", "SITCAR"},        {"Cadastro:", "DTCAD"},
    {"Pago em:", "DTPGTO"},       {"Cartão:", "NMBANDCARTAO"},    {"Obs.:", "OBS"},
};

} // namespace

TFBxCAR::TFBxCAR(SettlementScreenContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("FBxCAR"));
    setTitle(QStringLiteral("FECHAMENTO DE CONTAS A RECEBER"));

    auto* details = new QGroupBox;
    details->setObjectName(QStringLiteral("pnlDetalhes"));
    auto* detailGrid = new QGridLayout(details);
    int i = 0;
    for (const auto& f : DetailFields) {
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("lbl") + (f[1][0] ? QString::fromLatin1(f[1]) : QStringLiteral("PARCELA")));
        value->setStyleSheet(QStringLiteral("font-weight: bold;"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long history or note is cut at the panel's edge (the tip shows it whole), never widening the screen.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 8);
        detailGrid->setColumnStretch((i % 6) * 2 + 1, 1);
        detailGrid->addWidget(new QLabel(QString::fromUtf8(f[0])), i / 6, (i % 6) * 2, Qt::AlignRight);
        detailGrid->addWidget(value, i / 6, (i % 6) * 2 + 1);
        m_details.append(value);
        ++i;
    }
    body()->addWidget(details);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgContas"));
    const QList<data::GridColumn> columns = gridColumns();
    m_model = new data::DatasetModel(*m_context.receivables, columns, this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setMinimumSize(900, m_grid->verticalHeader()->defaultSectionSize() * 12);
    forms::fitGridColumns(m_grid, columns, m_context.receivables->connection().metadata(QStringLiteral("CAR")));
    m_grid->setItemDelegate(new forms::RowLookDelegate(
        [this](int row) {
            return m_context.receivables->valueAt(row, Cancelled).isNull() ? forms::RowLook{}
                                                                           : forms::RowLook{QColor(150, 150, 150), true};
        },
        m_grid));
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
    QPushButton* receiveButton = addButton(QStringLiteral("Receber Pgto"), "btReceberPgto", [this] { receive(); });
    receiveButton->setToolTip(QStringLiteral("Efetua Baixa Total do Saldo Devedor da Conta Selecionada"));
    QPushButton* adjustButton = addButton(QStringLiteral("Desc/Acrésc."), "btDescAcres", [this] { adjust(); });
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
    for (int p = 0; p < 4; ++p) {
        m_panels[p] = new QLabel;
        m_panels[p]->setObjectName(QStringLiteral("lblPainel%1").arg(p));
        m_status->addWidget(m_panels[p], 1);
    }
    layout()->addWidget(m_status);

    connect(m_fixed, &QSpinBox::valueChanged, this, [this](int n) { m_frozen->setCount(n); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    connect(m_context.receivables.get(), &data::Dataset::currentRowChanged, this, [this] { showDetails(); });
    connect(m_grid, &QTableView::clicked, this, [this] { showDetails(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        run([this] {
            const data::Dataset& d = *m_context.receivables;
            if (d.currentRow() >= 0)
                m_context.showSale(d.value(QStringLiteral("NRDOC")).toString(), d.value(QStringLiteral("NMCLI")).toString(),
                                   this);
        });
    });
    connect(allInstalments, &QAction::triggered, this, [this] { run([this] { instalmentsOfThisAccount(); }); });
    connect(oneInstalment, &QAction::triggered, this, [this] { run([this] { onlyThisInstalment(); }); });
    connect(m_context.receivables.get(), &data::Dataset::currentRowChanged, this, [this, allInstalments] {
        const data::Dataset& d = *m_context.receivables;
        allInstalments->setEnabled(d.currentRow() >= 0 && d.value(QStringLiteral("QTDPARC")).toInt() > 1);
    });
    run([this] { m_context.receivables->setQuery(oneReceivable(-1).select, oneReceivable(-1).params); });
}

TFBxCAR::~TFBxCAR()
{
    // The views go while the dataset they show is still there.
    m_context.receivables->disconnect(this);
    m_frozen.reset();
    delete m_grid;
    delete m_model;
}

void TFBxCAR::showRows(const data::SearchStatement& rows)
{
    m_rows = rows;
    m_context.receivables->setQuery(rows.select, rows.params);
    m_panels[3]->clear();
    sumAll();
}

void TFBxCAR::reload()
{
    if (m_rows)
        m_context.receivables->setQuery(m_rows->select, m_rows->params);
    m_panels[3]->clear();
}

void TFBxCAR::find()
{
    if (const std::optional<data::SearchStatement> rows = m_context.findReceivables(this))
        showRows(*rows);
}

void TFBxCAR::sumAll()
{
    const ReceivableTotals t = m_rows ? receivableTotals(m_context.receivables->connection(), *m_rows) : ReceivableTotals{};
    m_panels[0]->setText(QStringLiteral("Total da Conta: ") + core::ptbr::money(t.charged.roundedTo2()));
    m_panels[1]->setText(QStringLiteral("Total Pago: ") + core::ptbr::money(t.paid.roundedTo2()));
    m_panels[2]->setText(QStringLiteral("Saldo Devedor Total: ") + core::ptbr::money(t.due.roundedTo2()));
}

QList<int> TFBxCAR::requireSelection()
{
    data::Dataset& d = *m_context.receivables;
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

QList<qint64> TFBxCAR::selectedKeys()
{
    QList<qint64> keys;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        keys << m_context.receivables->valueAt(index.row(), QStringLiteral("CODCAR")).toLongLong();
    return keys;
}

void TFBxCAR::receive()
{
    const QList<int> rows = requireSelection();
    if (rows.isEmpty())
        return;
    const data::Dataset& d = *m_context.receivables;
    const auto closed = [&d](int row) { return d.valueAt(row, QStringLiteral("SITCAR")).toString().trimmed() == QLatin1String("FECHADA"); };
    const auto cancelled = [&d](int row) { return !d.valueAt(row, Cancelled).isNull(); };
    SettlementProposal proposal;
    if (rows.size() == 1) {
        const int row = rows.first();
        if (closed(row))
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Esta conta já foi paga!"));
        if (cancelled(row))
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Esta conta foi cancelada!"));
        proposal.history = d.valueAt(row, QStringLiteral("DESCRCAR")).toString();
        proposal.instalment = d.valueAt(row, QStringLiteral("NRPARC")).toInt();
        proposal.instalments = d.valueAt(row, QStringLiteral("QTDPARC")).toInt();
    } else {
        for (int row : rows) {
            if (closed(row))
                throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                               QStringLiteral("Existem contas fechadas entre as selecionadas."));
            if (cancelled(row))
                throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                               QStringLiteral("Existem contas canceladas entre as selecionadas."));
        }
    }
    for (int row : rows)
        proposal.balance += data::moneyOf(d.valueAt(row, QStringLiteral("SLDDEV")));
    proposal.receivables = selectedKeys();
    if (m_context.pay(proposal, this))
        reload();
}

void TFBxCAR::adjust()
{
    const QList<int> rows = requireSelection();
    if (rows.isEmpty())
        return;
    const data::Dataset& d = *m_context.receivables;
    for (int row : rows)
        if (d.valueAt(row, QStringLiteral("SITCAR")).toString().trimmed() == QLatin1String("FECHADA"))
            throw platform::OperationError(rows.size() == 1 ? MessageIcon::Warning : MessageIcon::Error,
                                           rows.size() == 1 ? QStringLiteral("Atenção") : QStringLiteral("Erro"),
                                           rows.size() == 1 ? QStringLiteral("Esta Conta Já Foi Paga!")
                                                            : QStringLiteral("Existem contas fechadas entre as selecionadas."));
    forms::ScreenRequest request(QStringLiteral("TFDesconto"), this);
    request.title = QStringLiteral("APLICAR DESCONTO/ACRÉSCIMO");
    m_context.screens.open(request);
    reload();
}

std::unique_ptr<pos::DiscountMode> TFBxCAR::discountMode()
{
    const QList<qint64> keys = selectedKeys();
    if (keys.isEmpty())
        return nullptr;
    return std::make_unique<pos::AccountAdjustmentMode>(
        m_context.receivables->connection(), pos::AccountKind::Receivable, [keys] { return keys; },
        [this](Money sum) { m_panels[3]->setText(QStringLiteral("Total selecionado: ") + core::ptbr::money(sum.roundedTo2())); });
}

void TFBxCAR::print()
{
    data::Dataset& d = *m_context.receivables;
    if (!d.isOpen() || d.isEmpty()) {
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nenhum registro selecionado!"));
        return;
    }
    m_context.printReceipt(d, this);
}

void TFBxCAR::selectionChanged()
{
    Money total;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        total += data::moneyOf(m_context.receivables->valueAt(index.row(), QStringLiteral("SLDDEV")));
    m_panels[3]->setText(QStringLiteral("Total selecionado: ") + core::ptbr::money(total.roundedTo2()));
}

void TFBxCAR::showDetails()
{
    const data::Dataset& d = *m_context.receivables;
    const bool row = d.isOpen() && d.currentRow() >= 0 && d.fetchedCount() > 0;
    int i = 0;
    for (const auto& f : DetailFields) {
        QString text;
        if (row) {
            if (!f[1][0])
                text = d.value(QStringLiteral("NRPARC")).toString() + QStringLiteral(" de ") +
                    d.value(QStringLiteral("QTDPARC")).toString();
            else
                text = data::DatasetModel::displayText(d.value(QString::fromLatin1(f[1])));
        }
        m_details[i]->setText(text);
        m_details[i++]->setToolTip(text);
    }
    m_grid->setToolTip(row && !d.value(Cancelled).isNull() ? QStringLiteral("Conta Cancelada") : QString());
    m_panels[2]->setText(row ? dueDateStatus(d.value(QStringLiteral("SITCAR")).toString(),
                                             d.value(QStringLiteral("DTVENC")).toDate(), m_context.today())
                             : QString());
}

void TFBxCAR::instalmentsOfThisAccount()
{
    const data::Dataset& d = *m_context.receivables;
    if (d.currentRow() < 0 || d.value(QStringLiteral("QTDPARC")).toInt() <= 1)
        return;
    showRows(instalmentsOfAccount(d.value(QStringLiteral("NRDOC")).toString(), d.value(QStringLiteral("CODCLI"))));
}

void TFBxCAR::onlyThisInstalment()
{
    const data::Dataset& d = *m_context.receivables;
    if (d.currentRow() < 0)
        return;
    showRows(oneReceivable(d.value(QStringLiteral("CODCAR")).toLongLong()));
}

} // namespace finance
