#pragma once

#include "platform/install_root.h"

#include <QString>

namespace platform {

// The help texts shipped with the program, copied into an install root's
// Ajuda folder. Texts already there are kept (a shop may have edited them).
// False, with the reason, when one could not be written.
bool installHelpTexts(const InstallRoot& root, QString* errorMessage = nullptr);

} // namespace platform
