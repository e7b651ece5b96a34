#pragma once

#include "role.h"

#include <QString>

#include <optional>

namespace data {

// The steps of database work a failure can be injected at.
enum class Step { Execute, Fetch, Commit };

// Makes a chosen step of database work fail, so tests can prove that an
// operation interrupted at any point leaves no partial work behind and that
// a retry finishes it. Also counts the steps each connection makes.
class FaultInjection {
public:
    // The errors an injected failure imitates. They carry the engine's own
    // codes and texts, so code that classifies errors cannot tell them from
    // the real ones.
    enum class Error { LockConflict, ConnectionLost, UniqueViolation };

    struct Fault {
        Role role = Role::Server;
        Step step = Step::Execute;
        int occurrence = 1; // 1 fails the next such step on that connection
        Error error = Error::LockConflict;
        // The step is carried out and the error reported after it, as when
        // a connection drops while the answer to a commit is on its way.
        bool afterStep = false;
        // The connection stays lost: once fired, every later step of that
        // role fails the same way until disarm().
        bool lasting = false;
        // Named in a unique violation's text.
        QString constraint = QStringLiteral("UNQ1_SIMULADA");
        QString table = QStringLiteral("SIMULADA");
    };

    // Prefix of the text of a failure armed with failExecution().
    static const QString SimulatedFailure;

    // The n-th statement execution from now, on any database, fails with an
    // error of the data layer's own. 0 disarms.
    static void failExecution(int n);
    static void fail(const Fault& fault);
    static void disarm();
    // Whether the armed failure was thrown (it fires once).
    static bool fired();

    // Steps made since the last resetCounts() by the connection of a role.
    static void resetCounts();
    static int count(Role role, Step step);

    // Called by the data layer just before and right after each step.
    static void before(std::optional<Role> role, Step step, const QString& sql);
    static void after();
};

} // namespace data
