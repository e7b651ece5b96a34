#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace data {
class Connection;
}
namespace platform {
class Rights;
class Session;
} // namespace platform

namespace users {

// What the users screen collects for a user.
struct UserEntry {
    QString name;     // NMCOMPLETO
    QString login;    // LOGIN, compared exactly as typed
    QString group;    // TPUSER: "Administrador" or "Usuário"
    QString password; // as typed; only its hash is stored
};

// The users (USUARIOS) and the rules of their upkeep, for the current user
// of the session:
// - inserting, changing and deleting need the rights of "FCadUser";
// - a user of the group "Usuário" creates only users of that group, changes
//   only their own name, login and password, and never switches anyone on
//   or off;
// - a login belongs to one user only; nobody deletes the row they are
//   logged in with;
// - DTCAD/HRCAD are the moment a user was created, kept by every change;
// - passwords are stored as hashes.
// A refusal throws platform::OperationError with the message shown to the
// user; a database failure throws data::DbError and leaves nothing written.
class UserAccounts {
public:
    using Clock = std::function<QDateTime()>;

    UserAccounts(data::Connection& server, platform::Session& session, platform::Rights& rights,
                 Clock clock = &QDateTime::currentDateTime);

    // Whether a user other than exceptUser (CODUSER; none when invalid) has
    // this login, or this full name.
    bool loginTaken(const QString& login, const QVariant& exceptUser = {}) const;
    bool nameTaken(const QString& name, const QVariant& exceptUser = {}) const;

    // A new, active user; returns its CODUSER.
    qint64 create(const UserEntry& entry);
    // New name, login, group and password of a user. When it is the row the
    // session is logged in with, the session takes the new login.
    void change(qint64 user, const UserEntry& entry);
    void activate(qint64 user);
    void deactivate(qint64 user);
    void remove(qint64 user);

private:
    void checkEntry(const UserEntry& entry) const;
    void setStatus(qint64 user, const QString& status);
    bool actsAsUserGroup() const;
    // The stored login of a user; refuses when the user is gone.
    QString storedLogin(qint64 user) const;

    data::Connection& m_server;
    platform::Session& m_session;
    platform::Rights& m_rights;
    Clock m_clock;
};

} // namespace users
