/*
 * Keeps one process-wide injection state behind a mutex. Tests arm it with failExecution or fail,
 * and the data layer consults it through before and after around each step. before counts the
 * step, replays a lasting fault, and counts down when the step matches. At zero it disarms and
 * either throws at once or sets pendingAfter, so that after throws once the step has run. Engine
 * faults are built as a status vector and passed to throwStatus, so they become DbError just as
 * real failures do.
 */
#include "fault_injection.h"

#include "db_error.h"
#include "fb_status.h"

#include <ibase.h>

#include <array>
#include <mutex>
#include <vector>

namespace data {

namespace {

enum class Armed { None, AnyExecution, Fault };

struct State {
    Armed armed = Armed::None;
    int countdown = 0;
    FaultInjection::Fault fault;
    bool fired = false;
    bool pendingAfter = false;
    bool lost = false; // a lasting fault fired
    // Step counts indexed by role and step: index 0 is the server and 1 the local connection, with
    // the columns in Step order.
    std::array<std::array<int, 3>, 2> counts{};
};

State& state()
{
    static State s;
    return s;
}

// Race tests run statements on several threads at once.
std::mutex& stateMutex()
{
    static std::mutex m;
    return m;
}

int& countOf(Role role, Step step) { return state().counts[role == Role::Server ? 0 : 1][static_cast<int>(step)]; }

// A status vector as the engine reports the error; turned into DbError by the
// same code that handles real failures (texts, SQLCODE and all).
[[noreturn]] void throwEngineError(const FaultInjection::Fault& fault)
{
    std::vector<ISC_STATUS> status{isc_arg_gds};
    const QByteArray constraint = fault.constraint.toUtf8();
    const QByteArray table = fault.table.toUtf8();
    // The status vector holds pointers into these local arrays. They stay alive until throwStatus
    // has read them, since it runs inside this scope.
    const QByteArray key = QByteArrayLiteral("(\"ID\" = 1)");
    const QByteArray host = QByteArrayLiteral("localhost");
    auto text = [&](const QByteArray& s) {
        status.push_back(isc_arg_string);
        status.push_back(reinterpret_cast<ISC_STATUS>(s.constData()));
    };
    switch (fault.error) {
    case FaultInjection::Error::LockConflict:
        // What a no-wait writer gets when another transaction holds the row.
        status.push_back(isc_deadlock);
        // The isc_arg_number entry supplies the numeric argument of the concurrent-transaction
        // message.
        status.insert(status.end(),
                      {isc_arg_gds, isc_update_conflict, isc_arg_gds, isc_concurrent_transaction, isc_arg_number, 1});
        break;
    case FaultInjection::Error::ConnectionLost:
        status.push_back(isc_network_error);
        text(host);
        status.insert(status.end(), {isc_arg_gds, isc_net_read_err});
        break;
    case FaultInjection::Error::UniqueViolation:
        status.push_back(isc_unique_key_violation);
        text(constraint);
        text(table);
        status.insert(status.end(), {isc_arg_gds, isc_idx_key_value});
        text(key);
        break;
    }
    status.push_back(isc_arg_end);
    detail::throwStatus(status.data());
}

} // namespace

const QString FaultInjection::SimulatedFailure = QStringLiteral("Falha simulada");

void FaultInjection::failExecution(int n)
{
    const std::lock_guard lock(stateMutex());
    State& s = state();
    // A count of zero or less disarms. fired, pendingAfter and lost are cleared so each arming
    // starts fresh.
    s.armed = n > 0 ? Armed::AnyExecution : Armed::None;
    s.countdown = n;
    s.fired = false;
    s.pendingAfter = false;
    s.lost = false;
}

void FaultInjection::fail(const Fault& fault)
{
    const std::lock_guard lock(stateMutex());
    State& s = state();
    s.armed = fault.occurrence > 0 ? Armed::Fault : Armed::None;
    s.countdown = fault.occurrence;
    s.fault = fault;
    s.fired = false;
    s.pendingAfter = false;
    s.lost = false;
}

void FaultInjection::disarm()
{
    const std::lock_guard lock(stateMutex());
    state().armed = Armed::None;
    state().countdown = 0;
    state().pendingAfter = false;
    state().lost = false;
}

bool FaultInjection::fired()
{
    const std::lock_guard lock(stateMutex());
    return state().fired;
}

void FaultInjection::resetCounts()
{
    const std::lock_guard lock(stateMutex());
    state().counts = {};
}

int FaultInjection::count(Role role, Step step)
{
    const std::lock_guard lock(stateMutex());
    return countOf(role, step);
}

void FaultInjection::before(std::optional<Role> role, Step step, const QString& sql)
{
    const std::lock_guard lock(stateMutex());
    State& s = state();
    s.pendingAfter = false; // left over from a step that failed by itself
    // A call without a role is never counted and never equals fault.role, so it can only fire a
    // failExecution arming.
    if (role)
        ++countOf(*role, step);
    // Once a lasting fault has fired, every step of that role throws before any countdown is
    // consulted.
    if (s.lost && role == s.fault.role)
        throwEngineError(s.fault);

    bool due = false;
    // With failExecution(3), the third Execute step brings the count to zero and fails. Fetch and
    // Commit steps do not count.
    if (s.armed == Armed::AnyExecution)
        due = step == Step::Execute && --s.countdown == 0;
    else if (s.armed == Armed::Fault)
        due = role == s.fault.role && step == s.fault.step && --s.countdown == 0;
    if (!due)
        return;

    // Disarming before throwing makes the fault fire only once; only a lasting Fault sets lost.
    const Armed armed = s.armed;
    s.armed = Armed::None;
    s.fired = true;
    if (armed == Armed::Fault)
        s.lost = s.fault.lasting;
    if (armed == Armed::AnyExecution)
        throw DbError(SimulatedFailure + QStringLiteral(" ao executar: %1").arg(sql));
    // With afterStep, this step proceeds, and the next after() call throws the fault instead.
    if (s.fault.afterStep)
        s.pendingAfter = true;
    else
        throwEngineError(s.fault);
}

void FaultInjection::after()
{
    const std::lock_guard lock(stateMutex());
    State& s = state();
    if (!s.pendingAfter)
        return;
    // Cleared before throwing, so a repeated after() does not throw a second time.
    s.pendingAfter = false;
    throwEngineError(s.fault);
}

} // namespace data
