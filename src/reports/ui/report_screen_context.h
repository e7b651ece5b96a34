#pragma once

#include "data/database.h"
#include "forms/screen_services.h"
#include "platform/install_root.h"
#include "reports/ui/report_view.h"

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace reports {

class PrinterPicker;

// What the report screens work with.
struct ReportScreenContext {
    forms::ScreenServices services;
    data::DataModule& server;
    data::DataModule& local; // keeps the products-sold rows and the text document printed
    // The server database as the analyses running in the background attach to it.
    data::ConnectionParams serverParams;
    platform::InstallRoot root; // its tmp/ folder takes the PDF written when no printer is set up
    // The printers to ask; none: the machine's own.
    PrinterPicker* printers = nullptr;
    // Shows an A4 report; none: the preview.
    ReportViewer viewReport;
};

} // namespace reports
