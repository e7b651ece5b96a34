/*
 * A progress screen that runs one CopyRun when Iniciar is pressed, appending each report line to a
 * read-only pane. m_succeeded holds what the shell's run() returns for the call. Success shows
 * doneText and moves focus to Fechar, while failure re-enables Iniciar for another try.
 */
#include "maintenance/ui/copy_progress_dialog.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

CopyProgressDialog::CopyProgressDialog(platform::MessageService& messages, CopyRun run, QWidget* parent)
    : ScreenShell(messages, parent), m_run(std::move(run))
{
    setTitle(m_run.caption);
    m_report = new QPlainTextEdit;
    m_report->setObjectName(QStringLiteral("mmRelatorio"));
    m_report->setReadOnly(true);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_report->setMinimumSize(640, 380);
    body()->addWidget(m_report);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbProgresso"));
    // A range of 0 to 1 with value 0 draws an empty, still bar; the 0 to 0 range set in start()
    // turns the bar into a busy indicator.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    body()->addWidget(m_progress);
    buttonRow()->addStretch();
    m_start = addButton(QStringLiteral("Iniciar"), "btIniciar", [this] { start(); });
    m_close = addButton(QStringLiteral("Fechar"), "btFechar", [this] { accept(); });
    fitToScreen();
}

void CopyProgressDialog::start()
{
    m_start->setEnabled(false);
    setWindowTitle(m_run.busyCaption);
    // The service does not tell how far it is: the bar moves while it works.
    m_progress->setRange(0, 0);
    const ReportSink sink = [this](const QString& line) {
        m_report->appendPlainText(line);
        // Events are processed between lines so the pane and the bar repaint during the blocking
        // run, with user input excluded so no button can be pressed mid-run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_succeeded = run([&] { m_run.run(sink); });
    m_progress->setRange(0, 1);
    m_progress->setValue(m_succeeded ? 1 : 0);
    if (!m_succeeded) {
        m_start->setEnabled(true);
        return;
    }
    setWindowTitle(m_run.busyCaption + QStringLiteral("Concluído"));
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"), m_run.doneText);
    m_close->setFocus();
}

void CopyProgressDialog::done(int result)
{
    // Closing resets the screen, enabling Iniciar and emptying the pane, so the next opening
    // starts fresh.
    m_start->setEnabled(true);
    m_report->clear();
    ScreenShell::done(result);
}

} // namespace maintenance
