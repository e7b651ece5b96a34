#pragma once

#include "forms/search_screen.h"
#include "reports/ui/report_view.h"

namespace forms {

// Where search screens send what they print and export.
struct SearchOutputs {
    SavePathQuestion askExportPath;   // none: the system's file dialog
    reports::ReportViewer showReport; // none: the preview
};

} // namespace forms
