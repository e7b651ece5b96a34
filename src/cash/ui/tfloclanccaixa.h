#pragma once

#include "forms/search_screen.h"
#include "reports/ui/report_view.h"

#include <functional>

class QComboBox;

namespace cash {

// The cash-entry search (CAIXA): by code, kind, amount ("Igual a" compares
// the typed pt-BR amount by value), history, document, remarks, shift or a
// date range, in every cash register or in one picked (an ordinary user and
// a client terminal search their own only). Hands the chosen entry to the
// cash-entry screen, or prints the cash-entries report over the rows found.
class TFLocLancCaixa final : public forms::SearchScreen {
    Q_OBJECT
public:
    // Shows the laid-out report; none: the preview, from which the user prints.

    // entries: a dataset of CAIXA, owned by the screen; cashRegisters: the
    // names of the registered cash registers.
    TFLocLancCaixa(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> entries,
                   const QStringList& cashRegisters, forms::SavePathQuestion askExportPath = {},
                   reports::ReportViewer showReport = {}, QWidget* parent = nullptr);

    QComboBox* registerChoice() const { return m_scope; }
    QComboBox* registerName() const { return m_name; }

protected:
    bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement) override;
    void printReport(int choice) override;

private:
    reports::ReportViewer m_showReport;
    QComboBox* m_scope;
    QComboBox* m_name;
};

} // namespace cash
