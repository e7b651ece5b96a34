#pragma once

#include <QString>
#include <QVariant>

namespace reports {

// The rows a report prints, in the order the caller's query gave them.
// Values: money as core::Money, quantities as core::Quantity, integers as
// int/qlonglong, texts as QString, QDate, QTime, QDateTime, blobs as
// QByteArray; a null column is an invalid QVariant.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString& column) const = 0;
};

} // namespace reports
