/*
 * Answers a Scope's questions through its shared Context; each accessor yields a null value, an
 * empty header or an invalid time when the rows, aggregates or inputs it needs are absent.
 */
#include "scope.h"

#include "aggregates.h"
#include "value_format.h"

namespace reports {

bool Scope::hasRow() const { return m_context->rows && m_row >= 0 && m_row < m_context->rows->rowCount(); }

QVariant Scope::column(const QString& name) const
{
    return hasRow() ? m_context->rows->value(m_row, name) : QVariant();
}

QString Scope::text(const QString& name) const { return Format().apply(column(name)); }

QVariant Scope::aggregate(const QString& name) const
{
    return m_context->aggregates ? m_context->aggregates->value(name) : QVariant();
}

QVariant Scope::parameter(const QString& name) const
{
    return m_context->inputs ? m_context->inputs->parameters.value(name) : QVariant();
}

const CompanyHeader& Scope::company() const
{
    // A static default lets a reference be returned even when there are no inputs.
    static const CompanyHeader none;
    return m_context->inputs ? m_context->inputs->company : none;
}

QDateTime Scope::printedAt() const { return m_context->inputs ? m_context->inputs->printedAt : QDateTime(); }

} // namespace reports
