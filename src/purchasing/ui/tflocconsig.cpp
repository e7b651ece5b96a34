/*
 * Sets up the consignment search over a CONSIG dataset: searchLayout supplies the three match
 * options, the 21 grid columns and the report and export settings, and the constructor adds money
 * totals and a situation combo to the filter panel. prepareStatement narrows each criteria search
 * to the chosen situation, and printReport passes the current row's code to the print callback.
 */
#include "purchasing/ui/tflocconsig.h"

#include "data/column_table.h"
#include "data/values.h"
#include "purchasing/consignment_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace purchasing {

namespace {

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    l.columns = consignmentSearchColumns();
    l.options = {{MatchOption::Contains, QStringLiteral("0 - Que Contém")},
                 {MatchOption::StartsWith, QStringLiteral("1 - Que inicie com")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    const char* grid[][2] = {
        {"CODCAD", "Código"},
        {"DTCAD", "Data"},
        {"VENCIMENTO", "Vencimento"},
        {"TPCONSIG", "Tipo"},
        {"CODCLI", "Cód. Consignatário"},
        {"NMCLI", "Consignatário"},
        {"TPCLIENTE", "Tipo de Cliente"},
        {"TOTAL_CONSIGNADO", "Total Consignado"},
        {"TOTAL_VENDAS", "Total Vendas"},
        {"STATUS", "Situação"},
        {"CADFINALIZD", "Cadastro Finalizado"},
        {"DTBAIXA", "Finalizada em"},
        {"USUARIO", "Usuário"},
        {"ENDERECO", "Endereço"},
        {"NUMERO", "Número"},
        {"BAIRRO", "Bairro"},
        {"CIDADE", "Cidade"},
        {"UF", "UF"},
        {"CEP", "CEP"},
        {"TEL", "Telefone"},
        {"CEL", "Celular"},
    };
    // Each pair maps a dataset field to its grid caption.
    data::appendColumns(l.grid, grid);
    l.reportTag = QStringLiteral("RelatConsig");
    l.exportable = true;
    l.fixedColumns = true;
    l.exportName = QStringLiteral("Consignacoes");
    // The grid starts with no rows until a search runs.
    l.opensEmpty = true;
    return l;
}

} // namespace

TFLocConsig::TFLocConsig(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> consignments,
                         Print print, forms::SavePathQuestion askExportPath, QWidget* parent)
    : SearchScreen(services, std::move(consignments), searchLayout(), std::move(askExportPath), parent),
      m_print(std::move(print))
{
    setObjectName(QStringLiteral("FLocConsig"));
    setTitle(QStringLiteral("LOCALIZAR CONSIGNAÇÃO"));
    // The totals as money, two decimals.
    for (const auto& [shown, stored] :
         {std::pair{"TOTAL_CONSIGNADO", "VLCOBRADO"}, std::pair{"TOTAL_VENDAS", "VLTOTALVENDIDO"}})
        dataset().setCalculatedColumn(
            QLatin1String(shown), [column = QString::fromLatin1(stored)](const data::Dataset& d, int row) {
                const QVariant v = d.valueAt(row, column);
                return v.isNull() ? QVariant() : QVariant::fromValue(data::moneyOf(v).roundedTo2());
            });
    m_situation = new QComboBox;
    m_situation->setObjectName(QStringLiteral("cbSituacao"));
    m_situation->addItems(consignmentSituations());
    // The combo index is later cast to ConsignmentSituation, so its entries follow
    // consignmentSituations(); Pending is the default.
    m_situation->setCurrentIndex(static_cast<int>(ConsignmentSituation::Pending));
    // Requires the base screen's pnlFiltro group box with a grid layout; the situation goes to its
    // row 0, columns 4 and 5.
    auto* filters = qobject_cast<QGridLayout*>(findChild<QGroupBox*>(QStringLiteral("pnlFiltro"))->layout());
    filters->addWidget(new QLabel(QStringLiteral("Situação:")), 0, 4, Qt::AlignRight);
    filters->addWidget(m_situation, 0, 5, Qt::AlignLeft);
}

bool TFLocConsig::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    if (criteria) // "Todos" lists every consignment
        narrowToSituation(statement, static_cast<ConsignmentSituation>(m_situation->currentIndex()));
    return true;
}

// The report choice is ignored; the CODCAD of the dataset's current row is printed.
void TFLocConsig::printReport(int) { m_print(dataset().value(QStringLiteral("CODCAD")).toLongLong(), this); }

} // namespace purchasing
