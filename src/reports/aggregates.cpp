/*
 * Accumulates report totals. Aggregate values are declared with count or sum and refined by when,
 * perGroup and oncePerGroup, each returning a modified copy. AggregateSet keeps a running count
 * and units per declaration; the caller reports groupStarted(level), rowAdded for each row and
 * groupEnded(level, lastRow), then reads results by name with value.
 */
#include "aggregates.h"

#include "data/values.h"

#include "core/money.h"
#include "core/quantity.h"

namespace reports {

Aggregate Aggregate::count(const QString& name)
{
    Aggregate a;
    a.name = name;
    return a;
}

Aggregate Aggregate::sum(const QString& name, ValueFn value)
{
    Aggregate a;
    a.name = name;
    a.kind = Kind::Sum;
    a.value = std::move(value);
    return a;
}

Aggregate Aggregate::sum(const QString& name, const QString& column)
{
    return sum(name, [column](const Scope& s) { return s.column(column); });
}

Aggregate Aggregate::when(RowPredicate predicate) const
{
    Aggregate a = *this;
    a.condition = std::move(predicate);
    return a;
}

Aggregate Aggregate::perGroup(int level) const
{
    Aggregate a = *this;
    a.resetLevel = level;
    return a;
}

Aggregate Aggregate::oncePerGroup(int level) const
{
    Aggregate a = *this;
    a.onceLevel = level;
    return a;
}

AggregateSet::AggregateSet(QList<Aggregate> declared)
{
    for (Aggregate& a : declared) {
        State state;
        state.declared = std::move(a);
        m_states.append(std::move(state));
    }
}

void AggregateSet::groupStarted(int level)
{
    for (State& s : m_states) {
        // Only aggregates reset at this level restart; the others keep running across groups.
        if (s.declared.resetLevel == level) {
            s.count = 0;
            s.units = 0;
        }
    }
}

void AggregateSet::rowAdded(const Scope& row)
{
    for (State& s : m_states) {
        // Aggregates tied to a group level skip rows here and add once, with the group's last row,
        // in groupEnded.
        if (s.declared.onceLevel < 0)
            add(s, row);
    }
}

void AggregateSet::groupEnded(int level, const Scope& lastRow)
{
    for (State& s : m_states) {
        if (s.declared.onceLevel == level)
            add(s, lastRow);
    }
}

void AggregateSet::add(State& s, const Scope& row)
{
    if (s.declared.condition && !s.declared.condition(row))
        return;
    // A row that passes the condition is counted even for sums, and a non-numeric value adds to
    // the count but not to the units.
    ++s.count;
    if (s.declared.kind != Aggregate::Kind::Sum || !s.declared.value)
        return;
    const QVariant v = s.declared.value(row);
    if (const auto units = data::numericUnits(v)) {
        s.units += *units;
        // The first numeric value fixes the result type.
        if (!s.type.isValid())
            s.type = v.metaType();
    }
}

QVariant AggregateSet::value(const QString& name) const
{
    for (const State& s : m_states) {
        if (s.declared.name != name)
            continue;
        if (s.declared.kind == Aggregate::Kind::Count)
            return QVariant::fromValue(static_cast<qlonglong>(s.count));
        if (s.type == QMetaType::fromType<core::Money>())
            return QVariant::fromValue(core::Money::fromUnits(s.units));
        if (s.type == QMetaType::fromType<core::Quantity>())
            return QVariant::fromValue(core::Quantity::fromUnits(s.units));
        // Other types come back as whole numbers: units divided by Money::Scale with integer
        // division, so any fraction is dropped.
        return QVariant::fromValue(static_cast<qlonglong>(s.units / core::Money::Scale));
    }
    // An unknown name yields an invalid QVariant.
    return {};
}

} // namespace reports
