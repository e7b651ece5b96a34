/*
 * Prints a consignment's document. It opens the consignment's items in an ITENSCONSIG dataset
 * through the shared items select, then shows the consigned or the settlement layout over them.
 * The consignment's head is read from the connection, and outputs chooses how the report is shown.
 */
#include "purchasing/ui/consignment_printing.h"

#include "data/data_module.h"
#include "purchasing/consignment_head.h"
#include "reports/layouts/consignment_reports.h"

namespace purchasing {

void printConsignment(data::DataModule& server, qint64 consignment, ConsignmentDocument document,
                      const forms::SearchOutputs& outputs, QWidget* parent)
{
    const std::unique_ptr<data::Dataset> items = server.dataset(QStringLiteral("ITENSCONSIG"));
    items->setQuery(consignmentItemsSelect(), {consignment});
    items->open();
    reports::showReportOver(document == ConsignmentDocument::Consigned
                                ? reports::layouts::consignmentReport()
                                : reports::layouts::consignmentSettlementReport(),
                            *items, outputs.showReport, parent, consignmentHead(server.connection(), consignment));
}

} // namespace purchasing
