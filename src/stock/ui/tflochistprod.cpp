/*
 * Runs the price-history search on top of the shared search screen. The base is set up from the
 * layout built by searchLayout(), then calls back checkCriteria() and prepareStatement(), which
 * check and build the query through PriceHistorySearch, with the injected today function as the
 * reference date. Two grid context actions narrow the rows to the current row's product or its
 * adjustment date. printReport() hands the dataset's rows to the history report layout.
 */
#include "stock/ui/tflochistprod.h"

#include "data/connection.h"
#include "platform/message_service.h"
#include "reports/layouts/price_history_report.h"
#include "stock/ui/price_history_grid.h"

#include <QAction>
#include <QTableView>

namespace stock {

namespace {

// A free function because it runs in the base's initializer, before any member exists; the columns
// come from the static PriceHistorySearch::columns().
forms::SearchScreenLayout searchLayout()
{
    forms::SearchScreenLayout l;
    l.columns = PriceHistorySearch::columns();
    l.grid = priceHistoryGrid();
    l.allCountPrefix = QStringLiteral("Mostrando todos os registros: ");
    l.noColumnText = QStringLiteral("Informe o campo de pesquisa!");
    l.reportTag = TFLocHistProd::ReportTag;
    l.fixedColumns = true;
    return l;
}

} // namespace

const QString TFLocHistProd::ReportTag = QStringLiteral("RelatHistProd");

// The base is built before the members, so dataset() already holds the moved history when m_search
// reads the table's metadata through its connection.
TFLocHistProd::TFLocHistProd(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> history,
                             std::function<QDate()> today, forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(history), searchLayout(), outputs.askExportPath, parent),
      m_search(dataset().connection().metadata(dataset().table())), m_today(std::move(today)),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocHistProd"));
    setTitle(QStringLiteral("RELATÓRIO DE REAJUSTE DE PREÇOS DE PRODUTOS"));
    // Both actions are parented to the grid. With ActionsContextMenu, right-clicking the grid
    // shows exactly the actions added to it.
    m_ofProduct = new QAction(QStringLiteral("Selecionar todos os reajustes deste produto"), grid());
    m_ofProduct->setObjectName(QStringLiteral("mnuReajustesProduto"));
    m_ofDay = new QAction(QStringLiteral("Selecionar todos os reajustes desta data"), grid());
    m_ofDay->setObjectName(QStringLiteral("mnuReajustesData"));
    grid()->addAction(m_ofProduct);
    grid()->addAction(m_ofDay);
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_ofProduct, &QAction::triggered, this, [this] { run([this] { showAdjustmentsOf(Scope::Product); }); });
    connect(m_ofDay, &QAction::triggered, this, [this] { run([this] { showAdjustmentsOf(Scope::Day); }); });
}

std::optional<data::SearchProblem> TFLocHistProd::checkCriteria(const data::SearchCriteria& criteria) const
{
    // m_today() is called on every check, so the date is read again each time criteria are
    // checked.
    return m_search.check(criteria, m_today());
}

bool TFLocHistProd::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    // A null criteria pointer lists every row. The method always returns true, so preparation
    // never fails here.
    statement = criteria ? m_search.build(*criteria) : m_search.all();
    return true;
}

void TFLocHistProd::showAdjustmentsOf(Scope scope)
{
    data::Dataset& rows = dataset();
    // With no open dataset, no rows or no current row, an error is shown and the rows shown stay
    // as they were.
    if (!rows.isOpen() || rows.isEmpty() || rows.currentRow() < 0) {
        messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"),
                        QStringLiteral("Nenhum registro selecionado!"));
        return;
    }
    // The product scope reads CODPROD as an int and the day scope reads DTNV as a date, both from
    // the current row; the statement built replaces the rows through showRows().
    showRows(scope == Scope::Product ? m_search.ofProduct(rows.value(QStringLiteral("CODPROD")).toInt())
                                     : m_search.ofDay(rows.value(QStringLiteral("DTNV")).toDate()));
}

void TFLocHistProd::printReport(int)
{
    // The choice is ignored: the one history layout is always printed over the dataset's current
    // rows.
    reports::showReportOver(reports::layouts::priceHistoryReport(), dataset(), m_outputs.showReport, this);
}

} // namespace stock
