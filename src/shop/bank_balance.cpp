/*
 * Works out the signed amount a bank entry moves its account's balance by, and applies that amount
 * to the account's CB row.
 */
#include "shop/bank_balance.h"

#include "data/connection.h"
#include "platform/operation_error.h"

namespace shop {

core::Money bankBalanceEffect(const QString& entryType, core::Money value)
{
    // The value is rounded to two places first, so the balance moves by the stored amount; an
    // entry type other than these two moves it by nothing.
    const core::Money stored = value.roundedTo2();
    if (entryType == QStringLiteral("Entrada"))
        return stored;
    if (entryType == QStringLiteral("Saída"))
        return -stored;
    return {};
}

void addToBankBalance(data::Connection& connection, qint64 account, core::Money delta)
{
    // A zero delta only checks that the row exists; otherwise the update must touch exactly one
    // row.
    const bool found =
        delta.isZero()
            ? connection.queryValue(QStringLiteral("select 1 from CB where ID_CONTA = ?"), {account}).isValid()
            : connection.addTo(QStringLiteral("CB"), QStringLiteral("SALDO"), QVariant::fromValue(delta),
                               QStringLiteral("ID_CONTA"), account) == 1;
    if (!found)
        throw platform::OperationError{platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("A conta bancária deste lançamento não está mais cadastrada!")};
}

} // namespace shop
