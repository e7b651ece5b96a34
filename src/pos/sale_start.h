#pragma once

namespace data {
class Connection;
}
namespace platform {
class Session;
}
namespace cash {
class CashRegisterStatus;
}
namespace platform {
class Rights;
}

namespace pos {

// Whether the current user may start selling on this terminal, checked in
// this order: an open shift, the company registered, the machine bound to a
// number, every card operator typed ("Débito"/"Crédito"), the sale screen's
// access right.
enum class SaleStart {
    Allowed,
    ShiftClosed,
    CompanyMissing,
    MachineNumberMissing,
    CardTypesMissing,
    RightRefused,
};

// Throws data::DbError when the database cannot be read.
SaleStart checkSaleStart(data::Connection& server, const platform::Session& session,
                         const cash::CashRegisterStatus& status, platform::Rights& rights);

} // namespace pos
