#pragma once

class QCoreApplication;

namespace platform {

// Qt's own texts (standard buttons, the file, print and preview dialogs) in
// Brazilian Portuguese, from the distribution's translations. False when they
// are not installed: those texts then stay in English.
bool installPortugueseQtTexts(QCoreApplication& application);

} // namespace platform
