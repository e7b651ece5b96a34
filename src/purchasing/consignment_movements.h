#pragma once

#include "core/quantity.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace data {
class Connection;
}

namespace purchasing {

// The stock trail of a consignment: each movement is an AJESTQ row under the
// consignment's code. The stock itself is moved by whoever writes the row.
struct ConsignmentMovement {
    qint64 consignment = 0;
    int product = 0;
    QString barcode;
    QString productName;
    QString direction; // TPMOV: "Entrada" or "Saída"
    core::Quantity quantity;
    QString remarks; // OBS
};

// "Vencimento da Consignação: dd/MM/yyyy", the remark of the goods leaving.
QString leavingRemarks(const QDate& due);

// Writes the movement in the connection's unit of work.
void writeMovement(data::Connection& server, const ConsignmentMovement& movement, const QDate& date, const QTime& time);

} // namespace purchasing
