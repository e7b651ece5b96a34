/*
 * Sets the main window's title and starting size, 1024 by 752.
 */
#include "main_window.h"

namespace app {

TFPrinc::TFPrinc(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Balcora - Automação Comercial"));
    resize(1024, 752);
}

} // namespace app
