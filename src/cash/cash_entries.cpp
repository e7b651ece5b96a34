/*
 * Writes the hand-made cash-book entries (CAIXA rows) and reads a shift's balance. Each write
 * checks the user's right on the entry screen first and then validates the entry. It then opens a
 * unit of work, holds the relevant shift inside it, writes, and commits last. New rows take their
 * code from the server's key generator and the shift number from what CashRegisterStatus reports
 * as current. They are stamped with the clock's time, the session's login and its cash register
 * name. The two search statements give the registry screen its rows.
 */
#include "cash/cash_entries.h"

#include "cash/cash_register_status.h"
#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace cash {

// The from-and-where part is kept apart in source and repeated in select. Rows come in CODLANC
// order, the order their codes were drawn.
data::SearchStatement shiftEntriesStatement(qint64 shift)
{
    data::SearchStatement s;
    s.source = QStringLiteral(" from CAIXA where NRAFCAIXA = ?");
    s.select = QStringLiteral("select *") + s.source + QStringLiteral(" order by CODLANC");
    s.params = {shift};
    return s;
}

data::SearchStatement oneEntryStatement(const QVariant& code)
{
    data::SearchStatement s;
    s.source = QStringLiteral(" from CAIXA where CODLANC = ?");
    s.select = QStringLiteral("select *") + s.source;
    s.params = {code};
    return s;
}

namespace {

const QString EntryScreen = QStringLiteral("FCadLancCaixa");

// Turns the first problem cashEntryProblem finds into a warning OperationError with that problem's
// text, so record and change stop before touching the database.
void requireSound(const CashEntry& entry)
{
    if (const auto problem = cashEntryProblem(entry))
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"), problem->text);
}

// Optional text fields left empty are written as SQL null, not as empty strings.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

} // namespace

// The checks run in the order kind, amount, history, and the first failure is returned. The kind
// must match one of the two words exactly. The amount is judged after rounding, so 0.004 rounds to
// 0.00 and is refused. A history of only spaces is refused as well.
std::optional<CashEntryProblem> cashEntryProblem(const CashEntry& entry)
{
    if (entry.kind != QLatin1String("Entrada") && entry.kind != QStringLiteral("Saída"))
        return CashEntryProblem{CashEntryField::Kind, QStringLiteral("Informe o tipo de lançamento!")};
    if (entry.amount.roundedTo2() == core::Money())
        return CashEntryProblem{CashEntryField::Amount, QStringLiteral("Informe o valor do lançamento!")};
    if (entry.history.trimmed().isEmpty())
        return CashEntryProblem{CashEntryField::History, QStringLiteral("Informe o motivo/descrição do lançamento!")};
    return std::nullopt;
}

const QStringList& cashEntryDocumentKinds()
{
    // Built once on the first call and shared by every later call.
    static const QStringList kinds = {
        QStringLiteral("Abertura do Caixa"),
        QStringLiteral("Boleto Bancário"),
        QStringLiteral("Carnê"),
        QStringLiteral("Cartão de Crédito"),
        QStringLiteral("Cartão de Débito"),
        QStringLiteral("Código da Consignação"),
        QStringLiteral("Duplicata"),
        QStringLiteral("Nº da Compra"),
        QStringLiteral("Nº da Conta"),
        QStringLiteral("Nº da Venda"),
        QStringLiteral("Nº do Cheque"),
        QStringLiteral("Nota Promissória"),
        QStringLiteral("Notinha"),
        QStringLiteral("Outros"),
    };
    return kinds;
}

// An empty clock is replaced by the current local time, so only callers that need a fixed time
// pass one.
CashEntries::CashEntries(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                         CashRegisterStatus& status, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

qint64 CashEntries::record(const CashEntry& entry)
{
    // The right is checked before validation, so a user without the insert right gets the rights
    // error even for an invalid entry.
    platform::requireRight(m_rights, platform::RightKind::Insert, EntryScreen);
    requireSound(entry);
    // The clock is read once so that the date and time columns come from the same instant.
    const QDateTime now = m_clock();
    data::UnitOfWork work(m_server);
    // Holds the current shift inside this unit of work and yields its number, which is stamped
    // into NRAFCAIXA. Any refusal happens before a key is drawn.
    const qint64 shift = ShiftGuard(m_server, m_status).hold();
    const qint64 code = m_server.nextKey(QStringLiteral("CAIXA"));
    // The stored values are those the validation judged: the amount rounded to two places and the
    // history trimmed. The time is rebuilt from hours, minutes and seconds, so 14:05:09.731 is
    // stored as 14:05:09.
    m_server.execute(
        QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, DTCAD, "
                       "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {code, entry.kind, QVariant::fromValue(entry.amount.roundedTo2()), entry.history.trimmed(),
         textOrNull(entry.documentKind), textOrNull(entry.documentNumber), textOrNull(entry.remarks), now.date(),
         QTime(now.time().hour(), now.time().minute(), now.time().second()), m_session.login(), shift,
         m_session.cashRegisterName()});
    work.commit();
    return code;
}

// Only the typed fields are updated. The creation date, time, user, shift and cash-register
// columns keep what record stamped.
void CashEntries::change(const CashEntry& entry)
{
    platform::requireRight(m_rights, platform::RightKind::Change, EntryScreen);
    requireSound(entry);
    data::UnitOfWork work(m_server);
    // Holds the shift the entry belongs to, which need not be the current one.
    holdShiftOf(entry.code);
    m_server.changeStateOnce(QStringLiteral("update CAIXA set TPLANC = ?, VLLANC = ?, DESCRLANC = ?, TPDOC = ?, "
                                            "NRDOC = ?, OBS = ? where CODLANC = ?"),
                             {entry.kind, QVariant::fromValue(entry.amount.roundedTo2()), entry.history.trimmed(),
                              textOrNull(entry.documentKind), textOrNull(entry.documentNumber),
                              textOrNull(entry.remarks), entry.code});
    work.commit();
}

// Deletion needs only the right and the shift hold. No entry values are validated.
void CashEntries::remove(qint64 code)
{
    platform::requireRight(m_rights, platform::RightKind::Delete, EntryScreen);
    data::UnitOfWork work(m_server);
    holdShiftOf(code);
    m_server.changeStateOnce(QStringLiteral("delete from CAIXA where CODLANC = ?"), {code});
    work.commit();
}

// A missing entry or a null shift gives an invalid value, and then no lock is tried. Only a Busy
// answer throws; any other answer from lockOpenShift lets the change go on.
void CashEntries::holdShiftOf(qint64 code)
{
    const QVariant shift = m_server.queryValue(QStringLiteral("select NRAFCAIXA from CAIXA where CODLANC = ?"), {code});
    if (shift.isValid() && lockOpenShift(m_server, shift.toLongLong()) == ShiftHold::Busy)
        throw shiftBusy();
}

// Uses the shift the status reports. With no open shift that number is 0, so the query sums the
// rows of shift 0.
ShiftBalance CashEntries::balance() { return readShiftBalance(m_server, m_status.currentShift()); }

// Splits the shift's rows in one pass with conditional sums. An "Entrada" row falls in exactly one
// of the first two sums, unless DESCRLANC is null, which matches neither. Example: "SALDO INICIAL"
// 100, another Entrada 50 and a Saída 30 give opening 100, entries 50, exits 30, so current() is
// 120. A sum over no matching rows is SQL null and reaches moneyOf as such.
ShiftBalance readShiftBalance(data::Connection& server, qint64 shift)
{
    data::Statement st(
        server.readTransaction(),
        QStringLiteral("select "
                       "sum(case when TPLANC = 'Entrada' and DESCRLANC = 'SALDO INICIAL' then VLLANC end), "
                       "sum(case when TPLANC = 'Entrada' and DESCRLANC <> 'SALDO INICIAL' then VLLANC end), "
                       "sum(case when TPLANC = 'Saída' then VLLANC end) "
                       "from CAIXA where NRAFCAIXA = ?"));
    st.bindAll({shift});
    st.execute();
    // An aggregate query without group by always returns one row, so the result of next is not
    // checked.
    st.next();
    return {data::moneyOf(st.value(0)), data::moneyOf(st.value(1)), data::moneyOf(st.value(2))};
}

} // namespace cash
