#pragma once

#include "core/money.h"
#include "finance/instalments.h"
#include "finance/payable_plan.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
enum class RightKind;
} // namespace platform

namespace finance {

// The document kinds a payable is registered with, in order.
const QStringList& payableDocumentKinds();

// A payable (CAP row) as its registry types it.
struct PayableInput {
    int supplier = 0;      // CODFORN
    QString supplierName;  // NMFANTFORN
    QString history;       // DESCRCAP
    core::Money value;     // VLCAP
    core::Money discount;  // VLDESC
    core::Money surcharge; // VLACRES
    QString documentKind;
    QString documentNumber;
    std::optional<QDate> due;
    int instalments = 1; // TOTPARC
    QString notes;
};

// The field a refused payable must be corrected in.
struct PayableProblem {
    enum class Input { Supplier, DocumentKind, DocumentNumber, Value, Due, Instalments, History };
    Input input;
    QString text;
};

// The first thing that keeps a payable from being saved, in the order the
// registry checks them.
std::optional<PayableProblem> checkPayable(const PayableInput& input);

// The fantasy name of a supplier; nothing when it is not registered.
std::optional<QString> supplierName(data::Connection& server, int supplier);

// The registry of payables. Every operation is one transaction; rights are
// those of the module "FCadCAP".
class Payables {
public:
    using Clock = std::function<QDateTime()>;
    using Reachable = std::function<bool()>;

    // serverReachable: whether a client terminal reaches the server now
    // (none: always).
    Payables(data::Connection& server, const platform::Session& session, platform::Rights& rights,
             cash::CashRegisterStatus& status, Clock clock = {}, Reachable serverReachable = {});

    // Registers a new account in the open shift and, when it has more than
    // one instalment, splits it at once: the first row keeps the account,
    // rows 2…n follow monthly, each VLCAP = value / n. Returns the first
    // row's key. Throws platform::OperationError and data::DbError.
    qint64 add(const PayableInput& input);
    // Changes what the registry typed of an open payable (a paid one is
    // refused); its value is one instalment's: VLCOBRADO = VLCAP − VLDESC +
    // VLACRES, SLDDEV = VLCOBRADO − VLPG.
    void change(qint64 code, const PayableInput& input);
    // Registers the instalments a plan prepared, all or none, in the open
    // shift; returns their keys. An empty plan is refused.
    QList<qint64> addPlan(const PayablePlan& plan);
    void remove(qint64 code);

private:
    // The right, the server, the input, checked before anything is written.
    void require(platform::RightKind right, const PayableInput* input = nullptr) const;

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    cash::CashRegisterStatus& m_status;
    Clock m_clock;
    Reachable m_serverReachable;
};

} // namespace finance
