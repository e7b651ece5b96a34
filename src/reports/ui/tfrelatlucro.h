/*
 * Declares the profit report screen with accessors for each control, its sales dataset and its
 * background analysis, so callers and tests can drive the search, the analysis and the print
 * directly. The private part ties together the remembered search, the result shared with the
 * running job and the widgets the constructor builds.
 */
#pragma once

#include "data/dataset.h"
#include "forms/screen_shell.h"
#include "reports/profit_report.h"
#include "reports/ui/report_screen_context.h"
#include "reports/ui/sales_search_boxes.h"

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace data {
class DatasetModel;
}

namespace reports {

class BackgroundAnalysis;

// "RELATÓRIO DE LUCRO EM VENDAS": finds the items sold in a shift or a
// period, then works out, in the background, the profit of each and of all
// as a text report the user can print.
class TFRelatLucro final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Must match the caption list in the source and the flags chosenOptions fills, one per
    // checkbox.
    static constexpr int OptionCount = 9;

    TFRelatLucro(ReportScreenContext context, QWidget* parent = nullptr);
    ~TFRelatLucro() override;

    QRadioButton* byShift() const { return m_byShift; }
    QRadioButton* byPeriod() const { return m_byPeriod; }
    QLineEdit* shift() const { return m_boxes.shift; }
    QLineEdit* from() const { return m_boxes.from; }
    QLineEdit* to() const { return m_boxes.to; }
    QPushButton* find() const { return m_find; }
    QTableView* grid() const { return m_grid; }
    QPushButton* analyse() const { return m_analyse; }
    QPushButton* cancel() const { return m_cancel; }
    QRadioButton* detailed() const { return m_detailed; }
    QRadioButton* consolidated() const { return m_consolidated; }
    // i runs from 0 to OptionCount − 1, in caption order.
    QCheckBox* option(int i) const { return m_options[static_cast<size_t>(i)]; }
    QPlainTextEdit* pane() const { return m_pane; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* status() const { return m_status; }
    data::Dataset& sales() const { return *m_sales; }
    BackgroundAnalysis& analysis() const { return *m_analysis; }

    // Public so they can be called without the buttons; called directly, search and print throw
    // their OperationErrors to the caller.
    void search();
    void startAnalysis();
    void print();
    void showHelp();

private:
    void kindChanged();
    void setAnalysing(bool analysing);
    void analysisEnded();
    ProfitReportOptions chosenOptions() const;

    ReportScreenContext m_context;
    // Created in the constructor from the server module's VENDAS dataset, and declared before the
    // widget pointers.
    std::unique_ptr<data::Dataset> m_sales;
    std::optional<SalesFilter> m_found; // the search the grid shows
    // Replaced at each analysis start and read when that analysis ends; the running job holds the
    // same object.
    std::shared_ptr<ProfitReport> m_result;
    // Its rows are placed in the search group by the constructor, and the shift, from and to
    // accessors return its boxes.
    SalesSearchBoxes m_boxes;
    QRadioButton* m_byShift;
    QRadioButton* m_byPeriod;
    QPushButton* m_find;
    QTableView* m_grid;
    data::DatasetModel* m_model;
    QPushButton* m_analyse;
    QPushButton* m_cancel;
    QRadioButton* m_detailed;
    QRadioButton* m_consolidated;
    std::array<QCheckBox*, OptionCount> m_options{};
    QPlainTextEdit* m_pane;
    QProgressBar* m_progress;
    QLabel* m_status;
    // Parented to the screen; declared last, so it is built after m_context, whose server
    // parameters it reads.
    BackgroundAnalysis* m_analysis;
};

} // namespace reports
