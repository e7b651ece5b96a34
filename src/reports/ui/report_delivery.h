#pragma once

#include "reports/report_output.h"

#include <QString>

namespace platform {
class InstallRoot;
class MessageService;
} // namespace platform

namespace reports {

// Where a report goes when no printer is set up: tmp/<name> under the
// install root (the folder is made).
QString fallbackPdfPath(const platform::InstallRoot& root, const QString& name);

// Tells the user where a report saved as PDF went; a failed print is an
// OperationError naming `what`.
void reportDelivery(platform::MessageService& messages, Delivery delivery, const QString& pdfPath, const QString& what);

} // namespace reports
