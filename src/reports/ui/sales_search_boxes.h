#pragma once

#include "reports/sales_filter.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace reports {

// The boxes the sales reports are searched with, each on a row of its own
// that is shown for the kinds of search that use it.
struct SalesSearchBoxes {
    SalesSearchBoxes(const char* shiftName);

    QWidget* shiftRow;  // "Informe o Turno:"
    QWidget* periodRow; // "Data Inicial:", "Data Final:"
    QLineEdit* shift;
    QLineEdit* from;
    QLineEdit* to;

    // The search as typed (the group is the caller's).
    SalesFilter filter(SalesFilter::Kind kind) const;
};

// The read-only pane a text report is built in, a text document's width wide.
QPlainTextEdit* textReportPane();

// The progress bar of an analysis, at rest.
QProgressBar* analysisProgressBar();

} // namespace reports
