#pragma once

#include <QString>

class QLabel;

namespace forms {

// The coloured, centred title band at the top of a screen.
QLabel* makeScreenTitle(const QString& text = {});

} // namespace forms
