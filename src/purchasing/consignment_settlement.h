#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QDateTime>

#include <functional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace purchasing {

// What an item's sold quantity and discount come to: VLTOTDESC = sold ×
// price × discount / 100, VLQTDVENDIDA = sold × price − VLTOTDESC.
struct SoldValue {
    core::Money discount;
    core::Money value;
};
SoldValue soldValue(core::Quantity sold, core::Money price, core::Money discountPercent);

// How a settlement ended.
enum class SettlementOutcome {
    Settled,
    // The answer to the commit was lost and the consignment is found
    // settled: the settlement went through.
    FoundSettled,
};

// The settlement of consignments ("Finalizar Consignação Interna"): what
// the customer sold of each item, then the settlement itself. Rights are
// the access to the module "FBxConsigInterna". Throws
// platform::OperationError (refused, nothing written) and data::DbError.
class ConsignmentSettlement {
public:
    using Clock = std::function<QDateTime()>;

    ConsignmentSettlement(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                          cash::CashRegisterStatus& status, Clock clock = {});

    // "Salvar dados do item": the quantity sold with its discount, and the
    // consignment's VLTOTALVENDIDO as the sum of its items.
    void recordSold(qint64 item, core::Quantity sold, core::Money discountPercent);

    // "Finalizar consignação", once, in one transaction: the unsold part of
    // each item back to stock (with its "Devolução" entry), the sold part
    // into the product's sales totals, the consignment marked settled
    // ("Finalizada", date, time, login) and, when something was sold, a cash
    // "Entrada" of the value sold into this terminal's open shift. A
    // consignment whose registration is not finished is refused.
    SettlementOutcome settle(qint64 consignment);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
};

} // namespace purchasing
