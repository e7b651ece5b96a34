#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace catalogue {

// The checks made when a customer's date fields are left: they only warn,
// the date stays. Each returns the error text, if any.
std::optional<QString> rgIssueDateProblem(const QDate& issued, const QDate& born, const QDate& today);
std::optional<QString> birthDateProblem(const QDate& born, const QDate& issued, const QDate& today);

// A customer barcode: ten digits drawn at random.
QString randomCustomerBarcode();

// A customer's open receivables, as the customer search shows them.
struct OverdueReceivable {
    qint64 code = 0; // CODCAR
    QDate due;
    core::Money balance; // SLDDEV
};
struct OpenReceivables {
    core::Money total;                // SLDDEV of every open one
    QList<OverdueReceivable> overdue; // those due before today, by due date
};

OpenReceivables openReceivables(data::Connection& connection, qint64 customer, const QDate& today);

} // namespace catalogue
