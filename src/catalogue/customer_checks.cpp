/*
 * Holds customer checks that touch no widget. The two date warnings compare against a today passed
 * in by the caller. A barcode is drawn at random, and one query sums a customer's open receivables
 * while it collects those already past due.
 */
#include "catalogue/customer_checks.h"

#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"

#include <QRandomGenerator>

namespace catalogue {

std::optional<QString> rgIssueDateProblem(const QDate& issued, const QDate& born, const QDate& today)
{
    // An empty issue date is never a problem, and an empty birth date skips the cross check.
    if (!issued.isValid())
        return std::nullopt;
    if (issued > today)
        return QStringLiteral("Data de emissão do RG maior que a data do sistema!");
    // A birth on the issue day itself counts as a problem, matching birthDateProblem's issued <=
    // born.
    if (born.isValid() && born >= issued)
        return QStringLiteral("Data de emissão do RG menor ou igual a data de nascimento!");
    return std::nullopt;
}

std::optional<QString> birthDateProblem(const QDate& born, const QDate& issued, const QDate& today)
{
    if (!born.isValid())
        return std::nullopt;
    if (born >= today)
        return QStringLiteral("Data de nascimento maior ou igual a data do sistema!");
    if (issued.isValid() && issued <= born)
        return QStringLiteral("Data de nascimento maior ou igual a data de emissão do RG!");
    return std::nullopt;
}

QString randomCustomerBarcode()
{
    QString code;
    // The code is text, so leading zeros stay; nothing here checks it against other customers.
    for (int i = 0; i < 10; ++i)
        code += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return code;
}

OpenReceivables openReceivables(data::Connection& connection, qint64 customer, const QDate& today)
{
    data::Statement read(connection.readTransaction(),
                         QStringLiteral("select CODCAR, DTVENC, SLDDEV from CAR where CODCLI = ? and SITCAR = 'ABERTA' "
                                        "order by DTVENC, CODCAR"));
    read.bindAll({customer});
    read.execute();
    OpenReceivables open;
    // Every open row adds to the total, but only rows due strictly before today go into overdue,
    // in the query's due date then code order, so one due today counts only in the total.
    while (read.next()) {
        const core::Money balance = data::moneyOf(read.value(2));
        open.total += balance;
        const QDate due = read.value(1).toDate();
        if (due < today)
            open.overdue.append({read.value(0).toLongLong(), due, balance});
    }
    return open;
}

} // namespace catalogue
