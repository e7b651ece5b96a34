#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace finance {

// The two kinds of bank entry, as TP_LANC holds them.
extern const QString EntryIn;  // "Entrada": a deposit or receipt, adds to the balance
extern const QString EntryOut; // "Saída": a payment or withdrawal, takes from it

// A movement booked to a bank account (LANCCB).
struct BankEntry {
    qint64 account = 0; // CB.ID_CONTA; its number, bank and branch are copied into the entry
    QString type;       // EntryIn or EntryOut
    core::Money value;
    QString documentType;
    QString documentNumber;
    QString description;
    QString notes;
    qint64 shift = 0; // NRAFCAIXA: the shift open when the entry was started
};

struct BankEntryProblem {
    enum class Input { Account, Type, Value, Description };
    Input input;
    QString text;
};

// The first thing missing from an entry, in the order the save checks it.
std::optional<BankEntryProblem> checkBankEntry(const BankEntry& entry);

// Who booked an entry, and when.
struct EntryStamp {
    QDate date;
    QTime time;
    QString login;
};

// Writes a new entry and adds its effect to the account balance inside the
// connection's active unit of work (or a transaction of its own): for
// operations that book an entry as part of their own work (settlements,
// receipts). Throws platform::OperationError for an unknown account and
// data::DbError. Returns the entry's key.
qint64 writeBankEntry(data::Connection& server, const BankEntry& entry, const EntryStamp& stamp);

// Bank entries booked, changed and deleted from the entry registry. Every
// write and the balance change it brings are one transaction; balances
// change by relative updates, so terminals booking to the same account at
// once lose nothing (a write that meets another terminal's uncommitted one
// starts again). Rights are those of the module "FCadLancCB".
class BankEntries {
public:
    using Clock = std::function<QDateTime()>;

    BankEntries(data::Connection& server, const platform::Session& session, platform::Rights& rights, Clock clock = {});

    // Each throws platform::OperationError (a refused right, a failed check,
    // an entry or account gone) and data::DbError; nothing is written then.
    qint64 book(const BankEntry& entry);
    // Replaces an entry (stamped again with now and the login) and moves the
    // balances by the difference.
    void change(qint64 id, const BankEntry& entry);
    // Deletes an entry and takes its effect back from its account's balance.
    void remove(qint64 id);

private:
    void inOneTransaction(const std::function<void()>& work);
    EntryStamp stamp() const;

    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    Clock m_clock;
};

} // namespace finance
