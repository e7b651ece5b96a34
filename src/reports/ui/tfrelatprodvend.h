#pragma once

#include "data/dataset.h"
#include "forms/screen_shell.h"
#include "reports/products_sold_report.h"
#include "reports/ui/report_screen_context.h"
#include "reports/ui/sales_search_boxes.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace data {
class DatasetModel;
}

namespace reports {

class BackgroundAnalysis;

// "RELATÓRIO DE PRODUTOS VENDIDOS": the items sold in a shift or a period,
// of every group or of one, summed per product in the background, kept in
// the terminal's RELAPRODVEND and printed as a text document or as the A4
// list.
class TFRelatProdVend final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFRelatProdVend(ReportScreenContext context, QWidget* parent = nullptr);
    ~TFRelatProdVend() override;

    QButtonGroup* kinds() const { return m_kinds; }
    QLineEdit* shift() const { return m_boxes.shift; }
    QLineEdit* from() const { return m_boxes.from; }
    QLineEdit* to() const { return m_boxes.to; }
    QLineEdit* group() const { return m_group; }
    QTableView* groupGrid() const { return m_groupGrid; }
    QComboBox* model() const { return m_model; }
    QPushButton* analyse() const { return m_analyse; }
    QPushButton* cancel() const { return m_cancel; }
    QPlainTextEdit* pane() const { return m_pane; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* status() const { return m_status; }
    BackgroundAnalysis& analysis() const { return *m_analysis; }

    void startAnalysis();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kindChosen(int kind);
    void groupTyped(const QString& text);
    void moveInGroups(int step);
    void groupLeft();
    void setAnalysing(bool analysing);
    void analysisEnded();
    void printResult();

    ReportScreenContext m_context;
    std::unique_ptr<data::Dataset> m_groups;
    SalesFilter m_filter; // the analysis running or last run
    std::shared_ptr<ProductsSold> m_result;
    SalesSearchBoxes m_boxes;
    QButtonGroup* m_kinds;
    QLineEdit* m_group;
    QTableView* m_groupGrid;
    data::DatasetModel* m_groupModel;
    QComboBox* m_model;
    QPushButton* m_analyse;
    QPushButton* m_cancel;
    QPlainTextEdit* m_pane;
    QProgressBar* m_progress;
    QLabel* m_status;
    BackgroundAnalysis* m_analysis;
};

} // namespace reports
