#pragma once

#include "forms/screen_shell.h"
#include "cash/shift_history.h"
#include "data/dataset_model.h"
#include "forms/search_screen.h"
#include "reports/ui/report_view.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace data {
class Dataset;
}

namespace cash {

// "RELATÓRIO DE ABERTURA/FECHAMENTO DO CAIXA": the closed shifts, by shift
// number or by opening or closing date, in every register or one; prints
// the shift report over the shifts listed and exports them to a spreadsheet.
class TFLocAfCaixa final : public forms::ScreenShell {
    Q_OBJECT
public:
    // shifts: a dataset of AFCAIXA, owned by the screen; cashRegisters: the
    // names of the registered cash registers.
    TFLocAfCaixa(platform::MessageService& messages, std::unique_ptr<data::Dataset> shifts,
                 const QStringList& cashRegisters, forms::SavePathQuestion askExportPath = {},
                 reports::ReportViewer showReport = {}, QWidget* parent = nullptr);
    ~TFLocAfCaixa() override;

    data::Dataset& shifts() const { return *m_shifts; }
    QComboBox* registerChoice() const { return m_scope; }
    QComboBox* registerName() const { return m_name; }
    QComboBox* searchField() const { return m_field; }
    QLineEdit* value() const { return m_value; }
    QLineEdit* date() const { return m_date; }

private:
    void fieldChosen(int field);
    void search();
    void showAll();
    void print();
    void exportRows();
    void refuse(const QString& text, QWidget* focus);
    void list(const ShiftQuery& query);
    QString chosenRegister() const;
    bool hasRows() const;

    std::unique_ptr<data::Dataset> m_shifts;
    forms::SavePathQuestion m_askExportPath;
    reports::ReportViewer m_showReport;
    QList<data::GridColumn> m_columns;
    QComboBox* m_scope;
    QComboBox* m_name;
    QComboBox* m_field;
    QLineEdit* m_value;
    QLineEdit* m_date;
    QTableView* m_grid;
    QPushButton* m_all;
    QLabel* m_countPanel;
    QLabel* m_exportPanel;
    QProgressBar* m_progress;
};

} // namespace cash
