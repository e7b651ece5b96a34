#pragma once

#include <QDateTime>
#include <QString>

namespace data {
class Dataset;
}

namespace data {

// Who registered a row and when. On a row whose DTCAD is still empty (a new
// row), DTCAD becomes `now` (date and time in a TIMESTAMP column, the date in
// a DATE column, then HRCAD the time where the table has it) and USUARIO the
// login. A row registered before keeps its stamp.
void stampRegistration(data::Dataset& dataset, const QString& login, const QDateTime& now);

} // namespace data
