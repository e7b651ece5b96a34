#pragma once

#include "forms/search_screen.h"

#include <QHash>
#include <QVariant>

#include <functional>

namespace data {
class Dataset;
}
namespace reports {
struct LaidOutDocument;
struct Report;
} // namespace reports

namespace forms {

// Where search screens send what they print and export.
struct SearchOutputs {
    SavePathQuestion askExportPath; // none: the system's file dialog
    // Shows a laid-out report; none: the preview, from which the user prints.
    std::function<void(const reports::LaidOutDocument&, QWidget* parent)> showReport;
};

// Lays out a report over the dataset's rows, as its query and order left
// them, under the shop's header, with the caller's texts the layout names,
// and shows it.
void showReportOver(const reports::Report& report, data::Dataset& rows, const SearchOutputs& outputs, QWidget* parent,
                    const QHash<QString, QVariant>& parameters = {});

} // namespace forms
