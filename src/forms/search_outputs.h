#pragma once

#include "forms/search_screen.h"
#include "reports/ui/report_view.h"

namespace forms {

// Where search screens send what they print and export.
struct SearchOutputs {
    SavePathQuestion askExportPath;   // none: the system's file dialog
    reports::ReportViewer showReport; // none: the preview
};

// reports::showReportOver with a search screen's outputs (the sales search
// still prints through it).
inline void showReportOver(const reports::Report& report, data::Dataset& rows, const SearchOutputs& outputs,
                           QWidget* parent)
{
    reports::showReportOver(report, rows, outputs.showReport, parent);
}

} // namespace forms
