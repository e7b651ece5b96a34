#pragma once

#include <QString>

namespace data {

// Makes the n-th statement execution from now fail, so tests can prove that
// an operation interrupted at any point leaves no partial work behind.
class FaultInjection {
public:
    // 1 fails the next execution; 0 disarms.
    static void failExecution(int n);
    static void disarm() { failExecution(0); }

    static void beforeExecute(const QString& sql);
};

} // namespace data
