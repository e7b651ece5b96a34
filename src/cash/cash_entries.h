#pragma once

#include "core/money.h"
#include "data/search_query.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace cash {

class CashRegisterStatus;

// The rows of the cash-entry registry: the entries of a shift in the order
// they were made, or one entry of any shift.
data::SearchStatement shiftEntriesStatement(qint64 shift);
data::SearchStatement oneEntryStatement(const QVariant& code);

// A cash entry as the operator types it (a CAIXA row). Creation date, time,
// user, cash register and shift are stamped when it is recorded.
struct CashEntry {
    qint64 code = 0; // CODLANC; 0 before it is recorded
    QString kind;    // "Entrada" or "Saída"
    core::Money amount;
    QString history;
    QString documentKind;
    QString documentNumber;
    QString remarks;
};

// The field a refused entry must be corrected in.
enum class CashEntryField { Kind, Amount, History };

struct CashEntryProblem {
    CashEntryField field;
    QString text;
};

// The first thing that keeps an entry from being saved, in the order the
// screen checks them.
std::optional<CashEntryProblem> cashEntryProblem(const CashEntry& entry);

// The document kinds offered for an entry, in order.
const QStringList& cashEntryDocumentKinds();

// The balance of a shift as its cash entries give it.
struct ShiftBalance {
    core::Money opening; // the "SALDO INICIAL" entries
    core::Money entries; // other "Entrada" rows
    core::Money exits;   // "Saída" rows
    core::Money current() const { return opening + entries - exits; }
};

// The shop's cash book: entries recorded by hand into the current shift,
// changed and deleted, and the balance of the shift.
class CashEntries {
public:
    using Clock = std::function<QDateTime()>;

    CashEntries(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                CashRegisterStatus& status, Clock clock = {});

    // Records a new entry into the current shift, held open while it is
    // written; returns its code. Throws platform::OperationError (right,
    // a refused value, the shift closed meanwhile) and data::DbError.
    qint64 record(const CashEntry& entry);
    // Changes what the operator typed; the creation stamp stays.
    void change(const CashEntry& entry);
    void remove(qint64 code);

    // The balance of the current shift. Throws data::DbError.
    ShiftBalance balance();

private:
    // Keeps the shift of an existing entry from being closed while it
    // changes, when that shift is still open.
    void holdShiftOf(qint64 code);

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    CashRegisterStatus& m_status;
    Clock m_clock;
};

// The balance of a shift, by one query. Throws data::DbError.
ShiftBalance readShiftBalance(data::Connection& server, qint64 shift);

} // namespace cash
