#pragma once

#include "startup/splash_reporter.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace startup {

// The borderless start-up window: the program's picture, the status text, a
// progress bar and the version. Stays on top and repaints at every change,
// since start-up runs before the event loop.
class SplashScreen final : public QWidget, public SplashReporter {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    void open(int progressMaximum) override;
    void setStatus(const QString& text) override;
    void advance() override;
    void setVersion(const QString& version) override;
    void close() override;

private:
    void refresh();

    QLabel* m_picture;
    QLabel* m_status;
    QProgressBar* m_progress;
    QLabel* m_version;
};

} // namespace startup
