/*
 * Registers, changes and deletes received cheques in CHQCLI. Each operation first checks its right
 * on the module, then the server, then (for add and change) the cheque's fields, so a refusal
 * happens before any transaction opens. add and change run their transaction through
 * retryOnLockConflict. add holds the cash shift while it draws a key and inserts the row stamped
 * with date, time, login and shift. change touches only a cheque whose SITUACAO_CHEQUE is still
 * empty. typedValues feeds both statements, so their column lists must keep the same order.
 */
#include "finance/cheques.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/state_conflict.h"
#include "data/unit_of_work.h"
#include "finance/account_settlement.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace finance {

const QString ChequeInCash = QStringLiteral("DEPOSITADO NO CAIXA");
const QString ChequeInBank = QStringLiteral("DEPOSITADO EM CONTA");

namespace {

// The module name every right here is checked against.
const QString Module = QStringLiteral("FCadCHQCLI");

// Blank or whitespace-only text becomes SQL null; other text is trimmed, then cut, e.g. ("  abcd
// ", 2) gives "ab".
QVariant textOrNull(const QString& s, int length)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed().left(length));
}

// The typed columns, in the order of the statements below.
QVariantList typedValues(const ChequeInput& in)
{
    // A zero issuer is stored as null. The required texts are trimmed and cut but never nulled,
    // since requireSound has already refused them blank. The value goes in rounded to two
    // decimals.
    return {in.issuer == 0 ? QVariant() : QVariant(in.issuer),
            in.issuerName.trimmed().left(50),
            QVariant::fromValue(in.value.roundedTo2()),
            in.number,
            in.bank.trimmed().left(25),
            in.account.trimmed().left(25),
            in.agency.trimmed().left(25),
            in.depositFrom ? QVariant(*in.depositFrom) : QVariant(),
            in.daysToClear ? QVariant(*in.daysToClear) : QVariant(),
            textOrNull(in.documentKind, 30),
            textOrNull(in.documentNumber, 30),
            textOrNull(in.history, 30),
            textOrNull(in.notes, 255)};
}

// Turns the first problem checkCheque finds into a warning, thrown before anything is written.
void requireSound(const ChequeInput& input)
{
    if (const auto problem = checkCheque(input))
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"), *problem);
}

} // namespace

std::optional<QString> checkCheque(const ChequeInput& in)
{
    // The value is tested after rounding to two decimals, so an amount that rounds to zero counts
    // as missing, like a blank field or a zero number.
    if (in.issuerName.trimmed().isEmpty() || in.value.roundedTo2().isZero() || in.bank.trimmed().isEmpty() ||
        in.agency.trimmed().isEmpty() || in.account.trimmed().isEmpty() || in.number == 0)
        return QStringLiteral("Campos em destaque obrigatórios!");
    return std::nullopt;
}

// An empty clock falls back to the current local time; serverReachable is handed unchanged to
// requireAccountsServer.
Cheques::Cheques(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                 cash::CashRegisterStatus& status, Clock clock, Reachable serverReachable)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_serverReachable(std::move(serverReachable))
{
}

void Cheques::requireServer() const
{
    requireAccountsServer(m_session, m_serverReachable, QStringLiteral("registrar cheques"));
}

qint64 Cheques::add(const ChequeInput& input)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    requireServer();
    requireSound(input);
    const QDateTime now = m_clock();
    // Drops the milliseconds so HR_CAD holds whole seconds, e.g. 14:05:09.731 becomes 14:05:09.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    // The lambda may run again after a lock conflict. The clock is read once outside it, so every
    // attempt stamps the same date and time.
    return data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        // The shift is held inside the unit of work, and its number is stored in NRAFCAIXA.
        const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
        // A fresh key is drawn on each attempt, inside the transaction.
        const qint64 code = m_server.nextKey(QStringLiteral("CHQCLI"));
        QVariantList values{code};
        // Order is code, the thirteen typed values, date, time, login cut to 15 and shift:
        // eighteen values for the eighteen placeholders.
        values << typedValues(input) << now.date() << time << m_session.login().left(15) << shift;
        m_server.execute(QStringLiteral("insert into CHQCLI (COD_CHQ, COD_EMIT, NM_EMIT, VL_CHQ, NR_CHEQUE, NM_BANCO, "
                                        "NR_CONTA, AGENCIA, DT_PARA_DEP, NR_DIAS_P_COMP, TPDOC, NRDOC, DESCRICAO, OBS, "
                                        "DT_CAD, HR_CAD, USUARIO, NRAFCAIXA) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         values);
        // Committed before the key is returned, so a caller never gets the code of an uncommitted
        // row.
        work.commit();
        return code;
    });
}

// Needs the Change right and the same field checks as add; the cheque's code goes last, for the
// where clause.
void Cheques::change(qint64 code, const ChequeInput& input)
{
    platform::requireRight(m_rights, platform::RightKind::Change, Module);
    requireServer();
    requireSound(input);
    QVariantList values = typedValues(input);
    values << code;
    try {
        data::retryOnLockConflict([&] {
            data::UnitOfWork work(m_server);
            // Only a cheque still held: a settled one keeps what its entry booked.
            m_server.changeStateOnce(
                QStringLiteral("update CHQCLI set COD_EMIT = ?, NM_EMIT = ?, VL_CHQ = ?, NR_CHEQUE = ?, NM_BANCO = ?, "
                               "NR_CONTA = ?, AGENCIA = ?, DT_PARA_DEP = ?, NR_DIAS_P_COMP = ?, TPDOC = ?, NRDOC = ?, "
                               "DESCRICAO = ?, OBS = ? where COD_CHQ = ? and coalesce(SITUACAO_CHEQUE, '') = ''"),
                values);
            work.commit();
        });
    } catch (const data::StateConflict&) {
        throw platform::OperationError(
            platform::MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Este cheque já foi baixado ou excluído e não pode ser alterado!"));
    }
}

// Needs only the Delete right and the server. No UnitOfWork wraps this delete, and no
// StateConflict is translated here.
void Cheques::remove(qint64 code)
{
    platform::requireRight(m_rights, platform::RightKind::Delete, Module);
    requireServer();
    // The database refuses a settled cheque (its entry refers to it).
    data::retryOnLockConflict(
        [&] { m_server.changeStateOnce(QStringLiteral("delete from CHQCLI where COD_CHQ = ?"), {code}); });
}

} // namespace finance
