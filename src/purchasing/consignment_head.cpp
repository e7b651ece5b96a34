/*
 * Reads single rows for the consignment screens: the consignment head from CONSIG and the
 * consignee's copied columns from CLIENTE. Both go through one helper that binds a single key and
 * turns the first row into a column-name-to-value map. The file also supplies the items query
 * text, which callers bind and run themselves.
 */
#include "purchasing/consignment_head.h"

#include "data/connection.h"
#include "data/statement.h"

namespace purchasing {

namespace {

// Runs the statement in the connection's read transaction and keeps only the first row, so no
// match gives an empty map and any further rows are ignored.
QHash<QString, QVariant> firstRow(data::Connection& server, const QString& sql, const QVariant& key)
{
    data::Statement st(server.readTransaction(), sql);
    st.bindAll({key});
    st.execute();
    QHash<QString, QVariant> row;
    if (!st.next())
        return row;
    const QStringList names = st.columnNames();
    for (int i = 0; i < names.size(); ++i)
        row.insert(names[i], st.isNull(i) ? QVariant() : st.value(i));
    return row;
}

} // namespace

QHash<QString, QVariant> consignmentHead(data::Connection& server, qint64 consignment)
{
    return firstRow(server, QStringLiteral("select * from CONSIG where CODCAD = ?"), consignment);
}

QHash<QString, QVariant> consigneeColumns(data::Connection& server, int customer)
{
    return firstRow(server,
                    QStringLiteral("select CODCLI, NMCLI, ENDERECO, NUMERO, CEP, COMPL, BAIRRO, UF, CIDADE, TEL, CEL "
                                   "from CLIENTE where CODCLI = ?"),
                    customer);
}

const QString& consignmentItemsSelect()
{
    // Built once on first call and shared after that; the casts add two-decimal copies of the
    // amounts, while i.* keeps the stored columns unchanged.
    static const QString sql = QStringLiteral(
        "select i.*, cast(i.VLVENDA as numeric(18,2)) as PRECO, cast(i.PCTACRES as numeric(18,2)) as PCT_ACRESCIMO, "
        "cast(i.VLTOTACRES as numeric(18,2)) as ACRESCIMO, cast(i.PCTDESC as numeric(18,2)) as PCT_DESCONTO, "
        "cast(i.VLTOTDESC as numeric(18,2)) as DESCONTO, cast(i.VLCOBRADO as numeric(18,2)) as TOTAL_COBRADO, "
        "cast(i.VLQTDVENDIDA as numeric(18,2)) as TOTAL_VENDIDO from ITENSCONSIG i where i.CODCONSIG = ? "
        "order by i.CODCAD");
    return sql;
}

} // namespace purchasing
