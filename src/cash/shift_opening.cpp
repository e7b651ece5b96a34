/*
 * Opens a shift for this terminal's cash register while keeping at most one open shift per
 * register on the server. check runs the pre-screen tests and refreshes the status. open rechecks,
 * stamps the clock and login, and then, in one unit of work, refuses a shift already open, inserts
 * the shift row and its opening cash entry, and commits. A lost race with another terminal shows
 * up as a database error and becomes a refusal. After the commit, a client installation also
 * copies the shift locally, reporting a failure instead of throwing.
 */
#include "cash/shift_opening.h"

#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace cash {

using platform::MessageIcon;
using platform::OperationError;

namespace {

const QString OpeningScreen = QStringLiteral("FAbertCaixa");
// The unique constraint whose violation during insertShift counts as another terminal's opening.
// It is compared case-insensitively.
const QString OpenShiftConstraint = QStringLiteral("UNQ1_AFCAIXA_TMP");

OperationError noCashRegisterDefined()
{
    return {MessageIcon::Warning, QStringLiteral("Balcora"),
            QStringLiteral("Nenhum caixa definido para esta máquina!")};
}

// Another terminal's opening of the same cash register has not committed yet.
OperationError openingUnderWay()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("A abertura deste caixa está sendo realizada em outro terminal.\r\n"
                           "Aguarde alguns instantes e tente novamente.")};
}

void insertShift(data::Connection& server, const OpenShift& shift)
{
    server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, "
                                  "VL_ABERT) values (?, ?, ?, ?, ?, ?)"),
                   {shift.number, shift.cashRegister, shift.openingDate, shift.openingTime, shift.openedBy,
                    QVariant::fromValue(shift.openingBalance)});
}

void insertOpeningEntry(data::Connection& server, const OpenShift& shift)
{
    server.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, TPDOC, NRDOC, DESCRLANC, DTCAD, HRCAD, "
                                  "USUARIO, NM_CADCAIXAS, NRAFCAIXA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {server.nextKey(QStringLiteral("CAIXA")), QStringLiteral("Entrada"),
                    QVariant::fromValue(shift.openingBalance), QStringLiteral("Abertura do Caixa"),
                    QString::number(shift.number), QStringLiteral("SALDO INICIAL"), shift.openingDate,
                    shift.openingTime, shift.openedBy, shift.cashRegister, shift.number});
}

} // namespace

ShiftOpening::ShiftOpening(data::Connection& server, data::Connection& local, const platform::Session& session,
                           platform::Rights& rights, CashRegisterStatus& status, Clock clock)
    : m_server(server), m_local(local), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

OpeningCheck ShiftOpening::check()
{
    // Returned values are offers and thrown ones are refusals. This order decides which one a
    // terminal missing several things sees.
    if (!anyCashRegisterRegistered(m_server))
        return OpeningCheck::NoCashRegisters;
    if (m_session.cashRegisterName().isEmpty())
        throw noCashRegisterDefined();
    if (m_session.machineNumber().isEmpty())
        return OpeningCheck::MachineNotBound;
    // A shift already open is refused with its details before the right is checked.
    if (const CashRegisterState& state = m_status.refresh(); state.shiftOpen())
        throw shiftAlreadyOpen(*state.openShift);
    platform::requireRight(m_rights, platform::RightKind::Access, OpeningScreen);
    return OpeningCheck::Allowed;
}

core::Money ShiftOpening::presetBalance() const
{
    const auto& last = m_status.state().lastClosing;
    return last ? last->closingBalance : core::Money();
}

OpeningOutcome ShiftOpening::open(core::Money balance)
{
    // These tests repeat those of check, so open refuses on its own even when check was not run.
    platform::requireRight(m_rights, platform::RightKind::Access, OpeningScreen);
    if (m_session.cashRegisterName().isEmpty())
        throw noCashRegisterDefined();
    // Zero is allowed; only a negative balance is refused, before anything is written.
    if (balance < core::Money())
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("O saldo inicial do caixa não pode ser negativo!"));

    const QDateTime now = m_clock();
    OpenShift shift;
    shift.cashRegister = m_session.cashRegisterName();
    shift.openingDate = now.date();
    shift.openingTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    shift.openedBy = m_session.login();
    // The shift keeps the balance rounded to two decimals, and the unrounded argument is not used
    // afterwards.
    shift.openingBalance = balance.roundedTo2();

    {
        data::UnitOfWork work(m_server);
        // A shift found open here updates this terminal's status, then is refused with its
        // details.
        if (const std::optional<OpenShift> open = readOpenShift(m_server, shift.cashRegister)) {
            m_status.shiftOpened(*open);
            throw shiftAlreadyOpen(*open);
        }
        shift.number = m_server.nextKey(QStringLiteral("AFCAIXA_TMP"));
        bool raced = false;
        try {
            insertShift(m_server, shift);
        } catch (const data::DbError& error) {
            // Only a lock conflict, or a unique violation on UNQ1_AFCAIXA_TMP, counts as a race.
            // Any other database error propagates unchanged.
            raced = error.kind() == data::DbError::Kind::LockConflict ||
                    (error.kind() == data::DbError::Kind::UniqueViolation &&
                     error.constraintName().compare(OpenShiftConstraint, Qt::CaseInsensitive) == 0);
            if (!raced)
                throw;
        }
        if (raced) {
            work.rollback();
            // After the rollback, a shift found means the other terminal's opening has committed
            // and its details are shown. None found means it has not committed yet.
            if (const std::optional<OpenShift> winner = readOpenShift(m_server, shift.cashRegister)) {
                m_status.shiftOpened(*winner);
                throw shiftAlreadyOpen(*winner);
            }
            throw openingUnderWay();
        }
        // Written only after the shift row was inserted, and committed together with it.
        insertOpeningEntry(m_server, shift);
        work.commit();
    }
    // The status changes only after the commit, so a failed opening never shows as open here.
    m_status.shiftOpened(shift);

    OpeningOutcome outcome{shift, {}};
    // The local copy comes after the server commit. Its failure leaves the shift open on the
    // server and comes back as text.
    if (m_session.installationMode() == platform::InstallationMode::Client) {
        try {
            copyOpenShiftToLocal(m_local, shift);
        } catch (const data::DbError& error) {
            outcome.localCopyFailure = error.text();
        }
    }
    return outcome;
}

void copyOpenShiftToLocal(data::Connection& local, const OpenShift& shift)
{
    // Both statements run in one local write: other shifts of this register are deleted first,
    // then this one is inserted or updated by COD_AFCAIXA.
    local.write([&](data::Transaction& tr) {
        // A copy left from a shift of this cash register closed meanwhile.
        tr.execute(QStringLiteral("delete from AFCAIXA_TMP where NM_CAIXA = ? and COD_AFCAIXA <> ?"),
                   {shift.cashRegister, shift.number});
        tr.execute(QStringLiteral("update or insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, "
                                  "LOGIN_ABERT, VL_ABERT) values (?, ?, ?, ?, ?, ?) matching (COD_AFCAIXA)"),
                   {shift.number, shift.cashRegister, shift.openingDate, shift.openingTime, shift.openedBy,
                    QVariant::fromValue(shift.openingBalance)});
    });
}

OperationError shiftAlreadyOpen(const OpenShift& shift)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("A abertura do caixa já foi realizada!\r\rData da Abertura: ") +
                core::ptbr::date(shift.openingDate) + QStringLiteral("\rHora da Abertura: ") +
                core::ptbr::time(shift.openingTime) + QStringLiteral("\rTurno: ") + QString::number(shift.number)};
}

QString openingMessage(const OpenShift& shift)
{
    return QStringLiteral("Operação realizada com sucesso!\r\r==========DETALHES DA ABERTURA DO CAIXA==========\r\r"
                          "Turno------------------: ") +
           QString::number(shift.number) + QStringLiteral("\rData da Abertura-------: ") +
           core::ptbr::date(shift.openingDate) + QStringLiteral("\rHora da Abertura-------: ") +
           core::ptbr::time(shift.openingTime) + QStringLiteral("\rSaldo Inicial--------------: ") +
           currencyText(shift.openingBalance);
}

QString currencyText(core::Money value)
{
    const bool negative = value < core::Money();
    // A negative value is formatted from its absolute value, with the minus before the symbol:
    // -12.5 gives "-R$ " followed by 12.5 formatted.
    const QString amount = core::ptbr::money(negative ? core::Money() - value : value);
    return (negative ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + amount;
}

} // namespace cash
