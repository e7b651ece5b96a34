#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace data {
class Dataset;
}

namespace reports {

struct LaidOutDocument;
struct Report;

// Shows a laid-out report to the user. Screens take one from their opener
// (the tests' collector, for one); none means the preview, from which the
// user prints or saves a PDF.
using ReportViewer = std::function<void(const LaidOutDocument& document, QWidget* parent)>;

// The one way a screen shows a report: through viewer, or the preview.
void showReport(const LaidOutDocument& document, const ReportViewer& viewer, QWidget* parent);

// Lays out a report over the dataset's rows, as its query and order left
// them, under the shop's header, with the caller's texts the layout names,
// and shows it as showReport does.
void showReportOver(const Report& report, data::Dataset& rows, const ReportViewer& viewer, QWidget* parent,
                    const QHash<QString, QVariant>& parameters = {});

} // namespace reports
