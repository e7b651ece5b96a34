#pragma once

#include "cash/closing_report.h"
#include "forms/screen_shell.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace cash {

class ShiftClosing;

// The closing of the current shift ("FECHAMENTO DO CAIXA"): a preview of the
// shift's totals and its 42-column report, then either the finish, after
// which the report is printed, or a cancel that withdraws the preview. The
// window has no close box; it is left through "Cancelar" or, once finished,
// "Imprimir".
class TFFechCaixa final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Prints the closing report text; throws platform::OperationError when it
    // could not, and the screen stays open for "Imprimir" to try again.
    using ReportPrinter = std::function<void(const QString& text)>;

    TFFechCaixa(platform::MessageService& messages, ShiftClosing& closing, const OpenShift& shift,
                ClosingCompany company, ReportPrinter print, QWidget* parent = nullptr);

    QPlainTextEdit* reportPane() const { return m_report; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* progressStatus() const { return m_status; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* finishButton() const { return m_finish; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    // Esc: as "Cancelar" while it is enabled.
    void reject() override;

private:
    void preview();
    void finish();
    void print();
    void cancel();
    void showReport(const ShiftClosingFigures& closing);

    ShiftClosing& m_closing;
    ClosingCompany m_company;
    ReportPrinter m_printReport;
    QString m_reportText;
    QVariantList m_previewTotals;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPlainTextEdit* m_report;
    QPushButton* m_preview;
    QPushButton* m_finish;
    QPushButton* m_print;
    QPushButton* m_cancel;
};

} // namespace cash
