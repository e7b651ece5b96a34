#pragma once

#include "maintenance/maintenance_report.h"
#include "forms/screen_shell.h"

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace maintenance {

// The local maintenance screen: "Iniciar" rebuilds this terminal's local
// database, writing the report into the pane, and closes the screen once done.
class TFManutBaseLocal final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFManutBaseLocal(platform::MessageService& messages, std::function<void(const ReportSink&)> runMaintenance,
                     QWidget* parent = nullptr);

    void start();
    bool succeeded() const { return m_succeeded; }

    QPlainTextEdit* reportPane() const { return m_report; }
    QPushButton* startButton() const { return m_start; }

private:
    std::function<void(const ReportSink&)> m_runMaintenance;
    QPlainTextEdit* m_report;
    QPushButton* m_start;
    bool m_succeeded = false;
};

} // namespace maintenance
