/*
 * Stamps the current row of a dataset, asking the table's metadata before each write, so a table
 * without DTCAD gets nothing and one without HRCAD or USUARIO skips those columns.
 */
#include "data/registration_stamp.h"

#include "data/connection.h"
#include "data/dataset.h"

namespace data {

void stampRegistration(data::Dataset& dataset, const QString& login, const QDateTime& now)
{
    const data::TableMetadata meta = dataset.connection().metadata(dataset.table());
    const QString dateColumn = QStringLiteral("DTCAD");
    if (!meta.hasColumn(dateColumn))
        return;
    const QVariant registered = dataset.value(dateColumn);
    // A value already present means the row was stamped before, so neither the time nor USUARIO is
    // touched.
    if (registered.isValid() && !registered.isNull())
        return;

    if (meta.typeOf(dateColumn).kind == data::ColumnType::Kind::Timestamp) {
        dataset.setValue(dateColumn, now);
    } else {
        dataset.setValue(dateColumn, now.date());
        if (meta.hasColumn(QStringLiteral("HRCAD")))
            dataset.setValue(QStringLiteral("HRCAD"), now.time());
    }
    if (meta.hasColumn(QStringLiteral("USUARIO")))
        dataset.setValue(QStringLiteral("USUARIO"), login);
}

} // namespace data
