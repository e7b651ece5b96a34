/*
 * Settles a selection of received cheques (CHQCLI) into the cash register or a bank account.
 * settle checks the right, the server and the order, then runs one unit of work that is retried on
 * lock conflicts. Within it, the work holds the open shift and locks each cheque, books its value
 * through a SettlementBook and marks it settled with the extended trail. It then credits the
 * issuer's purchases. The commit comes only after the last cheque, so a refusal or error partway
 * leaves nothing of the selection settled.
 */
#include "finance/cheque_settlement.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "finance/cheques.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace finance {

namespace {

using core::Money;
using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FBxCHQCLI");

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }

// A cheque as it stands, locked until the transaction ends.
struct Stored {
    Money value;
    qint64 number = 0;
    int issuer = 0;
    QString state;
    QString trail;
};

// Throws when the cheque is gone. A NULL issuer reads as 0, meaning there is no client to credit.
// The state is trimmed so padded values still compare equal.
Stored lock(data::Connection& server, qint64 code)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select VL_CHQ, NR_CHEQUE, COD_EMIT, SITUACAO_CHEQUE, CODLANCCAIXA from CHQCLI "
                                      "where COD_CHQ = ? with lock"));
    st.bindAll({code});
    st.execute();
    if (!st.next())
        throw warning(QStringLiteral("O cheque de código %1 foi excluído em outro terminal!").arg(code));
    return {data::moneyOf(st.value(0)), st.value(1).toLongLong(), st.isNull(2) ? 0 : st.value(2).toInt(),
            st.value(3).toString().trimmed(), st.value(4).toString()};
}

} // namespace

ChequeSettlement::ChequeSettlement(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                                   cash::CashRegisterStatus& status, Clock clock, Reachable serverReachable)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_serverReachable(std::move(serverReachable))
{
}

void ChequeSettlement::settle(const ChequeSettlementOrder& order)
{
    platform::requireRight(m_rights, platform::RightKind::Access, Module);
    requireAccountsServer(m_session, m_serverReachable, QStringLiteral("dar baixa em cheques"));
    if (order.cheques.isEmpty())
        throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Nenhum registro selecionado!"));
    // A bank target must name an account before any transaction begins; for a cash target an
    // account, if given, is not used.
    const bool toCash = order.target == SettlementTarget::CashRegister;
    if (!toCash && !order.account)
        throw warning(QStringLiteral("Conta bancária não informada!"));
    // Taken once, outside the retry, so every attempt books the same date and time.
    const QDateTime now = m_clock();

    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // The shift is held again on each attempt, inside this unit of work, and its number is the
        // one the entries are booked to.
        const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
        // Built inside the attempt, so a bank account deleted since the order was made is refused
        // here.
        SettlementBook book(m_server, m_session, shift, now,
                            {.direction = QStringLiteral("Entrada"),
                             .target = order.target,
                             .account = order.account,
                             .history = toCash ? QStringLiteral("BAIXA DE CHEQUE RECEBIDO")
                                               : QStringLiteral("DEPÓSITO DE CHEQUE RECEBIDO"),
                             .notes = {},
                             .trailFull = QStringLiteral("O cheque de código %1 não tem espaço para registrar mais "
                                                         "um lançamento."),
                             .documentKind = QStringLiteral("Nº do Cheque")});
        for (const qint64 code : order.cheques) {
            const Stored c = lock(m_server, code);
            // A cheque already in either settled state stops the whole loop, and entries booked
            // for earlier cheques in the order are never committed.
            if (c.state == ChequeInCash || c.state == ChequeInBank)
                throw warning(QStringLiteral("Baixa já realizada!"));
            // The trail returned includes the new entry: an empty trail and cash key 12 give
            // "CX12".
            const QString trail =
                book.book(code, c.trail, c.value, toCash ? QString::number(c.number) : QString::number(code));
            // Changed only while still held: settled by nobody else meanwhile.
            m_server.changeStateOnce(QStringLiteral("update CHQCLI set SITUACAO_CHEQUE = ?, CODLANCCAIXA = ? "
                                                    "where COD_CHQ = ? and coalesce(SITUACAO_CHEQUE, '') = ''"),
                                     {toCash ? ChequeInCash : ChequeInBank, trail, code});
            // An issuer of 0 is skipped. Otherwise the cheque's value is added to
            // VL_PG_EM_COMPRAS, with a NULL total counting as 0.
            if (c.issuer != 0)
                m_server.execute(
                    QStringLiteral("update CLIENTE set VL_PG_EM_COMPRAS = coalesce(VL_PG_EM_COMPRAS, 0) + ? "
                                   "where CODCLI = ?"),
                    {QVariant::fromValue(c.value), c.issuer});
        }
        // Committed only once every cheque in the order has been booked and marked.
        work.commit();
    });
}

} // namespace finance
