#pragma once

#include "maintenance/maintenance_report.h"
#include "forms/screen_shell.h"

#include <functional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace maintenance {

// What a progress screen runs and says.
struct CopyRun {
    QString caption;     // the window's caption until "Iniciar"
    QString busyCaption; // while it runs; + "Concluído" once done
    QString doneText;    // shown under "Informação" once done
    // The run itself, writing its report into the sink.
    std::function<void(const ReportSink&)> run;
};

// The progress screen of a backup or restore: a report pane the run writes
// into as it goes, a bar that moves while it runs, "Iniciar" and "Fechar". A failure is shown with the
// service's message; the pane keeps what was written.
class CopyProgressDialog final : public forms::ScreenShell {
    Q_OBJECT
public:
    CopyProgressDialog(platform::MessageService& messages, CopyRun run, QWidget* parent = nullptr);

    void start();
    bool succeeded() const { return m_succeeded; }

    QPlainTextEdit* reportPane() const { return m_report; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void done(int result) override;

private:
    CopyRun m_run;
    QPlainTextEdit* m_report;
    QProgressBar* m_progress;
    QPushButton* m_start;
    QPushButton* m_close;
    bool m_succeeded = false;
};

} // namespace maintenance
