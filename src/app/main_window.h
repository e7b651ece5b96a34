#pragma once

#include <QMainWindow>

namespace app {

// The program's main window.
class TFPrinc : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPrinc(QWidget* parent = nullptr);
};

} // namespace app
