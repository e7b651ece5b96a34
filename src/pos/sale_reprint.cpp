#include "pos/sale_reprint.h"

#include "data/connection.h"
#include "data/statement.h"
#include "platform/operation_error.h"

namespace pos {

using core::Money;
using platform::MessageIcon;
using platform::OperationError;

namespace {

const QString NotCancelled = QStringLiteral(" and CANCELADO is null");

ReprintStatement sales(const QString& where, const QVariantList& params)
{
    return {QStringLiteral("select * from VENDAS where ") + where + QStringLiteral(" order by NRCAD"), params,
            QStringLiteral("select count(*) from VENDAS where ") + where};
}

Money moneyOf(const data::Statement& st, const char* column)
{
    const QVariant v = st.value(QLatin1String(column));
    return v.isValid() ? v.value<Money>() : Money();
}

} // namespace

ReprintStatement reprintSearch(std::optional<ReprintField> field, const QString& value, std::optional<QDate> from,
                               std::optional<QDate> to)
{
    if (!field)
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Selecione um campo de pesquisa!"));
    if (*field == ReprintField::SaleDate) {
        if (!from)
            throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Data inicial não informada!"));
        if (!to)
            throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Data final não informada!"));
        if (*from > *to)
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                 QStringLiteral("A data inicial não pode ser superior à data final!"));
        return sales(QStringLiteral("DTCAD >= ? and DTCAD <= ?") + NotCancelled, {*from, *to});
    }
    const QString typed = value.trimmed();
    if (typed.isEmpty())
        throw OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Informe o valor de pesquisa!"));
    bool number = false;
    const qint32 n = typed.toInt(&number);
    // Both columns hold whole numbers: any other text matches no row.
    if (!number)
        return sales(QStringLiteral("1 = 0"), {});
    const QString column = *field == ReprintField::SaleNumber ? QStringLiteral("NRVENDA") : QStringLiteral("NRAFCAIXA");
    return sales(column + QStringLiteral(" = ?") + NotCancelled, {n});
}

ReprintStatement saleRows(qint32 saleNumber) { return sales(QStringLiteral("NRVENDA = ?"), {saleNumber}); }

ReprintStatement saleReceivables(qint32 saleNumber)
{
    const QString where = QStringLiteral(" from CAR where NRDOC = ? and SITCAR <> 'CANCELADA'");
    return {QStringLiteral("select *") + where + QStringLiteral(" order by CODCAR"),
            {QString::number(saleNumber)},
            QStringLiteral("select count(*)") + where};
}

std::optional<ReprintedSale> readReprintedSale(data::Connection& connection, qint32 saleNumber, qint64 chosenRow)
{
    ReprintedSale sale;
    sale.number = saleNumber;
    bool chosenRead = false;
    {
        const ReprintStatement rows = saleRows(saleNumber);
        data::Statement st(connection.readTransaction(), rows.sql);
        st.bindAll(rows.params);
        st.execute();
        while (st.next()) {
            SaleItem i;
            i.row = st.value(QStringLiteral("NRCAD")).toLongLong();
            i.productCode = st.value(QStringLiteral("CODPROD")).toInt();
            i.barcode = st.value(QStringLiteral("CODBARRAS")).toString();
            i.name = st.value(QStringLiteral("NMPROD")).toString();
            i.unit = st.value(QStringLiteral("UNIDMED")).toString();
            i.quantity = st.value(QStringLiteral("QTD")).value<core::Quantity>();
            i.unitPrice = moneyOf(st, "VLPROD");
            i.subtotal = moneyOf(st, "VLSUBTOTAL");
            i.unitDiscount = moneyOf(st, "VL_UNIT_DESC");
            i.discountPercent = moneyOf(st, "PCTDESC");
            i.totalDiscount = moneyOf(st, "VL_TOT_DESC");
            i.total = moneyOf(st, "VLTOTALCOBRADO");
            if (!chosenRead && (sale.items.isEmpty() || i.row == chosenRow)) {
                sale.date = st.value(QStringLiteral("DTCAD")).toDate();
                sale.time = st.value(QStringLiteral("HRCAD")).toTime();
                sale.cash = moneyOf(st, "VLPGDIN");
                sale.credit = moneyOf(st, "VLPGCREDIARIO");
                sale.creditCard = moneyOf(st, "VLPGCARTAO");
                sale.debitCard = moneyOf(st, "VLPGCARTAODEB");
                sale.pix = moneyOf(st, "VLPGPIX");
                chosenRead = i.row == chosenRow;
            }
            sale.subtotal += i.subtotal;
            sale.discount += i.totalDiscount;
            sale.total += i.total;
            sale.items.append(i);
        }
    }
    if (sale.items.isEmpty())
        return std::nullopt;

    const ReprintStatement receivables = saleReceivables(saleNumber);
    data::Statement st(connection.readTransaction(), receivables.sql);
    st.bindAll(receivables.params);
    st.execute();
    if (st.next())
        sale.customer = st.value(QStringLiteral("CODCLI")).toString() + QLatin1Char('-') +
                        st.value(QStringLiteral("NMCLI")).toString();
    return sale;
}

} // namespace pos
