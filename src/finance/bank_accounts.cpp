/*
 * Reads bank accounts from CB for screens that pick one by its number. It gives either the sorted
 * list of numbers or the key, bank and agency of one number.
 */
#include "finance/bank_accounts.h"

#include "data/connection.h"
#include "data/statement.h"

namespace finance {

QStringList bankAccountNumbers(data::Connection& connection)
{
    data::Statement read(connection.readTransaction(), QStringLiteral("select NR_CONTA from CB order by NR_CONTA"));
    read.execute();
    QStringList numbers;
    while (read.next())
        numbers << read.value(0).toString();
    return numbers;
}

std::optional<BankAccountRef> bankAccountByNumber(data::Connection& connection, const QString& number)
{
    data::Statement read(connection.readTransaction(),
                         QStringLiteral("select ID_CONTA, NM_BANCO, AGENCIA from CB where NR_CONTA = ?"));
    read.bindAll({number});
    read.execute();
    // An unknown number yields nullopt, not an error. If a number is duplicated, the first row
    // read is returned.
    if (!read.next())
        return std::nullopt;
    return BankAccountRef{read.value(0).toLongLong(), read.value(1).toString(), read.value(2).toString()};
}

} // namespace finance
