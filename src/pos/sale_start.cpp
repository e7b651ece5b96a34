/*
 * Decides whether selling may start, returning the first failing check as a SaleStart value rather
 * than throwing; only the database reads can throw. Each probe selects a single constant row, so
 * an invalid QVariant means no row matched.
 */
#include "pos/sale_start.h"

#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "platform/access_rights.h"
#include "platform/session.h"

namespace pos {

SaleStart checkSaleStart(data::Connection& server, const platform::Session& session,
                         const cash::CashRegisterStatus& status, platform::Rights& rights)
{
    if (!status.shiftOpen())
        return SaleStart::ShiftClosed;
    if (!server.queryValue(QStringLiteral("select first 1 1 from EMPRESA")).isValid())
        return SaleStart::CompanyMissing;
    if (session.machineNumber().isEmpty())
        return SaleStart::MachineNumberMissing;
    // A valid value here means some card operator has a null or blank type.
    if (server.queryValue(QStringLiteral("select first 1 1 from OPCARTAO where coalesce(trim(TPCARTAO), '') = ''"))
            .isValid())
        return SaleStart::CardTypesMissing;
    if (!rights.allowed(platform::RightKind::Access, QStringLiteral("FVendas")))
        return SaleStart::RightRefused;
    return SaleStart::Allowed;
}

} // namespace pos
