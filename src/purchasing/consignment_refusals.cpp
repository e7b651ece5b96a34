/*
 * Builds the messages shown when a consignment cannot be changed. It picks one by asking the
 * server whether the consignment still exists and whether it has been settled.
 */
#include "purchasing/consignment_refusals.h"

#include "data/connection.h"

namespace purchasing {

using platform::MessageIcon;
using platform::OperationError;

OperationError consignmentSettled()
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Consignação finalizada!")};
}

OperationError consignmentNotFound()
{
    return {MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Consignação não localizada!")};
}

OperationError refusalFor(data::Connection& server, qint64 consignment, const QString& otherwise)
{
    // iif yields 1 once DTBAIXA is set; an invalid result means there is no CONSIG row with that
    // code.
    const QVariant settled = server.queryValue(
        QStringLiteral("select iif(DTBAIXA is null, 0, 1) from CONSIG where CODCAD = ?"), {consignment});
    if (!settled.isValid())
        return consignmentNotFound();
    // A settled consignment takes precedence over `otherwise`. An empty `otherwise` also falls
    // back to the settled message, even when the consignment is still open.
    if (settled.toInt() == 1 || otherwise.isEmpty())
        return consignmentSettled();
    return {MessageIcon::Warning, QStringLiteral("Atenção"), otherwise};
}

} // namespace purchasing
