#pragma once

#include "report_inputs.h"
#include "row_source.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace reports {

class AggregateSet;

// What an element or aggregate can see while a band is laid out: the row it
// prints (if any), the aggregates so far, the caller's inputs and the page.
class Scope {
public:
    struct Context {
        const RowSource* rows = nullptr;
        const AggregateSet* aggregates = nullptr;
        const ReportInputs* inputs = nullptr;
        QString title;
    };

    Scope(const Context& context, int row, int pageNumber = 0, int pageCount = 0)
        : m_context(&context), m_row(row), m_pageNumber(pageNumber), m_pageCount(pageCount)
    {
    }

    bool hasRow() const;
    int row() const { return m_row; }
    QVariant column(const QString& name) const; // null without a row
    QString text(const QString& name) const;    // the column as printed by default
    QVariant aggregate(const QString& name) const;
    QVariant parameter(const QString& name) const;
    const CompanyHeader& company() const;
    QString title() const { return m_context->title; }
    QDateTime printedAt() const;
    int pageNumber() const { return m_pageNumber; }
    int pageCount() const { return m_pageCount; } // 0 until the whole report is laid out

private:
    const Context* m_context;
    int m_row;
    int m_pageNumber;
    int m_pageCount;
};

} // namespace reports
