/*
 * Pays selected payables. The right, the server and the order are checked first. Then one
 * transaction, retried on lock conflicts, holds this terminal's shift and opens a SettlementBook.
 * For each payable in selection order, it locks the row, refuses a closed one, books an outgoing
 * entry and updates the row with a guard. Any throw inside the loop leaves the transaction
 * uncommitted, so either every selected payable is paid or none is.
 */
#include "finance/payable_settlement.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace finance {

namespace {

using core::Money;
using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FBxCAP");

// Wraps Money for binding as a statement value.
QVariant money(Money m) { return QVariant::fromValue(m); }
// A refusal shown as a warning or as an error; which one is used depends on whether one payable or
// several are being paid.
OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// A payable as it stands, locked until the transaction ends.
struct Stored {
    Money charged; // VLCOBRADO
    Money paid;    // VLPG
    Money due;     // SLDDEV
    QString state;
    QString trail;
};

// "with lock" keeps the row locked until the transaction ends. A missing row throws inside the
// transaction, so nothing already booked for earlier payables is committed.
Stored lock(data::Connection& server, qint64 code)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select VLCOBRADO, VLPG, SLDDEV, SITCAP, CODLANCCAIXA from CAP "
                                      "where CODCAP = ? with lock"));
    st.bindAll({code});
    st.execute();
    if (!st.next())
        throw warning(QStringLiteral("A conta nº %1 foi excluída em outro terminal!").arg(code));
    // The state is trimmed so padding cannot hide "FECHADA"; the trail is passed on as stored.
    return {data::moneyOf(st.value(0)), data::moneyOf(st.value(1)), data::moneyOf(st.value(2)),
            st.value(3).toString().trimmed(), st.value(4).toString()};
}

} // namespace

std::optional<QString> checkPayment(const PaymentOrder& order)
{
    const bool bank = order.target == SettlementTarget::BankAccount;
    // The bank account is checked first, then a partial amount that rounds to zero; a total
    // payment needs no amount.
    if (bank && !order.account)
        return QStringLiteral("Conta bancária não informada!");
    if (order.kind == SettlementKind::Partial && order.amount.roundedTo2().isZero())
        return QStringLiteral("Valor a pagar não informado!");
    return std::nullopt;
}

PayableSettlement::PayableSettlement(data::Connection& server, const platform::Session& session,
                                     platform::Rights& rights, cash::CashRegisterStatus& status, Clock clock,
                                     Reachable serverReachable)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_serverReachable(std::move(serverReachable))
{
}

void PayableSettlement::pay(const PaymentOrder& order)
{
    // Paying needs the module's Access right, not Insert or Change.
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    requireAccountsServer(m_session, m_serverReachable, QStringLiteral("pagar contas"));
    // Validity of the count and kind, and the dialog's first problem, are all judged before any
    // transaction opens.
    requireSettleable(order.payables.size(), order.kind, checkPayment(order));
    // Decides only which wording a closed payable gets.
    const bool several = order.payables.size() > 1;
    // Read once, so a retried attempt books and dates with the same instant.
    const QDateTime now = m_clock();

    // The whole loop reruns after a lock conflict, locking and reading every payable again.
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
        SettlementBook book(m_server, m_session, shift, now,
                            {.direction = QStringLiteral("Saída"),
                             .target = order.target,
                             .account = order.account,
                             .history = order.history,
                             .notes = order.notes,
                             .trailFull = QStringLiteral("A conta nº %1 já tem pagamentos demais para registrar mais "
                                                         "um.\r\nPague o restante em uma nova conta.")});
        for (const qint64 code : order.payables) {
            const Stored p = lock(m_server, code);
            if (p.state == QLatin1String("FECHADA"))
                throw several ? error(QStringLiteral("Existem contas fechadas entre as selecionadas."))
                              : warning(QStringLiteral("Esta conta já foi paga!"));
            const bool total = order.kind == SettlementKind::Total;
            // A total payment takes each stored balance. A partial one applies the same rounded
            // amount to every selected payable, e.g. 50 on two payables pays 50 on each.
            const Money amount = total ? p.due : order.amount.roundedTo2();
            if (amount > p.due)
                throw error(QStringLiteral("Valor informado maior que saldo devedor!"));
            // Records the outgoing entry and returns the settlement trail stored in CODLANCCAIXA.
            const QString trail = book.book(code, p.trail, amount);

            const Money paid = p.paid + amount;
            // Charged 100, already paid 30, paying 50 gives paid 80 and due 20, so the payable
            // stays open; paying 70 gives due 0 and closes it.
            const Money due = (p.charged - paid).roundedTo2();
            // A total payment closes the payable even when rounding leaves a remainder.
            const bool closed = total || due <= Money();
            // Changed only as it was read: paid by nobody else meanwhile.
            m_server.changeStateOnce(
                QStringLiteral("update CAP set VLPG = ?, SLDDEV = ?, SITCAP = ?, DTPGTO = ?, CODLANCCAIXA = ? "
                               "where CODCAP = ? and SITCAP = 'ABERTA' and coalesce(VLPG, 0) = ?"),
                {money(paid), money(due), closed ? QStringLiteral("FECHADA") : QStringLiteral("ABERTA"), now.date(),
                 trail, code, money(p.paid)});
        }
        // One commit after every payable is updated.
        work.commit();
    });
}

} // namespace finance
