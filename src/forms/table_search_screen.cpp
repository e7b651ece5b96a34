/*
 * Builds search screens from one TableSearch row and registers the same creator under two keys:
 * the table, so register screens can pick a record, and the screen class, so menus can open it.
 * Each opening makes its own screen over a fresh dataset from the data module.
 */
#include "forms/table_search_screen.h"

#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"
#include "reports/report.h"

namespace forms {

TableSearchScreen::TableSearchScreen(const ScreenServices& services, std::unique_ptr<data::Dataset> rows,
                                     const TableSearch& search, SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(rows), search.layout, outputs.askExportPath, parent), m_report(search.report),
      m_outputs(std::move(outputs))
{
    setObjectName(search.objectName);
    setTitle(search.title);
}

void TableSearchScreen::printReport(int)
{
    // Without a report function, "Imprimir" prints nothing; the report choice is ignored.
    if (m_report)
        reports::showReportOver(m_report(), dataset(), m_outputs.showReport, this);
}

void addTableSearch(ScreenCatalog& catalog, SearchScreenRegistry& searches, data::DataModule& server,
                    const ScreenServices& services, const TableSearch& search)
{
    // Captures the data module by reference, so it must outlive both registrations; the services
    // and the search row are copied in.
    const auto create = [&server, services, search](QWidget* parent) {
        return std::make_unique<TableSearchScreen>(services, server.dataset(search.table), search, SearchOutputs{},
                                                   parent);
    };
    searches.add(search.table, create);
    catalog.add(search.screenClass, [create](const ScreenRequest& request) {
        const std::unique_ptr<TableSearchScreen> screen = create(request.parent);
        screen->setCaller(request);
        screen->exec();
    });
}

} // namespace forms
