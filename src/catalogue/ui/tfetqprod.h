#pragma once

#include "forms/screen_shell.h"
#include "reports/ui/report_view.h"

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QSpinBox;

namespace data {
class Connection;
class DataModule;
} // namespace data

namespace catalogue {

class PriceLabelList;

// "CONFIGURAÇÃO DE ETIQUETA": the label sheet (A4 with 27 labels or Letter
// with 30), one label count for every product of the list, and "Gerar
// etiquetas", which rebuilds the labels from the list and shows the sheets
// to print or save as PDF.
class TFEtqProd final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Shows the laid-out sheets; none: the preview, from which the user prints.

    // local: the terminal's database (the list and the labels); server: the
    // shop's, for its name and CNPJ on every label.
    TFEtqProd(platform::MessageService& messages, PriceLabelList& list, data::DataModule& local,
              data::Connection& server, reports::ReportViewer showReport = {}, QWidget* parent = nullptr);

    QComboBox* sheetChoice() const { return m_sheet; }
    QSpinBox* countForAll() const { return m_count; }
    QLabel* statusStep() const { return m_step; }

private:
    void applyToAll();
    void generate();

    PriceLabelList& m_list;
    data::DataModule& m_local;
    data::Connection& m_server;
    reports::ReportViewer m_showReport;
    QComboBox* m_sheet;
    QSpinBox* m_count;
    QLabel* m_applyStatus;
    QProgressBar* m_applyProgress;
    QLabel* m_step;
    QLabel* m_product;
    QLabel* m_labels;
};

} // namespace catalogue
