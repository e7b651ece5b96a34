/*
 * Runs the local database maintenance. The screen has a red warning label, a read-only fixed-width
 * report pane and a start button. start runs the supplied job with a sink that appends each report
 * line to the pane; on success it shows the completion message and closes with accept.
 */
#include "maintenance/ui/tfmanutbaselocal.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

TFManutBaseLocal::TFManutBaseLocal(platform::MessageService& messages,
                                   std::function<void(const ReportSink&)> runMaintenance, QWidget* parent)
    : ScreenShell(messages, parent), m_runMaintenance(std::move(runMaintenance))
{
    setTitle(QStringLiteral("MANUTENÇÃO DA BASE LOCAL"));
    auto* note = new QLabel(QStringLiteral("Atenção: Após a manutenção, o Sistema terá que ser reiniciado."));
    note->setObjectName(QStringLiteral("lblAtencao"));
    note->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    body()->addWidget(note);
    m_report = new QPlainTextEdit;
    m_report->setObjectName(QStringLiteral("mmRelatorio"));
    m_report->setReadOnly(true);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_report->setMinimumSize(640, 380);
    body()->addWidget(m_report, 1);
    buttonRow()->addStretch();
    m_start = addButton(QStringLiteral("Iniciar"), "btIniciar", [this] { start(); });
    fitToScreen();
}

void TFManutBaseLocal::start()
{
    // The button is disabled and the title changed for the whole run; the title is restored
    // afterwards whatever the outcome.
    m_start->setEnabled(false);
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("Aguarde..."));
    const ReportSink sink = [this](const QString& line) {
        m_report->appendPlainText(line);
        // Events other than user input are processed after each line, so the pane repaints during
        // the job while clicks and keys wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // run's result is kept so that succeeded() can report it after the screen closes.
    m_succeeded = run([&] { m_runMaintenance(sink); });
    setWindowTitle(caption);
    if (!m_succeeded) {
        // On failure the button is enabled again and the screen stays open, so the job can be
        // tried again.
        m_start->setEnabled(true);
        return;
    }
    messages().show(platform::MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Manutenção concluída com sucesso!!!\rO Sistema terá que ser reiniciado."));
    accept();
}

} // namespace maintenance
