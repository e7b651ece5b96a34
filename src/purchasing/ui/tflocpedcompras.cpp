/*
 * Sets up the purchase order search: searchLayout fixes the match options, 14 grid columns and the
 * report tag, and the constructor adds a three-way situation combo. prepareStatement lets
 * PurchaseOrderSearch build the whole statement from the criteria and the situation, and
 * printReport queries the current order's rows and shows the order receipt report over them.
 */
#include "purchasing/ui/tflocpedcompras.h"

#include "data/column_table.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "purchasing/purchase_orders.h"
#include "reports/layouts/purchase_order_reports.h"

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
    l.columns = orderSearchColumns();
    l.options = {{MatchOption::Contains, QStringLiteral("0 - Que Contém")},
                 {MatchOption::StartsWith, QStringLiteral("1 - Que inicie com")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    const char* grid[][2] = {
        {"COD_PED", "Nº do Pedido"},
        {"DT_PED", "Data do Pedido"},
        {"PREV_ENTREGA", "Prev. de Entrega"},
        {"COD_FORN", "Cód. Forn."},
        {"NM_FORN", "Nome do Fornecedor"},
        {"FORMA_PGTO", "Forma de Pgto"},
        {"VL_TOT_PED", "Total do Pedido"},
        {"VL_TOT_QTD_FORN", "Total Fornecido"},
        {"SIT_PED", "Situação"},
        {"DT_ENTREGA", "Data da Entrega"},
        {"TP_DOC", "Tipo de Doc."},
        {"NR_DOC", "Nº do Doc."},
        {"DT_CAD", "Cadastro"},
        {"USUARIO", "Usuário"},
    };
    data::appendColumns(l.grid, grid);
    l.reportTag = QStringLiteral("RelatPedCompras");
    l.fixedColumns = true;
    l.navigator = true;
    l.opensEmpty = true;
    return l;
}

} // namespace

TFLocPedCompras::TFLocPedCompras(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> orders,
                                 data::DataModule& server, forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(orders), searchLayout(), outputs.askExportPath, parent), m_server(server),
      m_search(server.connection()), m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocPedCompras"));
    setTitle(QStringLiteral("LOCALIZAR PEDIDO DE COMPRA"));
    m_situation = new QComboBox;
    m_situation->setObjectName(QStringLiteral("cbSituacao"));
    // The index is cast to OrderSituation in prepareStatement, so entries follow that enum's
    // order; the first item, Aberto, is current by default.
    m_situation->addItems({QStringLiteral("0-Aberto"), QStringLiteral("1-Fechado"), QStringLiteral("2-Ignorar")});
    auto* filters = qobject_cast<QGridLayout*>(findChild<QGroupBox*>(QStringLiteral("pnlFiltro"))->layout());
    filters->addWidget(new QLabel(QStringLiteral("Situação do Pedido:")), 0, 4, Qt::AlignRight);
    filters->addWidget(m_situation, 0, 5, Qt::AlignLeft);
}

bool TFLocPedCompras::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    // The built statement replaces whatever the base had put there.
    if (criteria)
        statement = m_search.build(*criteria, static_cast<OrderSituation>(m_situation->currentIndex()));
    return true; // "Todos": every order, by its code
}

void TFLocPedCompras::printReport(int)
{
    const qint64 order = dataset().value(QStringLiteral("COD_PED")).toLongLong();
    // A fresh LISTAPEDCOMPRAS dataset is bound to the current COD_PED; the report choice is
    // ignored.
    std::unique_ptr<data::Dataset> rows = m_server.dataset(QStringLiteral("LISTAPEDCOMPRAS"));
    rows->setQuery(orderReportRows(), {order});
    reports::showReportOver(reports::layouts::orderReceiptReport(), *rows, m_outputs.showReport, this);
}

} // namespace purchasing
