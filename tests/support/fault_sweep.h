#pragma once

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/operation_error.h"

#include <QTest>

#include <functional>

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
