/*
 * Reads one recorded sale back from the database into a RecordedSale. readRows turns the sale's
 * VENDAS rows into items and totals, and takes the per-sale columns from the first row.
 * readReceivables adds the credit and card instalments from CAR. readRecordedSale adds the CAIXA
 * cash sum and whether the debit and PIX bank entries exist. readRows has to run first, because a
 * sale with no row ends the read with nothing; the later reads only fill other fields of the same
 * RecordedSale.
 */
#include "pos/recorded_sale.h"

#include "data/connection.h"
#include "data/statement.h"

namespace pos {

using core::Money;

namespace {

const QString& SaleDocument = sale_entries::Document;
const QString& CreditDescription = sale_entries::Credit;
const QString& CardDescription = sale_entries::Card;
const QString& DebitDescription = sale_entries::Debit;
const QString& PixDescription = sale_entries::Pix;

// A NULL column reads as zero Money instead of being converted from a null variant.
Money moneyOf(const data::Statement& st, int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); }

// The columns each row repeats, after SaleItemColumns (14 of them).
constexpr int Kind = 14, Shift = 15, Cash = 16, Credit = 17, CreditCard = 18, DebitCard = 19, Pix = 20, Date = 21,
              Time = 22, Started = 23, Customer = 24, SaleDiscount = 25, Payments = 26, User = 27;

// Fills items and sums, and takes user, payment, shift, split, card amounts and receipt from the
// first row only, while items is still empty. Date and time come from the first row and are
// overwritten once by the chosen row. Example: rows with NRCAD 10, 11 and 12 and chosenRow 11: row
// 10 sets the date, row 11 sets it again and sets chosenRead, and row 12 changes nothing. With the
// default chosenRow 0 and no such row, only the first row sets them.
void readRows(data::Connection& c, RecordedSale& sale, qint64 chosenRow)
{
    // The extra columns follow SaleItemColumns, so their positions are the Kind…User constants,
    // starting at 14.
    data::Statement st(c.readTransaction(),
                       QStringLiteral("select ") + SaleItemColumns +
                           QStringLiteral(", TPPGTO, NRAFCAIXA, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, VLPGCARTAODEB, "
                                          "VLPGPIX, DTCAD, HRCAD, CUPOM_INICIO, CUPOM_CLIENTE, CUPOM_DESCVENDA, "
                                          "CUPOM_PGTO, USUARIO from VENDAS where NRVENDA = ? order by NRCAD"));
    st.bind(0, sale.number);
    st.execute();
    bool chosenRead = false;
    while (st.next()) {
        const SaleItem i = saleItemAt(st);
        if (sale.items.isEmpty()) {
            sale.user = st.value(User).toString();
            sale.paymentText = st.value(Kind).toString();
            sale.kind = paymentKindFromText(sale.paymentText);
            sale.shift = st.value(Shift).toLongLong();
            // The card part is left empty here; it is derived from the total after every row has
            // been summed.
            sale.split = {moneyOf(st, Cash), moneyOf(st, Credit), {}, moneyOf(st, Pix)};
            sale.creditCard = moneyOf(st, CreditCard);
            sale.debitCard = moneyOf(st, DebitCard);
            // A receipt is kept only when CUPOM_INICIO is not NULL. Empty payment text gives an
            // empty list rather than the single empty string that split would return.
            if (!st.isNull(Started)) {
                const QString payments = st.value(Payments).toString();
                sale.receipt = RecordedReceipt{st.value(Started).toString(), st.value(Customer).toString(),
                                               st.value(SaleDiscount).toString().trimmed() == QLatin1String("S"),
                                               payments.isEmpty() ? QStringList() : payments.split(QLatin1Char('\n'))};
            }
        }
        // Once the chosen row has been read, later rows leave date and time alone.
        if (!chosenRead && (sale.items.isEmpty() || i.row == chosenRow)) {
            sale.date = st.value(Date).toDate();
            sale.time = st.value(Time).toTime();
            chosenRead = i.row == chosenRow;
        }
        // Subtotal, discount and total are summed over every row of the sale.
        sale.subtotal += i.subtotal;
        sale.discount += i.totalDiscount;
        sale.total += i.total;
        sale.items.append(i);
    }
    // The parts add up to the total; the card part's column depends on the
    // operator's type (neither holds it for an untyped card).
    sale.split.card = sale.total - sale.split.cash - sale.split.credit - sale.split.pix;
}

// Reads the sale's CAR rows that are not cancelled and are of type credit or card, ordered by
// NRPARC then CODCAR. The document number is bound as text. Each row becomes one instalment in the
// list that its description selects.
void readReceivables(data::Connection& c, RecordedSale& sale)
{
    data::Statement st(
        c.readTransaction(),
        QStringLiteral("select DESCRCAR, NRPARC, QTDPARC, DTVENC, VLCOBRADO, CODCLI, NMCLI, NMBANDCARTAO, "
                       "NRCARTAOCREDITO, NROPERACARTAO from CAR where TPDOC = ? and NRDOC = ? "
                       "and DESCRCAR in (?, ?) and SITCAR <> 'CANCELADA' order by NRPARC, CODCAR"));
    st.bindAll({SaleDocument, QString::number(sale.number), CreditDescription, CardDescription});
    st.execute();
    while (st.next()) {
        const RecordedInstalment i{st.value(1).toInt(), st.value(2).toInt(), st.value(3).toDate(), moneyOf(st, 4)};
        // Only a row with a CODCLI sets the customer, and only while the sale's customer is not
        // yet identified().
        if (!st.isNull(5) && !sale.customer.identified())
            sale.customer = {st.value(5).toInt(), st.value(6).toString()};
        if (st.value(0).toString() == CreditDescription) {
            sale.credit.append(i);
        } else {
            sale.card.append(i);
            // Operator, card number and authorisation are overwritten by each card row, so the
            // last card row read gives their values.
            sale.cardOperator = st.value(7).toString();
            sale.cardNumber = st.value(8).toString();
            sale.authorisation = st.value(9).toString();
        }
    }
}

// True when the LANCCB query for this sale's document and description gives a valid value.
bool bankEntryExists(data::Connection& c, const QString& document, const QString& description)
{
    // Offline, the terminal's own LANCCB holds the entry until the hand-back.
    return c
        .queryValue(QStringLiteral("select first 1 1 from LANCCB where TP_DOC = ? and NR_DOC = ? and DESCR_LANC = ?"),
                    {SaleDocument, document, description})
        .isValid();
}

} // namespace

// Stops with nothing when readRows finds no row. Otherwise it adds receivables, the cash-register
// sum and the two bank-entry flags, in that order.
std::optional<RecordedSale> readRecordedSale(data::Connection& connection, qint32 number, qint64 chosenRow)
{
    RecordedSale sale;
    sale.number = number;
    readRows(connection, sale, chosenRow);
    if (sale.items.isEmpty())
        return std::nullopt;
    readReceivables(connection, sale);
    const QString document = QString::number(number);
    // Sums every 'VENDA A VISTA' CAIXA entry of the sale; when the query gives no valid value,
    // cashEntry stays zero.
    const QVariant cash =
        connection.queryValue(QStringLiteral("select sum(VLLANC) from CAIXA where TPDOC = ? and NRDOC = ? "
                                             "and DESCRLANC = 'VENDA A VISTA'"),
                              {SaleDocument, document});
    sale.cashEntry = cash.isValid() ? cash.value<Money>() : Money();
    sale.debitBooked = bankEntryExists(connection, document, DebitDescription);
    sale.pixBooked = bankEntryExists(connection, document, PixDescription);
    return sale;
}

} // namespace pos
