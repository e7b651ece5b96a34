/*
 * Carries out user upkeep against the USUARIOS table. Each writing method first asks requireRight
 * for the screen's right, then applies the group rules of the session's current user, and refusals
 * are thrown as OperationError. create and change validate the entry and hash the password before
 * opening a UnitOfWork, then run the uniqueness check and the write inside it and commit. The
 * login lookups and storedLogin are helpers that the writes reuse.
 */
#include "users/user_accounts.h"

#include "data/connection.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/password_hash.h"
#include "platform/session.h"
#include "users/user_groups.h"

namespace users {

using platform::MessageIcon;
using platform::OperationError;
using platform::RightKind;

namespace {

const QString ScreenName = QStringLiteral("FCadUser");

OperationError warning(const QString& text)
{
    return OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), text);
}

OperationError accessDenied()
{
    return OperationError(MessageIcon::Warning, QStringLiteral("Balcora"), platform::accessDeniedText());
}

} // namespace

UserAccounts::UserAccounts(data::Connection& server, platform::Session& session, platform::Rights& rights, Clock clock)
    : m_server(server), m_session(session), m_rights(rights), m_clock(std::move(clock))
{
}

bool UserAccounts::loginTaken(const QString& login, const QVariant& exceptUser) const
{
    // IS DISTINCT FROM also holds against null, so when exceptUser binds as null no row is
    // excluded and every holder of the login counts.
    return m_server
               .queryValue(
                   QStringLiteral("select count(*) from USUARIOS where LOGIN = ? and CODUSER is distinct from ?"),
                   {login, exceptUser})
               .toInt() > 0;
}

bool UserAccounts::nameTaken(const QString& name, const QVariant& exceptUser) const
{
    return m_server
               .queryValue(
                   QStringLiteral("select count(*) from USUARIOS where NMCOMPLETO = ? and CODUSER is distinct from ?"),
                   {name, exceptUser})
               .toInt() > 0;
}

bool UserAccounts::actsAsUserGroup() const { return m_session.userGroup() == User; }

void UserAccounts::checkEntry(const UserEntry& entry) const
{
    // Name and login are tested trimmed, the password as typed, and the first empty field found is
    // the one reported. The group must be Administrador or Usuário, so Programador is refused.
    if (entry.name.trimmed().isEmpty())
        throw warning(QStringLiteral("Campo Nome Completo não informado!"));
    if (entry.login.trimmed().isEmpty())
        throw warning(QStringLiteral("Campo Login não informado!"));
    if (entry.group != Administrator && entry.group != User)
        throw warning(QStringLiteral("Campo Tipo de Usuário não informado!"));
    if (entry.password.isEmpty())
        throw warning(QStringLiteral("Campo Senha não informado!"));
}

QString UserAccounts::storedLogin(qint64 user) const
{
    const QVariant login = m_server.queryValue(QStringLiteral("select LOGIN from USUARIOS where CODUSER = ?"), {user});
    // An invalid value is taken to mean the row no longer exists.
    if (!login.isValid())
        throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("O usuário selecionado não está mais cadastrado!"));
    return login.toString();
}

qint64 UserAccounts::create(const UserEntry& entry)
{
    platform::requireRight(m_rights, RightKind::Insert, ScreenName);
    checkEntry(entry);
    if (actsAsUserGroup() && entry.group != User)
        throw accessDenied();
    // The hash and timestamp are taken before the unit of work opens, and DTCAD and HRCAD come
    // from one clock reading, so date and time agree.
    const QString hash = platform::hashPassword(entry.password);
    const QDateTime now = m_clock();

    data::UnitOfWork work(m_server);
    // The check runs inside the unit of work, together with the insert that follows it.
    if (loginTaken(entry.login))
        throw warning(QStringLiteral("Login já cadastrado!"));
    const qint64 user = m_server.nextKey(QStringLiteral("USUARIOS"));
    m_server.execute(
        QStringLiteral("insert into USUARIOS (CODUSER, NMCOMPLETO, TPUSER, LOGIN, SENHA, DTCAD, HRCAD, STATUS) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?)"),
        {user, entry.name, entry.group, entry.login, hash, now.date(), now.time(), Active});
    work.commit();
    return user;
}

void UserAccounts::change(qint64 user, const UserEntry& entry)
{
    platform::requireRight(m_rights, RightKind::Change, ScreenName);
    checkEntry(entry);
    const QString hash = platform::hashPassword(entry.password);

    data::UnitOfWork work(m_server);
    const QString login = storedLogin(user);
    const bool ownRow = login == m_session.login();
    // A Usuário may only save their own row, and must leave its group as Usuário.
    if (actsAsUserGroup() && (!ownRow || entry.group != User))
        throw accessDenied();
    // Passing user excludes the row itself, so keeping one's current login is not a clash.
    if (loginTaken(entry.login, user))
        throw warning(QStringLiteral("Login já cadastrado!"));
    m_server.execute(
        QStringLiteral("update USUARIOS set NMCOMPLETO = ?, TPUSER = ?, LOGIN = ?, SENHA = ? where CODUSER = ?"),
        {entry.name, entry.group, entry.login, hash, user});
    work.commit();
    // The session follows a change of one's own login, so the row stays one's own.
    if (ownRow)
        m_session.setLogin(entry.login);
}

void UserAccounts::activate(qint64 user) { setStatus(user, Active); }

void UserAccounts::deactivate(qint64 user) { setStatus(user, Inactive); }

void UserAccounts::setStatus(qint64 user, const QString& status)
{
    platform::requireRight(m_rights, RightKind::Change, ScreenName);
    if (actsAsUserGroup())
        throw accessDenied();
    // execute returns 0 affected rows when CODUSER matches nothing, and storedLogin then throws
    // its no-longer-registered error.
    if (m_server.execute(QStringLiteral("update USUARIOS set STATUS = ? where CODUSER = ?"), {status, user}) == 0)
        storedLogin(user); // refuses: the user is gone
}

void UserAccounts::remove(qint64 user)
{
    platform::requireRight(m_rights, RightKind::Delete, ScreenName);
    // Comparing the stored login, not the key, with the session's login refuses deleting the row
    // one is logged in with.
    if (storedLogin(user) == m_session.login())
        throw OperationError(MessageIcon::Warning, QStringLiteral("Exclusão não realizada"),
                             QStringLiteral("O usuário selecionado encontra-se logado no sistema!"));
    m_server.execute(QStringLiteral("delete from USUARIOS where CODUSER = ?"), {user});
}

} // namespace users
