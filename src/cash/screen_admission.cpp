/*
 * Decides whether a screen may open: requireAdmission tests the rule's conditions in the order its
 * case lists them and throws at the first one not met. A user lacking both the shift and the right
 * therefore sees only the first refusal. The shift test asks the status passed in.
 */
#include "cash/screen_admission.h"

#include "cash/cash_register_status.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "users/user_groups.h"

namespace cash {

using platform::MessageIcon;
using platform::OperationError;

namespace {

void requireOpenShift(const CashRegisterStatus& status, bool forOperations)
{
    // forOperations picks the wording: true gives the "any operation" text, false the module text.
    if (!status.shiftOpen())
        throw forOperations ? shiftClosedForOperations() : shiftClosedForModule();
}

} // namespace

OperationError shiftClosedForOperations()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção: Caixa Fechado"),
            QStringLiteral("É necessário fazer a abertura do caixa antes de efetuar qualquer operação!")};
}

OperationError shiftClosedForModule()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("É necessário efetuar a abertura do caixa para ter acesso a este módulo.")};
}

void requireAdmission(AdmissionRule rule, const QString& module, const platform::Session& session,
                      const CashRegisterStatus& status, platform::Rights& rights)
{
    // Kept as a lambda so each case can place the right check before or after the shift check.
    const auto right = [&] { platform::requireRight(rights, platform::RightKind::Access, module); };
    switch (rule) {
    case AdmissionRule::None:
        return;
    case AdmissionRule::Right:
        right();
        return;
    case AdmissionRule::ShiftThenRight:
        requireOpenShift(status, true);
        right();
        return;
    case AdmissionRule::OpenShiftThenRight:
        requireOpenShift(status, false);
        right();
        return;
    case AdmissionRule::RightThenOpenShift:
        right();
        requireOpenShift(status, false);
        return;
    // Here the session's group takes the place of the access right, and the module name is not
    // used.
    case AdmissionRule::AdministrativeGroup:
        users::requireAdministrativeGroup(session.userGroup());
        return;
    }
}

} // namespace cash
