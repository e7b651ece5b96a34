/*
 * Runs prefix searches on OPCARTAO and CB for the card payment of a sale. Each search is capped at
 * ListLimit rows and ordered by the searched column. Both escape the typed text with startsWith,
 * bind it as the LIKE parameter and map each row into the sale_payment structures.
 */
#include "pos/card_lookup.h"

#include "data/connection.h"
#include "data/statement.h"

namespace pos {

namespace {

// Backslashes are escaped first, so the backslashes added for % and _ are not doubled again. E.g.
// "10_2" becomes "10\_2%", and an empty text becomes "%".
QString startsWith(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return text + QLatin1Char('%');
}

} // namespace

CardLookup::CardLookup(data::Connection& connection) : m_connection(connection) {}

QList<CardOperator> CardLookup::operators(const QString& nameStart)
{
    data::Statement st(
        m_connection.readTransaction(),
        QStringLiteral("select first %1 CODOPCARTAO, NMBANDEIRA, TPCARTAO, TX_ADM, NR_DIAS from OPCARTAO "
                       "where NMBANDEIRA like ? escape '\\' order by NMBANDEIRA")
            .arg(ListLimit));
    st.bind(0, startsWith(nameStart));
    st.execute();
    QList<CardOperator> list;
    while (st.next())
        list.append({st.value(0).toInt(), st.value(1).toString(), cardTypeFromText(st.value(2).toString()),
                     st.isNull(3) ? core::Money() : st.value(3).value<core::Money>(), st.value(4).toInt()});
    return list;
}

QList<BankAccount> CardLookup::accounts(const QString& numberStart)
{
    data::Statement st(m_connection.readTransaction(),
                       QStringLiteral("select first %1 ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA from CB "
                                      "where NR_CONTA like ? escape '\\' order by NR_CONTA")
                           .arg(ListLimit));
    st.bind(0, startsWith(numberStart));
    st.execute();
    QList<BankAccount> list;
    while (st.next())
        list.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()});
    return list;
}

} // namespace pos
