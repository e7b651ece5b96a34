/*
 * Settles receivables in one unit of work. Rights, server reach and the order are checked first;
 * then, under a retry on lock conflicts, the open shift is held, each receivable is locked and
 * re-checked, its payment is booked through SettlementBook, its paid amount, balance and state are
 * written, and its customer's credit is given back. The update only matches the row as it was
 * read, and the commit comes after the last receivable.
 */
#include "finance/receivable_settlement.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/state_conflict.h"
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

const QString Module = QStringLiteral("FBxCAR");
// A receivable whose trimmed history equals this text gives its whole VLCAR back to the customer's
// credit instead of the amount just paid.
const QString CardSale = QStringLiteral("VENDA CARTÃO");

QVariant money(Money m) { return QVariant::fromValue(m); }
// Warnings and errors differ only in icon and title; refusals about a single receivable are
// warnings, refusals among several are errors.
OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// A receivable as it stands, locked until the transaction ends.
struct Stored {
    qint64 code = 0;
    Money value;   // VLCAR
    Money charged; // VLCOBRADO
    Money paid;    // VLPG
    Money due;     // SLDDEV
    QString state;
    bool cancelled = false;
    std::optional<int> customer;
    QString history;
    // CODLANCCAIXA, the settlement trail; it is handed to SettlementBook::book and the string it
    // returns is written back.
    QString trail;
};

// "with lock" keeps the row locked until the transaction ends, so the values read here are the
// ones the later update guards on. No row means it was deleted elsewhere.
Stored lock(data::Connection& server, qint64 code)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select VLCAR, VLCOBRADO, VLPG, SLDDEV, SITCAR, CANCELADO, CODCLI, DESCRCAR, "
                                      "CODLANCCAIXA from CAR where CODCAR = ? with lock"));
    st.bindAll({code});
    st.execute();
    if (!st.next())
        throw warning(QStringLiteral("A conta nº %1 foi excluída em outro terminal!").arg(code));
    Stored s;
    s.code = code;
    s.value = data::moneyOf(st.value(0));
    s.charged = data::moneyOf(st.value(1));
    s.paid = data::moneyOf(st.value(2));
    s.due = data::moneyOf(st.value(3));
    s.state = st.value(4).toString().trimmed();
    // Only CANCELADO = 1 counts as cancelled; null or any other value does not.
    s.cancelled = !st.isNull(5) && st.value(5).toInt() == 1;
    if (!st.isNull(6))
        s.customer = st.value(6).toInt();
    s.history = st.value(7).toString();
    s.trail = st.value(8).toString();
    return s;
}

} // namespace

// Checks run in the dialog's order: a total payment needs the cash handed over (to the register)
// or a bank account; a partial one needs amount then cash (register), or account then amount
// (bank). Amounts are rounded to two decimals first, so 0.004 counts as not given.
std::optional<QString> checkSettlement(const SettlementOrder& order)
{
    const bool cash = order.target == SettlementTarget::CashRegister;
    if (order.kind == SettlementKind::Total) {
        if (cash && order.cash.roundedTo2().isZero())
            return QStringLiteral("Dinheiro não informado!");
        if (!cash && !order.account)
            return QStringLiteral("Conta bancária não informada!");
        return std::nullopt;
    }
    if (cash) {
        if (order.amount.roundedTo2().isZero())
            return QStringLiteral("Valor a pagar não informado!");
        if (order.cash.roundedTo2().isZero())
            return QStringLiteral("Dinheiro não informado!");
        return std::nullopt;
    }
    if (!order.account)
        return QStringLiteral("Conta bancária não informada!");
    if (order.amount.roundedTo2().isZero())
        return QStringLiteral("Valor a pagar não informado!");
    return std::nullopt;
}

ReceivableSettlement::ReceivableSettlement(data::Connection& server, const platform::Session& session,
                                           platform::Rights& rights, cash::CashRegisterStatus& status, Clock clock,
                                           Reachable serverReachable)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_serverReachable(std::move(serverReachable))
{
}

void ReceivableSettlement::settle(const SettlementOrder& order)
{
    // Right, server and order are all refused before any transaction is opened, so a refusal
    // writes nothing.
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    requireAccountsServer(m_session, m_serverReachable, QStringLiteral("receber contas"));
    requireSettleable(order.receivables.size(), order.kind, checkSettlement(order));
    // Chooses the wording and icon of the closed or cancelled refusals below.
    const bool several = order.receivables.size() > 1;
    // One timestamp for the whole settlement: every entry and every DTPGTO share it.
    const QDateTime now = m_clock();
    const QDate today = now.date();

    // On a lock conflict the whole body runs again, so the shift hold, the locks and the bookings
    // are redone on each attempt.
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
        SettlementBook book(m_server, m_session, shift, now,
                            {.direction = QStringLiteral("Entrada"),
                             .target = order.target,
                             .account = order.account,
                             .history = order.history,
                             .notes = order.notes,
                             .trailFull = QStringLiteral("A conta nº %1 já recebeu pagamentos demais para registrar "
                                                         "mais um.\r\nReceba o restante em uma nova conta.")});
        for (const qint64 code : order.receivables) {
            const Stored r = lock(m_server, code);
            // Both the CANCELADO flag and a CANCELADA state refuse the receivable.
            if (r.cancelled || r.state == QLatin1String("CANCELADA"))
                throw several ? error(QStringLiteral("Existem contas canceladas entre as selecionadas."))
                              : warning(QStringLiteral("Esta conta foi cancelada!"));
            if (r.state == QLatin1String("FECHADA"))
                throw several ? error(QStringLiteral("Existem contas fechadas entre as selecionadas."))
                              : warning(QStringLiteral("Esta conta já foi paga!"));
            // A total payment takes the whole SLDDEV; a partial one takes the typed amount rounded
            // to two decimals, e.g. 30.004 becomes 30.00.
            const Money amount = order.kind == SettlementKind::Partial ? order.amount.roundedTo2() : r.due;
            // With SLDDEV 50.00, a partial 60.00 is refused here, before anything for this
            // receivable is booked.
            if (amount > r.due)
                throw error(QStringLiteral("Valor informado maior que saldo devedor!"));

            const QString trail = book.book(code, r.trail, amount);

            const Money paid = r.paid + amount;
            // The balance is derived from VLCOBRADO, not the stored SLDDEV: charged 100, paid 40,
            // amount 60 gives paid 100 and due 0, so the row closes with DTPGTO today; any due at
            // or below zero closes it.
            const Money due = r.charged - paid;
            const bool closed = due <= Money();
            // Changed only as it was read: paid by nobody else meanwhile.
            m_server.changeStateOnce(
                QStringLiteral(
                    "update CAR set VLPG = ?, SLDDEV = ?, SITCAR = ?, DTPGTO = ?, CODLANCCAIXA = ? "
                    "where CODCAR = ? and SITCAR = 'ABERTA' and CANCELADO is null and coalesce(VLPG, 0) = ?"),
                {money(paid), money(due), closed ? QStringLiteral("FECHADA") : QStringLiteral("ABERTA"),
                 closed ? QVariant(today) : QVariant(), trail, code, money(r.paid)});

            if (r.customer) {
                // Only a customer whose CREDUS is above zero is touched; the same amount is bound
                // twice, once for CREDUS and once for CREDREST.
                const Money returned = r.history.trimmed() == CardSale ? r.value : amount;
                // CREDREST is computed from the values before this update.
                m_server.execute(QStringLiteral("update CLIENTE set CREDUS = CREDUS - ?, "
                                                "CREDREST = coalesce(LIMCRED, 0) - (CREDUS - ?) "
                                                "where CODCLI = ? and CREDUS > 0"),
                                 {money(returned), money(returned), *r.customer});
            }
        }
        // Reached only when every receivable was settled; a throw anywhere above leaves this
        // attempt uncommitted.
        work.commit();
    });
}

} // namespace finance
