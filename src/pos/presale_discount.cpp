/*
 * Applies a discount to a whole pre-sale on the server, shares it over the pre-sale's rows, and
 * returns the amounts together with a script-like log of the updates. apply() locks the rows and
 * refuses an empty, closed or taken pre-sale or an out-of-range discount. It then takes one of two
 * paths: a percentage is written as SQL expressions evaluated on each row, while a value is split
 * by subtotal in code. On both paths, the cents lost to rounding are put back on one row.
 * PreSaleDiscountMode connects this to the discount dialog, presetting a percentage discount with
 * both choices disabled.
 */
#include "pos/presale_discount.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"

#include <optional>

namespace pos {

using core::Money;
using core::Quantity;
using platform::MessageIcon;

namespace {

const Money Hundred = Money::fromInt(100);

// The shortest decimal text of a value: "10", "12,5", "-0,01".
QString shortText(Money m)
{
    // The value is written with four decimals, then trailing zeros and a bare comma are dropped:
    // 12,5000 becomes 12,5 and 10,0000 becomes 10.
    QString s = core::ptbr::formatDecimal(m.units(), 4, core::ptbr::Grouping::None);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    // A text of -0 is written as 0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// As a statement of the log writes a number: "12.5".
QString sqlNumber(Money m) { return shortText(m).replace(QLatin1Char(','), QLatin1Char('.')); }

QString plain(Money m) { return core::ptbr::money(m, core::ptbr::Grouping::None); }
// A null column reads as zero.
Money moneyOf(const data::Statement& st, int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); }
// Every amount written to PREVENDA is rounded to cents first.
QVariant stored(Money m) { return QVariant::fromValue(m.roundedTo2()); }

platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

struct Row {
    qint64 key = 0;
    Quantity quantity;
    Money subtotal;
    Money surcharge;
    Money discount;
};

// The pre-sale's rows, locked against other terminals until the end of the
// transaction.
QList<Row> readRows(data::Connection& server, qint32 preSale, bool* closed, bool* taken = nullptr)
{
    QList<Row> rows;
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select NRCAD, QTD, SUBTOTAL, VLTOTACRES, VLTOTDESC, SITUACAO, NRVENDA_ANDAMENTO "
                                      "from PREVENDA where NRPREVENDA = ? order by NRCAD for update with lock"));
    st.bind(0, preSale);
    st.execute();
    while (st.next()) {
        rows.append(
            {st.value(0).toLongLong(), st.value(1).value<Quantity>(), moneyOf(st, 2), moneyOf(st, 3), moneyOf(st, 4)});
        if (closed && st.value(5).toString().trimmed() == QLatin1String("FECHADA"))
            *closed = true;
        if (taken && !st.isNull(6))
            *taken = true;
    }
    return rows;
}

// The row that takes the residue: the first whose discount stays between
// zero and what the row is worth.
int residueRow(const QList<Row>& rows, Money residue)
{
    for (int i = 0; i < rows.size(); ++i) {
        // The residue is subtracted from the row's discount, so a negative residue raises it. The
        // result must lie between zero and the row's subtotal plus its surcharge.
        const Money d = rows[i].discount - residue;
        if (!d.isNegative() && d <= rows[i].subtotal + rows[i].surcharge)
            return i;
    }
    // When no row qualifies, the first row takes the residue.
    return 0;
}

class Log {
public:
    void script(const QString& statement)
    {
        m_lines << QStringLiteral("/*%1*/").arg(++m_count, 3, 10, QLatin1Char('0')) << statement
                << QStringLiteral("Commit work;");
    }
    void residue(Money residue, int rows)
    {
        m_lines << QStringLiteral("RESIDUO: ") + shortText(residue)
                << QStringLiteral("DIVISAO RESIDUO: ") + shortText(rows ? residue / rows : Money());
    }
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
    int m_count = 0;
};

} // namespace

platform::OperationError preSaleInSale(qint32 preSale)
{
    return warning(
        QStringLiteral("A pré-venda nº %1 está carregada em uma venda do caixa e não pode ser alterada.").arg(preSale));
}

PreSaleDiscount::PreSaleDiscount(data::Connection& server) : m_server(server) {}

PreSaleDiscountResult PreSaleDiscount::apply(qint32 preSale, DiscountUnit unit, Money amount)
{
    // Joins the caller's unit of work (an item removal) when one is open.
    std::optional<data::UnitOfWork> work;
    // A unit of work is opened only when none is active, and only that one is committed at the
    // end. An outer unit of work is left for its owner to commit.
    if (!m_server.activeWork())
        work.emplace(m_server);
    bool closed = false;
    bool taken = false;
    QList<Row> rows = readRows(m_server, preSale, &closed, &taken);
    if (rows.isEmpty())
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Nenhum registro selecionado!"));
    if (closed)
        throw warning(QStringLiteral("Não é permitida a alteração de pré-vendas fechadas!"));
    if (taken)
        throw preSaleInSale(preSale);

    PreSaleDiscountResult r;
    // The pre-sale's subtotal is the sum of its rows' SUBTOTAL, without surcharges or discounts.
    for (const Row& row : rows)
        r.subtotal += row.subtotal;
    if (amount.isNegative())
        throw warning(QStringLiteral("Informe um valor de desconto válido!\r\rO desconto não pode ser negativo."));
    // A percentage is checked against 100 and a value against the subtotal. Zero passes both
    // checks.
    if (unit == DiscountUnit::Percentage && amount > Hundred)
        throw warning(
            QStringLiteral("O desconto informado (%1%) é maior que o total da pré-venda (100%)!").arg(plain(amount)));
    if (unit == DiscountUnit::Value && amount > r.subtotal)
        throw warning(QStringLiteral("O desconto informado (R$ %1) é maior que o total da pré-venda (R$ %2)!")
                          .arg(plain(amount), plain(r.subtotal)));

    const QString number = QString::number(preSale);
    // where() and the quoted number are used only for the log text; the statements that run bind
    // the number as a parameter.
    const auto where = [&] { return QStringLiteral(" where NRPREVENDA = '") + number + QStringLiteral("';"); };
    // charge recomputes each row's charged total from quantity, price, surcharge and discount
    // inside SQL.
    const QString charge = QStringLiteral("(QTD*VLPROD)+(VLTOTACRES-VLTOTDESC)");
    Log log;
    if (unit == DiscountUnit::Percentage) {
        r.percent = amount.roundedTo2();
        // The discount is rounded once, on the pre-sale subtotal: 15% of 33,33 is 4,9995, so the
        // discount is 5,00 and 28,33 is left to pay.
        r.discount = (r.subtotal * r.percent / 100).roundedTo2();
        r.totalToPay = r.subtotal - r.discount;
        m_server.execute(QStringLiteral("update PREVENDA set PCTDESC = ? where NRPREVENDA = ?"),
                         {stored(r.percent), preSale});
        log.script(QStringLiteral("update PREVENDA set PCTDESC = '") + sqlNumber(r.percent) + QLatin1Char('\'') +
                   where());
        // Order matters: VLUNITDESC uses the new PCTDESC, VLTOTDESC uses VLUNITDESC, and
        // VLTOTALCOBRADO uses VLTOTDESC. Each update sees the results of the one before.
        const QString expressions[][2] = {{QStringLiteral("VLUNITDESC"), QStringLiteral("(VLPROD*PCTDESC)/100")},
                                          {QStringLiteral("VLTOTDESC"), QStringLiteral("QTD*VLUNITDESC")},
                                          {QStringLiteral("VLTOTALCOBRADO"), charge}};
        for (const auto& e : expressions) {
            m_server.execute(QStringLiteral("update PREVENDA set %1 = %2 where NRPREVENDA = ?").arg(e[0], e[1]),
                             {preSale});
            log.script(QStringLiteral("update PREVENDA set ") + e[0] + QStringLiteral(" = ") + e[1] + where());
        }
        // The rows are read again so the residue row is chosen from the discounts that SQL has
        // just written.
        rows = readRows(m_server, preSale, nullptr);
        const QVariant sum = m_server.queryValue(
            QStringLiteral("select sum(VLTOTALCOBRADO) from PREVENDA where NRPREVENDA = ?"), {preSale});
        // The residue is what the rows' charged totals fall short of the total to pay, with a null
        // sum read as zero. A positive residue lowers one row's discount, which raises that row's
        // charge.
        r.residue = r.totalToPay - (sum.isValid() ? sum.value<Money>() : Money());
        log.residue(r.residue, int(rows.size()));
        if (!r.residue.isZero())
            m_server.execute(QStringLiteral("update PREVENDA set VLTOTDESC = VLTOTDESC - ? where NRCAD = ?"),
                             {stored(r.residue), rows[residueRow(rows, r.residue)].key});
        // VLTOTALCOBRADO is recomputed on every row so the adjusted row's charge follows its new
        // discount.
        m_server.execute(QStringLiteral("update PREVENDA set VLTOTALCOBRADO = %1 where NRPREVENDA = ?").arg(charge),
                         {preSale});
        log.script(QStringLiteral("update PREVENDA set VLTOTALCOBRADO = ") + charge + where());
    } else {
        // A value is shared out by subtotal; its percentage is what the
        // pre-sale screen shows.
        r.discount = amount.roundedTo2();
        r.totalToPay = r.subtotal - r.discount;
        // Worked example: 10,00 off 30,00 gives 33,33%.
        r.percent = r.subtotal.isZero() ? Money() : (r.discount * 100 / r.subtotal).roundedTo2();
        Money shared;
        for (Row& row : rows) {
            // Each row gets its share of the discount in proportion to its subtotal, rounded.
            // Three rows of 10,00 sharing 10,00 each get 3,33, which leaves a residue of −0,01, so
            // the first row becomes 3,34.
            row.discount = r.subtotal.isZero() ? Money() : (row.subtotal * r.discount / r.subtotal).roundedTo2();
            shared += row.discount;
        }
        // Here the residue is what was shared minus what was asked for, so subtracting it from one
        // row brings the sum back to the discount.
        r.residue = shared - r.discount;
        log.residue(r.residue, int(rows.size()));
        if (!r.residue.isZero())
            rows[residueRow(rows, r.residue)].discount -= r.residue;
        for (const Row& row : rows) {
            // The unit discount is rounded on its own: 10,00 over a quantity of 3 stores 3,33 per
            // unit, while VLTOTDESC keeps 10,00.
            const Money unitDiscount = row.quantity.isZero() ? Money() : (row.discount / row.quantity).roundedTo2();
            // The charge is built from the subtotal and surcharge read from the row, less the new
            // discount, rather than read back from the database.
            const Money charged = row.subtotal + row.surcharge - row.discount;
            m_server.execute(QStringLiteral("update PREVENDA set PCTDESC = ?, VLUNITDESC = ?, VLTOTDESC = ?, "
                                            "VLTOTALCOBRADO = ? where NRCAD = ?"),
                             {stored(r.percent), stored(unitDiscount), stored(row.discount), stored(charged), row.key});
            log.script(
                QStringLiteral("update PREVENDA set PCTDESC = '%1', VLUNITDESC = '%2', VLTOTDESC = '%3', "
                               "VLTOTALCOBRADO = '%4' where NRCAD = '%5';")
                    .arg(sqlNumber(r.percent), sqlNumber(unitDiscount), sqlNumber(row.discount), sqlNumber(charged))
                    .arg(row.key));
        }
    }
    if (work)
        work->commit();
    r.log = log.lines();
    return r;
}

PreSaleDiscountMode::PreSaleDiscountMode(data::Connection& server, std::function<qint32()> preSale,
                                         std::function<void(const PreSaleDiscountResult&)> applied)
    : m_discount(server), m_preSale(std::move(preSale)), m_applied(std::move(applied))
{
}

DiscountSetup PreSaleDiscountMode::setup() const
{
    return {.operation = DiscountOperation::Discount,
            .operationEnabled = false,
            .unit = DiscountUnit::Percentage,
            .unitEnabled = false};
}

DiscountNext PreSaleDiscountMode::apply(const DiscountRequest& request, platform::MessageService& messages)
{
    // Without a unit, the dialog stays on the type choice and nothing is written.
    if (!request.unit) {
        messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o tipo de desconto!"));
        return DiscountNext::StayOnType;
    }
    // Errors from apply() pass to the caller; the callback and the success message run only after
    // apply() returns.
    const PreSaleDiscountResult result = m_discount.apply(m_preSale(), *request.unit, request.amount);
    // The callback may be empty.
    if (m_applied)
        m_applied(result);
    messages.show(MessageIcon::Information, QStringLiteral("Informação"),
                  QStringLiteral("Desconto aplicado com sucesso!"));
    return DiscountNext::Close;
}

} // namespace pos
