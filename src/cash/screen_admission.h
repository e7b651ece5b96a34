#pragma once

#include <QString>

namespace platform {
class OperationError;
class Session;
class Rights;
} // namespace platform

namespace cash {

class CashRegisterStatus;

// What must hold before a screen that moves money or needs the cash register
// is opened, in the order it is checked.
enum class AdmissionRule {
    None,
    Right,               // the access right on the screen's module
    ShiftThenRight,      // an open shift (worded for any operation), then the right
    OpenShiftThenRight,  // an open shift (worded for the module), then the right
    RightThenOpenShift,  // the right, then an open shift (worded for the module)
    AdministrativeGroup, // the group "Administrador" or "Programador"
};

// Throws platform::OperationError, worded as the user is shown it, at the
// first rule not met. The shift is the one the status last read.
void requireAdmission(AdmissionRule rule, const QString& module, const platform::Session& session,
                      const CashRegisterStatus& status, platform::Rights& rights);

// The refusals for a closed cash register: before any operation, and for a module.
platform::OperationError shiftClosedForOperations();
platform::OperationError shiftClosedForModule();

} // namespace cash
