#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace cash {

// The shop's terminal numbers (NRMAQ) and the binding of this computer to
// one of them. A number is unique (UNQ1_NRMAQ) and never 0, since it starts
// every sale number of its terminal. Only the administrative groups change
// numbers or bindings.
class TerminalRegistry {
public:
    using Clock = std::function<QDateTime()>;

    TerminalRegistry(data::Connection& server, const platform::Session& session, Clock clock = {});

    // Each throws platform::OperationError with the user's message, or data::DbError.

    // Refuses a user outside the administrative groups.
    void requireAdministration() const;

    // Registers a terminal number, stamped with today, now and the user;
    // returns its NRCAD.
    qint64 add(qint64 number);
    // Changes a terminal's number; its stamp stays.
    void renumber(qint64 code, qint64 number);

    // The computer a terminal number is bound to now, when it is another than
    // computerName: binding would take the number over from it.
    std::optional<QString> boundElsewhere(qint64 code, const QString& computerName);

    // Binds the terminal number to this computer, provided it is still bound
    // to whom boundElsewhere() reported (otherwise data::StateConflict), and
    // returns the number. The number the computer was bound to before is
    // left free.
    qint64 bind(qint64 code, const QString& computerName, const std::optional<QString>& takenFrom);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    Clock m_clock;
};

// The question before a terminal number bound to another computer is taken over.
QString takeOverQuestion(qint64 number, const QString& computerName);

} // namespace cash
