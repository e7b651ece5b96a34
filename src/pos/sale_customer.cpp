/*
 * Finds CLIENTE customers for a sale. byCode parses the typed text as an integer code and reads at
 * most one customer. byName turns the text into an escaped LIKE pattern and reads up to ListLimit
 * customers, ordered by name then code. Both build each customer from the same five Columns
 * through customerAt.
 */
#include "pos/sale_customer.h"

#include "data/connection.h"
#include "data/statement.h"

namespace pos {

namespace {

const QString Columns = QStringLiteral("CODCLI, NMCLI, LIMCRED, CREDUS, CREDREST");

core::Money moneyAt(const data::Statement& st, int i)
{
    // A NULL credit column reads as zero Money.
    return st.isNull(i) ? core::Money() : st.value(i).value<core::Money>();
}

SaleCustomer customerAt(const data::Statement& st)
{
    // The positions follow the order of Columns: code, name, limit, used, remaining.
    return {st.value(0).toInt(), st.value(1).toString(), moneyAt(st, 2), moneyAt(st, 3), moneyAt(st, 4)};
}

// LIKE with the typed text taken literally.
QString likeLiteral(const QString& text)
{
    // Backslash is escaped first, so the backslashes added for % and _ are not doubled. Example:
    // "50%_a" becomes "50\%\_a".
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped;
}

} // namespace

SaleCustomers::SaleCustomers(data::Connection& connection)
    : m_connection(connection)
{
}

std::optional<SaleCustomer> SaleCustomers::byCode(const QString& codeText)
{
    bool ok = false;
    // Text that is not an integer, empty text included, returns nothing without querying.
    const int code = codeText.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    data::Statement st(m_connection.readTransaction(),
                       QStringLiteral("select ") + Columns + QStringLiteral(" from CLIENTE where CODCLI = ?"));
    st.bind(0, code);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return customerAt(st);
}

QList<SaleCustomer> SaleCustomers::byName(const QString& text, NameMatch match)
{
    // Example: "ana" becomes "ana%" for StartsWith and "%ana%" for Contains.
    const QString pattern = (match == NameMatch::Contains ? QStringLiteral("%") : QString()) + likeLiteral(text) +
        QStringLiteral("%");
    // The SQL escape character is a single backslash, the same one likeLiteral puts before literal
    // %, _ and backslash.
    data::Statement st(m_connection.readTransaction(),
                       QStringLiteral("select first %1 ").arg(ListLimit) + Columns +
                           QStringLiteral(" from CLIENTE where NMCLI like ? escape '\\' order by NMCLI, CODCLI"));
    st.bind(0, pattern);
    st.execute();
    QList<SaleCustomer> list;
    while (st.next())
        list.append(customerAt(st));
    return list;
}

} // namespace pos
