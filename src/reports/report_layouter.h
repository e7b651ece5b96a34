#pragma once

#include "laid_out_document.h"
#include "report.h"
#include "report_inputs.h"
#include "row_source.h"

namespace reports {

// Lays the report out page by page, then lays out each page footer once the
// page count is known. Nothing is painted here.
LaidOutDocument layOutReport(const Report& report, const RowSource& rows, const ReportInputs& inputs);

} // namespace reports
