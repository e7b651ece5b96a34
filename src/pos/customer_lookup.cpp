/*
 * Finds customers in CLIENTE by code, name or barcode. All three share one column list and the
 * customerAt mapping. byName and byBarcode go through matching, which builds a LIKE pattern from
 * the escaped text, caps the result at ListLimit and orders it by the searched column.
 */
#include "pos/customer_lookup.h"

#include "data/connection.h"
#include "data/statement.h"

namespace pos {

namespace {

// customerAt reads these columns by position, so their order here must match its fields.
const QString Select =
    QStringLiteral("CODCLI, NMCLI, LIMCRED, CREDUS, CREDREST, VL_PG_EM_COMPRAS, CODBARRAS from CLIENTE");

core::Money moneyAt(const data::Statement& st, int i)
{
    return st.isNull(i) ? core::Money() : st.value(i).value<core::Money>();
}

// NULL money columns read as zero, and a NULL barcode reads as an empty string.
CustomerCredit customerAt(const data::Statement& st)
{
    return {st.value(0).toInt(),
            st.value(1).toString(),
            moneyAt(st, 2),
            moneyAt(st, 3),
            moneyAt(st, 4),
            moneyAt(st, 5),
            st.isNull(6) ? QString() : st.value(6).toString()};
}

// Escapes like the card lookup, but adds no wildcard; matching adds the wildcards.
QString likeLiteral(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return text;
}

} // namespace

CustomerLookup::CustomerLookup(data::Connection& connection) : m_connection(connection) {}

std::optional<CustomerCredit> CustomerLookup::byCode(const QString& codeText)
{
    bool ok = false;
    // The text is trimmed and must be a whole integer: " 42 " finds code 42, while "4a" returns
    // nothing without a query.
    const int code = codeText.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    data::Statement st(m_connection.readTransaction(),
                       QStringLiteral("select ") + Select + QStringLiteral(" where CODCLI = ?"));
    st.bind(0, code);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return customerAt(st);
}

QList<CustomerCredit> CustomerLookup::byName(const QString& text, NameMatch match)
{
    return matching(QStringLiteral("NMCLI"), text, match);
}

QList<CustomerCredit> CustomerLookup::byBarcode(const QString& text)
{
    return matching(QStringLiteral("CODBARRAS"), text, NameMatch::StartsWith);
}

QList<CustomerCredit> CustomerLookup::matching(const QString& column, const QString& text, NameMatch match)
{
    // StartsWith gives "text%" and Contains gives "%text%", e.g. "a_b" with Contains becomes
    // "%a\_b%".
    const QString pattern =
        (match == NameMatch::Contains ? QStringLiteral("%") : QString()) + likeLiteral(text) + QStringLiteral("%");
    data::Statement st(m_connection.readTransaction(),
                       QStringLiteral("select first %1 ").arg(ListLimit) + Select +
                           QStringLiteral(" where %1 like ? escape '\\' order by %1, CODCLI").arg(column));
    st.bind(0, pattern);
    st.execute();
    QList<CustomerCredit> list;
    while (st.next())
        list.append(customerAt(st));
    return list;
}

} // namespace pos
