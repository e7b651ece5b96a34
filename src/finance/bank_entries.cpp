/*
 * Validates, inserts, changes and deletes bank entries (LANCCB) and keeps each account's balance
 * in step with them. checkBankEntry finds the first missing input. writeBankEntry inserts into
 * whatever unit of work the caller has open. BankEntries checks the module's right and the entry,
 * stamps it with its clock and the login, and runs the write and its balance change through
 * inOneTransaction. A change or deletion first locks the stored row, so the balance is corrected
 * from the values actually stored, not from what a screen loaded. A lock conflict rolls back and
 * runs the whole work again.
 */
#include "finance/bank_entries.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "shop/bank_balance.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

namespace finance {

// These are the exact texts stored in TP_LANC; checkBankEntry accepts no other type.
const QString EntryIn = QStringLiteral("Entrada");
const QString EntryOut = QStringLiteral("Saída");

using platform::MessageIcon;
using platform::OperationError;

namespace {

// The rights module that book, change and remove each check before doing anything.
const QString Module = QStringLiteral("FCadLancCB");
// How long a write keeps starting again while other terminals hold the account.
constexpr int BusyLimitMs = 15000;

OperationError accountMissing()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("A conta bancária deste lançamento não está mais cadastrada!")};
}

OperationError entryMissing()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Este lançamento foi excluído em outro terminal!")};
}

// What a stored entry added to a balance: its account and its signed effect there.
struct StoredEntry {
    qint64 account;
    core::Money effect;
};

// The entry as stored, its row locked until the transaction ends.
std::optional<StoredEntry> lockEntry(data::Connection& server, qint64 id)
{
    // Because the row stays locked, the type and value read here cannot change before commit. The
    // effect undone from the balance is therefore the one actually stored.
    data::Statement read(server.readTransaction(),
                         QStringLiteral("select ID_CONTA, TP_LANC, VL_LANC from LANCCB where ID_LANC = ? with lock"));
    read.bindAll({id});
    read.execute();
    if (!read.next())
        return std::nullopt;
    return StoredEntry{read.value(0).toLongLong(),
                       shop::bankBalanceEffect(read.value(1).toString(), data::moneyOf(read.value(2)))};
}

struct Account {
    QString number;
    QString bank;
    QString branch;
};

// Reads the number, bank and branch that are copied into the entry. A deleted account throws
// accountMissing, and the transaction then ends with nothing written.
Account readAccount(data::Connection& server, qint64 id)
{
    data::Statement read(server.readTransaction(),
                         QStringLiteral("select NR_CONTA, NM_BANCO, AGENCIA from CB where ID_CONTA = ?"));
    read.bindAll({id});
    read.execute();
    if (!read.next())
        throw accountMissing();
    return {read.value(0).toString(), read.value(1).toString(), read.value(2).toString()};
}

// Empty optional texts are stored as NULL, without trimming.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The column values are in the order shared by the insert (after ID_LANC) and the update (before
// ID_LANC), so either SQL text must keep this order. The value is rounded to two decimals here.
QVariantList entryValues(const BankEntry& entry, const Account& account, const EntryStamp& stamp)
{
    return {entry.type,
            QVariant::fromValue(entry.value.roundedTo2()),
            entry.description,
            textOrNull(entry.documentType),
            textOrNull(entry.documentNumber),
            textOrNull(entry.notes),
            stamp.date,
            stamp.time,
            stamp.login,
            entry.shift,
            entry.account,
            account.bank,
            account.number,
            account.branch};
}

// Turns the first problem checkBankEntry finds into a warning OperationError.
void refuseIfIncomplete(const BankEntry& entry)
{
    if (const std::optional<BankEntryProblem> problem = checkBankEntry(entry))
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), problem->text);
}

} // namespace

// The order matters: an entry missing both value and description reports only the value. A value
// that rounds to zero at two decimals, such as 0.004, counts as missing.
std::optional<BankEntryProblem> checkBankEntry(const BankEntry& entry)
{
    using Input = BankEntryProblem::Input;
    if (entry.account <= 0)
        return BankEntryProblem{Input::Account, QStringLiteral("Informe o Número da Conta!")};
    if (entry.type != EntryIn && entry.type != EntryOut)
        return BankEntryProblem{Input::Type, QStringLiteral("Informe o tipo de lançamento!")};
    if (entry.value.roundedTo2().isZero())
        return BankEntryProblem{Input::Value, QStringLiteral("Informe o valor do lançamento!")};
    if (entry.description.trimmed().isEmpty())
        return BankEntryProblem{Input::Description, QStringLiteral("Informe o motivo/descrição do lançamento!")};
    return std::nullopt;
}

// Validates the entry itself, so direct callers such as settlements are held to the same rules.
// The account is read before a key is drawn.
qint64 writeBankEntry(data::Connection& server, const BankEntry& entry, const EntryStamp& stamp)
{
    refuseIfIncomplete(entry);
    const Account account = readAccount(server, entry.account);
    const qint64 id = server.nextKey(QStringLiteral("LANCCB"));
    QVariantList values{id};
    values << entryValues(entry, account, stamp);
    server.execute(QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, OBS, "
                                  "DTCAD, HRCAD, USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    shop::addToBankBalance(server, entry.account, shop::bankBalanceEffect(entry.type, entry.value));
    return id;
}

// An empty clock falls back to the system's current time; passing a clock lets callers fix the
// stamp.
BankEntries::BankEntries(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                         Clock clock)
    : m_server(server), m_session(session), m_rights(rights),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

EntryStamp BankEntries::stamp() const
{
    const QDateTime now = m_clock();
    // Milliseconds are dropped: 14:03:27.812 is stamped as 14:03:27.
    return {now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), m_session.login()};
}

void BankEntries::inOneTransaction(const std::function<void()>& work)
{
    // The 15 s deadline starts once, before the first attempt, so it bounds all retries together
    // rather than each one.
    const QDeadlineTimer busy(BusyLimitMs);
    for (;;) {
        // Each attempt gets a fresh unit of work, so a retry starts with none of the earlier
        // writes.
        data::UnitOfWork unit(m_server);
        try {
            work();
        } catch (const data::DbError& error) {
            // Another terminal's write to the same account or entry is not
            // committed yet: nothing of ours is, so start again.
            if (error.kind() != data::DbError::Kind::LockConflict || busy.hasExpired())
                throw;
            // Rolling back before the pause releases our own locks while the other terminal
            // finishes. The pause of 1 to 10 ms is random, so two terminals retrying at once drift
            // apart.
            unit.rollback();
            QThread::msleep(1 + QRandomGenerator::global()->bounded(10));
            continue;
        }
        unit.commit();
        return;
    }
}

qint64 BankEntries::book(const BankEntry& entry)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    // Checked before any transaction, so an incomplete entry is refused without touching the
    // server; writeBankEntry checks it again inside.
    refuseIfIncomplete(entry);
    qint64 id = 0;
    // The stamp is taken once, so every retry writes the same date, time and login.
    const EntryStamp now = stamp();
    inOneTransaction([&] { id = writeBankEntry(m_server, entry, now); });
    return id;
}

void BankEntries::change(qint64 id, const BankEntry& entry)
{
    platform::requireRight(m_rights, platform::RightKind::Change, Module);
    refuseIfIncomplete(entry);
    const EntryStamp now = stamp();
    inOneTransaction([&] {
        const std::optional<StoredEntry> old = lockEntry(m_server, id);
        if (!old)
            throw entryMissing();
        const Account account = readAccount(m_server, entry.account);
        QVariantList values = entryValues(entry, account, now);
        values << id;
        m_server.execute(QStringLiteral("update LANCCB set TP_LANC = ?, VL_LANC = ?, DESCR_LANC = ?, TP_DOC = ?, "
                                        "NR_DOC = ?, OBS = ?, DTCAD = ?, HRCAD = ?, USUARIO = ?, NRAFCAIXA = ?, "
                                        "ID_CONTA = ?, NM_BANCO = ?, NR_CONTA = ?, AGENCIA = ? where ID_LANC = ?"),
                         values);
        const core::Money effect = shop::bankBalanceEffect(entry.type, entry.value);
        // For the same account there is one update by the difference. For example, an old Saída of
        // 100 (effect -100) changed to an Entrada of 30 (+30) adds 130. A moved entry takes its
        // old effect off the old account and adds the new effect to the new account.
        if (old->account == entry.account) {
            shop::addToBankBalance(m_server, entry.account, effect - old->effect);
        } else {
            shop::addToBankBalance(m_server, old->account, -old->effect);
            shop::addToBankBalance(m_server, entry.account, effect);
        }
    });
}

void BankEntries::remove(qint64 id)
{
    platform::requireRight(m_rights, platform::RightKind::Delete, Module);
    inOneTransaction([&] {
        const std::optional<StoredEntry> old = lockEntry(m_server, id);
        if (!old)
            throw entryMissing();
        m_server.execute(QStringLiteral("delete from LANCCB where ID_LANC = ?"), {id});
        // The effect comes from the locked row, so the balance loses exactly what this entry had
        // added.
        shop::addToBankBalance(m_server, old->account, -old->effect);
    });
}

} // namespace finance
