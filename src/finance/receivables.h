#pragma once

#include "core/money.h"
#include "finance/instalments.h"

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
} // namespace platform

namespace finance {

// The document kinds a receivable is registered with, in order.
const QStringList& receivableDocumentKinds();

// A receivable (CAR row) as its registry types it.
struct ReceivableInput {
    int customer = 0; // CODCLI
    QString customerName;
    QString history;       // DESCRCAR
    core::Money value;     // VLCAR
    core::Money discount;  // VLDESC
    core::Money surcharge; // VLACRES
    QString documentKind;
    QString documentNumber;
    std::optional<QDate> due;
    int instalment = 1;  // NRPARC
    int instalments = 1; // QTDPARC
    QString notes;
    std::optional<int> cardOperator; // CODBANDCARTAO
    QString cardOperatorName;
    QString cardNumber;
};

// The field a refused receivable must be corrected in.
struct ReceivableProblem {
    enum class Input { Customer, DocumentKind, DocumentNumber, Value, Due, Instalment, Instalments, History };
    Input input;
    QString text;
};

// The first thing that keeps a receivable from being saved, in the order the
// registry checks them.
std::optional<ReceivableProblem> checkReceivable(const ReceivableInput& input);

// The registry of receivables. Every operation is one transaction; rights
// are those of the module "FCadCAR".
class Receivables {
public:
    using Clock = std::function<QDateTime()>;
    using Reachable = std::function<bool()>;

    // serverReachable: whether a client terminal reaches the server now
    // (none: always).
    Receivables(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                cash::CashRegisterStatus& status, Clock clock = {}, Reachable serverReachable = {});

    // Registers a new account and, when it has more than one instalment,
    // splits it at once: the first row keeps the account, rows 2…n follow
    // monthly, each VLCAR = value / n. A customer with a credit limit has
    // the whole amount charged added to the credit used. Returns the first
    // row's key. Throws platform::OperationError and data::DbError.
    qint64 add(const ReceivableInput& input);
    // Changes what the registry typed; the amounts are computed again for
    // the row (VLCOBRADO = VLCAR − VLDESC + VLACRES, its value being one
    // instalment's; SLDDEV = VLCOBRADO − VLPG) and the customer's credit is
    // not touched.
    void change(qint64 code, const ReceivableInput& input);
    // Deletes a receivable; the customer's credit is not given back.
    void remove(qint64 code);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    void requireServer() const;

    cash::CashRegisterStatus& m_status;
    Clock m_clock;
    Reachable m_serverReachable;
};

} // namespace finance
