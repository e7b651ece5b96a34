/*
 * Drives one shift closing through ShiftClosing. preview runs the closing's preview with a
 * progress callback, keeps the previewed totals and shows the report text, and only after that is
 * Finalizar enabled. finish commits the closing, shows the final report and enables Imprimir while
 * disabling Finalizar and Cancelar. It also warns when the final totals differ from those of the
 * preview. Imprimir hands the report text to the printer and closes the dialog; Cancelar or Esc
 * withdraw through ShiftClosing::cancel and close it.
 */
#include "cash/ui/tffechcaixa.h"

#include "cash/shift_closing.h"
#include "core/ptbr.h"
#include "platform/message_service.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace cash {

using platform::MessageIcon;

TFFechCaixa::TFFechCaixa(platform::MessageService& messages, ShiftClosing& closing, const OpenShift& shift,
                         ClosingCompany company, ReportPrinter print, QWidget* parent)
    : ScreenShell(messages, parent), m_closing(closing), m_company(std::move(company)), m_printReport(std::move(print))
{
    setTitle(QStringLiteral("FECHAMENTO DO CAIXA"));
    setWindowTitle(QStringLiteral("Fechamento do Caixa aberto em: ") + core::ptbr::date(shift.openingDate));
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lbStatus"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbFechamento"));
    // Range 0 to 1 with value 0 shows an empty bar until the first step sets the real range.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_report = new QPlainTextEdit;
    m_report->setObjectName(QStringLiteral("mmRelatorio"));
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(10);
    m_report->setFont(fixed);
    // Minimum width fits 46 digits of the fixed font plus 24 pixels; the height is 420.
    m_report->setMinimumSize(m_report->fontMetrics().horizontalAdvance(QString(46, QLatin1Char('0'))) + 24, 420);
    auto* note =
        new QLabel(QStringLiteral("Obs.: O fechamento do caixa só será efetivado ao clicar no botão \"Finalizar\""));
    note->setObjectName(QStringLiteral("lbObs"));
    note->setFrameShape(QFrame::StyledPanel);

    body()->addWidget(m_status);
    body()->addWidget(m_progress);
    body()->addWidget(m_report, 1);

    buttonRow()->addStretch();
    m_preview = addButton(QStringLiteral("Prévia"), "btPrevia", [this] { preview(); });
    m_finish = addButton(QStringLiteral("Finalizar"), "btFinalizar", [this] { finish(); });
    m_finish->setToolTip(QStringLiteral("Finaliza o fechamento do caixa"));
    m_print = addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { this->print(); });
    m_print->setToolTip(QStringLiteral("Visualiza/Imprime o relatório de fechamento do caixa"));
    m_cancel = addButton(QStringLiteral("Cancelar"), "btCancelar", [this] { cancel(); });
    m_cancel->setToolTip(QStringLiteral("Cancela o fechamento do caixa"));
    // Finalizar waits for a preview, and Imprimir for a finished closing.
    m_finish->setEnabled(false);
    m_print->setEnabled(false);
    layout()->addWidget(note);
}

void TFFechCaixa::preview()
{
    m_preview->setEnabled(false);
    m_report->clear();
    m_status->setText(QStringLiteral("Calculando vendas..."));
    // Each step fills the bar for the source just counted: the range is 0 to max(rows, 1) and the
    // value is rows, so a source with 0 rows shows 0 of 1. The label then names the next stage,
    // since "Calculando vendas..." was already shown before the first step.
    const auto step = [this](TotalsSource source, int rows) {
        m_progress->setRange(0, std::max(rows, 1));
        m_progress->setValue(rows);
        static const QStringList next = {
            QStringLiteral("Calculando lançamentos do caixa..."),
            QStringLiteral("Calculando contas a receber..."),
            QStringLiteral("Calculando contas a pagar..."),
            QStringLiteral("Calculando cheques recebidos..."),
            QStringLiteral("Finalizando..."),
        };
        // at() takes the source's index, which must lie within the five texts.
        m_status->setText(next.at(static_cast<int>(source)));
    };
    try {
        const ShiftClosingFigures previewed = m_closing.preview(step);
        // Kept for finish, which compares them with the committed totals.
        m_previewTotals = previewed.figures.values();
        showReport(previewed);
    } catch (...) {
        // Nothing was written: the user may try again.
        m_preview->setEnabled(true);
        m_status->clear();
        m_progress->setValue(0);
        throw;
    }
    m_status->setText(QStringLiteral("Concluído."));
    m_progress->setValue(m_progress->maximum());
    m_finish->setEnabled(true);
}

void TFFechCaixa::finish()
{
    ShiftClosingFigures closed;
    try {
        closed = m_closing.finish();
    } catch (...) {
        // Closed meanwhile on another terminal: nothing is left to finish or to withdraw.
        if (!m_closing.shiftOpen())
            m_finish->setEnabled(false);
        throw;
    }
    showReport(closed);
    m_print->setEnabled(true);
    m_finish->setEnabled(false);
    m_cancel->setEnabled(false);
    // Differs when movements were registered between the preview and the finish; the report shown
    // then already holds the committed totals.
    if (closed.figures.values() != m_previewTotals)
        messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Foram registrados movimentos neste caixa depois da prévia.\r\n"
                                       "O fechamento foi feito com os totais atualizados."));
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Caixa finalizado com sucesso!"));
}

void TFFechCaixa::print()
{
    // An empty printer only closes the dialog; a printer that throws skips accept, so the screen
    // stays open.
    if (m_printReport)
        m_printReport(m_reportText);
    accept();
}

void TFFechCaixa::cancel()
{
    // Confirmation is asked only while Finalizar is enabled, that is, after a preview; before one,
    // the cancel goes ahead without asking.
    if (m_finish->isEnabled() &&
        !messages().ask(MessageIcon::Question, QStringLiteral("Atenção"), QStringLiteral("Confirma o cancelamento?"),
                        platform::DefaultButton::No))
        return;
    m_closing.cancel();
    m_report->clear();
    m_reportText.clear();
    m_print->setEnabled(false);
    m_finish->setEnabled(false);
    m_progress->setValue(0);
    accept();
}

void TFFechCaixa::reject()
{
    // The base reject is not called, so Esc closes the dialog only through cancel's accept, and
    // does nothing once Cancelar is disabled after a finish.
    if (m_cancel->isEnabled())
        run([this] { cancel(); });
}

void TFFechCaixa::showReport(const ShiftClosingFigures& closing)
{
    // The text is kept so that print sends exactly what the pane shows.
    m_reportText = closingReportText(m_company, closing);
    m_report->setPlainText(m_reportText);
}

} // namespace cash
