#pragma once

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/operation_error.h"

#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)

// What a piece of work told the user when it refused or failed; empty when
// it went through.
inline QString failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const platform::OperationError& e) {
        return e.text();
    } catch (const data::DbError& e) {
        return e.text();
    }
    return {};
}

// The rows of a sweep that fails every execute, then every commit, of a
// piece of work in turn: the columns "step", "afterStep" (the step is
// carried out and its answer lost) and "error".
inline void addFaultSweepRows()
{
    using data::FaultInjection;
    using data::Step;
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("afterStep");
    QTest::addColumn<FaultInjection::Error>("error");
    QTest::newRow("execute, connection lost") << Step::Execute << false << FaultInjection::Error::ConnectionLost;
    QTest::newRow("execute, lock conflict") << Step::Execute << false << FaultInjection::Error::LockConflict;
    QTest::newRow("commit") << Step::Commit << false << FaultInjection::Error::ConnectionLost;
    QTest::newRow("commit answer lost") << Step::Commit << true << FaultInjection::Error::ConnectionLost;
}

// One round of a sweep: where it stands, whether the step is carried out
// before it fails (the answer lost), and the attempt at the work with the
// fault armed (what it said, empty when it went through).
struct FaultRound {
    QByteArray where;
    bool afterStep = false;
    std::function<QString(const std::function<void()>&)> attempt;
};

// Fails the row's step (see addFaultSweepRows) on the server's connection
// at its first, second, … occurrence in turn, a round each: `round` builds
// its fixture, attempts the work and checks what is left. Ends when the work
// no longer meets the fault, or at a failed check.
inline void sweepEveryOccurrence(const std::function<void(const FaultRound&)>& round)
{
    using data::FaultInjection;
    QFETCH(data::Step, step);
    QFETCH(bool, afterStep);
    QFETCH(FaultInjection::Error, error);
    for (int occurrence = 1; occurrence < 200; ++occurrence) {
        bool fired = false;
        const FaultRound r{"occurrence " + QByteArray::number(occurrence), afterStep,
                           [&](const std::function<void()>& work) {
                               FaultInjection::fail({.role = data::Role::Server,
                                                     .step = step,
                                                     .occurrence = occurrence,
                                                     .error = error,
                                                     .afterStep = afterStep});
                               const QString failed = failureOf(work);
                               fired = FaultInjection::fired();
                               FaultInjection::disarm();
                               return failed;
                           }};
        round(r);
        if (QTest::currentTestFailed() || !fired)
            return;
    }
    QFAIL("the work never ran through");
}
