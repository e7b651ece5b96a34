/*
 * Writes consignment stock-trail rows into AJESTQ and builds the remark text used for goods
 * leaving under a consignment.
 */
#include "purchasing/consignment_movements.h"

#include "core/ptbr.h"
#include "data/connection.h"

namespace purchasing {

QString leavingRemarks(const QDate& due)
{
    return QStringLiteral("Vencimento da Consignação: ") + core::ptbr::date(due);
}

void writeMovement(data::Connection& server, const ConsignmentMovement& m, const QDate& date, const QTime& time)
{
    // A barcode of only blanks is stored as NULL rather than as empty text.
    const QString barcode = m.barcode.trimmed();
    // The row key is drawn with nextKey before the insert; the name is cut to 70 and the remarks
    // to 255 characters, and the consignment code is stored as text in NRDOC.
    server.execute(
        QStringLiteral("insert into AJESTQ (NRCAD, DATA, HORA, TPMOV, CODPROD, CODBARRAS, QTD, NMPROD, TPDOC, "
                       "NRDOC, MOTIVO, OBS) values (?, ?, ?, ?, ?, ?, ?, ?, 'Código da Consignação', ?, "
                       "'Consignação Interna', ?)"),
        {server.nextKey(QStringLiteral("AJESTQ")), date, time, m.direction, m.product,
         barcode.isEmpty() ? QVariant() : QVariant(barcode), QVariant::fromValue(m.quantity), m.productName.left(70),
         QString::number(m.consignment), m.remarks.left(255)});
}

} // namespace purchasing
