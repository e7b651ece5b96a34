/*
 * Maintains the NRMAQ rows of terminal numbers and binds a computer name to one of them. Every
 * changing method checks the session's group first, then its input. bind is meant to follow
 * boundElsewhere and receives that answer back as takenFrom, so its update succeeds only if the
 * row has not changed in between. takeOverQuestion words the confirmation the user sees between
 * the two calls.
 */
#include "cash/terminal_registry.h"

#include "data/connection.h"
#include "data/state_conflict.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "users/user_groups.h"

namespace cash {

using platform::MessageIcon;
using platform::OperationError;

namespace {

void requireNumber(qint64 number)
{
    // Zero and negative numbers are both refused, so no terminal gets number 0.
    if (number <= 0)
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Informe o número do terminal!"));
}

OperationError terminalGone()
{
    return {MessageIcon::Error, QStringLiteral("Balcora"), QStringLiteral("Selecione o número da máquina!")};
}

// NMMAQ holds 20 characters; a longer computer name is kept by its start.
QString storedName(const QString& computerName) { return computerName.left(20); }

} // namespace

// An empty clock falls back to the system's current time; a supplied clock replaces it for every
// stamp.
TerminalRegistry::TerminalRegistry(data::Connection& server, const platform::Session& session, Clock clock)
    : m_server(server), m_session(session),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

void TerminalRegistry::requireAdministration() const { users::requireAdministrativeGroup(m_session.userGroup()); }

qint64 TerminalRegistry::add(qint64 number)
{
    requireAdministration();
    requireNumber(number);
    // Read once so the date and time stamps come from the same instant; the time is cut to whole
    // seconds.
    const QDateTime now = m_clock();
    const qint64 code = m_server.nextKey(QStringLiteral("NRMAQ"));
    m_server.execute(QStringLiteral("insert into NRMAQ (NRCAD, NRMAQ, DTCAD, HRCAD, USUARIO) values (?, ?, ?, ?, ?)"),
                     {code, number, now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()),
                      m_session.login()});
    return code;
}

void TerminalRegistry::renumber(qint64 code, qint64 number)
{
    requireAdministration();
    requireNumber(number);
    // execute returns the number of rows changed; none means no row has this NRCAD.
    if (m_server.execute(QStringLiteral("update NRMAQ set NRMAQ = ? where NRCAD = ?"), {number, code}) == 0)
        throw terminalGone();
}

std::optional<QString> TerminalRegistry::boundElsewhere(qint64 code, const QString& computerName)
{
    const QVariant found =
        m_server.queryValue(QStringLiteral("select coalesce(NMMAQ, '') from NRMAQ where NRCAD = ?"), {code});
    // A missing row gives an invalid value. coalesce turns a null name into an empty string, so a
    // blank binding reads as free.
    if (!found.isValid())
        throw terminalGone();
    const QString bound = found.toString();
    // Compared against the stored form because the row holds at most 20 characters; otherwise a
    // 25-character name would never match its own binding.
    if (bound.trimmed().isEmpty() || bound.compare(storedName(computerName), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return bound;
}

qint64 TerminalRegistry::bind(qint64 code, const QString& computerName, const std::optional<QString>& takenFrom)
{
    requireAdministration();
    // Bound meanwhile by another computer: the user was not asked about that one.
    const QString condition = takenFrom
                                  ? QStringLiteral("NMMAQ = ?")
                                  : QStringLiteral("(NMMAQ is null or trim(NMMAQ) = '' or upper(NMMAQ) = upper(?))");
    // The conditional update, the release of the old binding and the read of the number are
    // committed together, and commit is reached only if each step returned. The release skips this
    // code, so it leaves the new binding in place.
    data::UnitOfWork work(m_server);
    m_server.changeStateOnce(QStringLiteral("update NRMAQ set NMMAQ = ? where NRCAD = ? and ") + condition,
                             {storedName(computerName), code, takenFrom ? *takenFrom : storedName(computerName)});
    // The computer leaves the number it was bound to before.
    m_server.execute(QStringLiteral("update NRMAQ set NMMAQ = null where NRCAD <> ? and upper(NMMAQ) = upper(?)"),
                     {code, storedName(computerName)});
    // Read inside the same unit of work, so it is the number the freshly bound row holds.
    const qint64 number =
        m_server.queryValue(QStringLiteral("select NRMAQ from NRMAQ where NRCAD = ?"), {code}).toLongLong();
    work.commit();
    return number;
}

QString takeOverQuestion(qint64 number, const QString& computerName)
{
    // %1 appears twice and the first arg fills both places; %2 takes the computer name.
    return QStringLiteral("O terminal %1 já está vinculado ao computador \"%2\".\r\n"
                          "Dois computadores com o mesmo número de terminal geram números de venda repetidos.\r\n\r\n"
                          "Deseja vincular o terminal %1 a este computador?")
        .arg(number)
        .arg(computerName);
}

} // namespace cash
