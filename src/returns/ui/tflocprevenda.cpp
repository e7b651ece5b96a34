/*
 * Searches pre-sale rows through the generic search screen, ordered by the chosen column and then
 * NRCAD. A "Situação" combo adds an open, closed or all filter. The layout comes from
 * searchLayout(), and the combo and the "Adicionar Item na Pré-Venda" button are placed into the
 * base screen's filter panel. When the dialog is accepted, the current row's NRPREVENDA is kept
 * for chosenPreSale().
 */
#include "returns/ui/tflocprevenda.h"

#include "data/column_table.h"
#include "data/dataset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace returns {

namespace {

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    // Pairs of dataset column and caption for the search-field choice. criteria->column later
    // indexes this same order.
    const char* columns[][2] = {
        {"NRPREVENDA", "0-Cód. da Pré-Venda"}, {"CODCLI", "1-Cód. do Cliente"},
        {"NMCLI", "2-Nome do Cliente"},        {"USUARIO", "3-Usuário"},
        {"NRDAVENDA", "4-Nº da Venda"},        {"DTCAD", "5-Data do Cadastro"},
    };
    data::appendColumns(l.columns, columns);
    l.preselectedColumn = 0;
    l.options = {{MatchOption::Equals, QStringLiteral("0 - Igual a")},
                 {MatchOption::Contains, QStringLiteral("1 - Que contém")}};
    l.noColumnText = QStringLiteral("Campo de pesquisa não informado!");
    // Columns of the result grid, each a dataset column with its caption.
    const char* grid[][2] = {
        {"NRPREVENDA", "Nº Pré-Venda"},
        {"SITUACAO", "Situação"},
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
        {"CODCLI", "Cód. Cliente"},
        {"NMCLI", "Cliente"},
        {"DTCAD", "Data"},
        {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},
        {"NRDAVENDA", "Nº da Venda"},
    };
    data::appendColumns(l.grid, grid);
    l.fixedColumns = true;
    l.opensEmpty = false;
    return l;
}

// What each entry of "Situação da Pré-venda:" keeps; none for "2-Todas".
const QString StateOf[] = {QStringLiteral("ABERTA"), QStringLiteral("FECHADA"), QString()};

} // namespace

TFLocPreVenda::TFLocPreVenda(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rows,
                             std::function<void(QWidget*)> openPreSales, QWidget* parent)
    : SearchScreen(services, std::move(rows), searchLayout(), {}, parent)
{
    setObjectName(QStringLiteral("FLocPreVenda"));
    setTitle(QStringLiteral("LOCALIZAR PRÉ-VENDA"));
    m_state = new QComboBox;
    m_state->setObjectName(QStringLiteral("cbSituacao"));
    m_state->addItems({QStringLiteral("0-Abertas"), QStringLiteral("1-Fechadas"), QStringLiteral("2-Todas")});
    // This depends on the base screen having a child group box named "pnlFiltro" with a grid
    // layout. The new widgets go into its columns 4 and 5.
    auto* filters = qobject_cast<QGridLayout*>(findChild<QGroupBox*>(QStringLiteral("pnlFiltro"))->layout());
    filters->addWidget(new QLabel(QStringLiteral("Situação da Pré-venda:")), 0, 4, Qt::AlignRight);
    filters->addWidget(m_state, 0, 5, Qt::AlignLeft);
    m_addItems = new QPushButton(QStringLiteral("Adicionar Item na Pré-Venda"));
    m_addItems->setObjectName(QStringLiteral("btAddItem"));
    // The button stays hidden until setCaller() is told the sale screen called.
    m_addItems->setVisible(false);
    filters->addWidget(m_addItems, 1, 4, 1, 2, Qt::AlignLeft);
    connect(m_addItems, &QPushButton::clicked, this, [this, openPreSales] {
        if (openPreSales)
            openPreSales(this);
    });
    // At accept, the row the dataset stands on gives NRPREVENDA. With a closed or empty dataset,
    // m_chosen keeps its earlier value.
    connect(this, &QDialog::accepted, this, [this] {
        if (dataset().isOpen() && !dataset().isEmpty())
            m_chosen = dataset().value(QStringLiteral("NRPREVENDA")).toInt();
    });
}

void TFLocPreVenda::setCaller(const QString& callerTag)
{
    SearchScreen::setCaller(callerTag, QStringLiteral("LOCALIZAR PRÉ-VENDA"), true, false);
    // The button shows only for the exact tag "Vendas".
    m_addItems->setVisible(callerTag == QLatin1String("Vendas"));
}

std::optional<qint32> TFLocPreVenda::chosenPreSale() const { return chosenKey() ? m_chosen : std::nullopt; }

// With no criteria, the statement is ordered by number with no state filter. With criteria, the
// state filter and the chosen column's order both apply.
bool TFLocPreVenda::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    if (!criteria) {
        forms::narrowStatement(statement, {}, {}, QStringLiteral(" order by NRPREVENDA, NRCAD"));
        return true;
    }
    const QString column = layoutOf().columns.at(criteria->column).column;
    // qBound turns the -1 of an empty combo into 0, which means open pre-sales.
    const QString state = StateOf[qBound(0, m_state->currentIndex(), 2)];
    // For example, column 2 with "1-Fechadas" gives "SITUACAO = ?" bound to FECHADA and " order by
    // NMCLI, NRCAD".
    forms::narrowStatement(statement, state.isEmpty() ? QString() : QStringLiteral("SITUACAO = ?"), state,
                           QStringLiteral(" order by ") + column + QStringLiteral(", NRCAD"));
    return true;
}

} // namespace returns
