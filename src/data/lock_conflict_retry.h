#pragma once

#include "data/db_error.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace data {

// Transactions do not wait for locks: a row another attachment is updating
// at that moment (two checkouts selling one product) refuses the update at
// once. The work is tried again, with growing pauses, until it goes through
// or `budget` has passed; any other failure is thrown at once. `fn` must
// redo its whole unit of work.
template <typename Fn>
auto retryOnLockConflict(Fn fn, std::chrono::milliseconds budget = std::chrono::seconds(5))
{
    QElapsedTimer clock;
    clock.start();
    for (int pause = 1;; pause = std::min(pause * 2, 50)) {
        try {
            return fn();
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::LockConflict || clock.elapsed() + pause > budget.count())
                throw;
            QThread::msleep(static_cast<unsigned long>(pause));
        }
    }
}

} // namespace data
