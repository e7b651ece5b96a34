#pragma once

#include "scope.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace reports {

using ValueFn = std::function<QVariant(const Scope&)>;
using RowPredicate = std::function<bool(const Scope&)>;

// A count or sum over the report's rows, read by elements through its name.
// In a detail band it holds the value including that row (a running figure),
// in a group footer the group's figure, in the summary the report's.
struct Aggregate {
    enum class Kind { Count, Sum };

    static Aggregate count(const QString& name);
    static Aggregate sum(const QString& name, ValueFn value);
    static Aggregate sum(const QString& name, const QString& column);

    // Only the rows for which the predicate holds.
    Aggregate when(RowPredicate predicate) const;
    // Restarts with every group of this level (0 = outermost).
    Aggregate perGroup(int level) const;
    // Instead of every row, takes the last row of each group of this level
    // once, when that group ends (a sale's payment repeated on its items).
    Aggregate oncePerGroup(int level) const;

    QString name;
    Kind kind = Kind::Count;
    ValueFn value;          // what a Sum adds: Money, Quantity or integer
    RowPredicate condition; // empty: every row
    int resetLevel = -1;    // -1: runs over the whole report
    int onceLevel = -1;     // -1: every row
};

class AggregateSet {
public:
    explicit AggregateSet(QList<Aggregate> declared);

    void groupStarted(int level);
    void rowAdded(const Scope& row);
    void groupEnded(int level, const Scope& lastRow);

    // Count: qlonglong. Sum: of the type summed (Money, Quantity, qlonglong);
    // qlonglong 0 before anything was added. Unknown names are null.
    QVariant value(const QString& name) const;

private:
    struct State {
        Aggregate declared;
        std::int64_t count = 0;
        std::int64_t units = 0;
        QMetaType type;
    };
    void add(State& state, const Scope& row);

    QList<State> m_states;
};

} // namespace reports
