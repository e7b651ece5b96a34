/*
 * Discounts the selected line of the open sale in VENDASTMP. ItemDiscount::check reads the line,
 * refuses out-of-range amounts, reads the product's permitted discount and unit profit from
 * PRODUTO, and returns checkItemDiscount's verdict. ItemDiscount::apply reads the line again,
 * refuses again, and writes the amounts from itemDiscountAmounts. read also refuses lines whose
 * sale checkSentSale reports as unanswered or recorded. SaleItemDiscountMode drives the dialog: it
 * checks, asks the operator when the verdict is not Apply, then applies.
 */
#include "pos/item_discount.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/statement.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "pos/sale_databases.h"
#include "pos/sale_recording.h"

namespace pos {

using core::Money;
using core::Quantity;
using platform::MessageIcon;

namespace {

const Money Hundred = Money::fromInt(100);

QString plain(Money m) { return core::ptbr::money(m, core::ptbr::Grouping::None); }

QString question(const QString& reason, Money percent, Money value)
{
    // The reason comes first, then the percentage and value limits passed in, then the
    // confirmation question.
    return reason + QStringLiteral("\r\r======DESCONTOS PERMITIDOS PARA ESTE ITEM======\r\r") +
           QStringLiteral("Desconto Máximo Permitido em %..............: ") + plain(percent) + QStringLiteral("%") +
           QStringLiteral("\r\r") + QStringLiteral("Desconto Máximo Permitido em R$:.............: ") + plain(value) +
           QStringLiteral("\r\r") +
           QStringLiteral("Caso confirme a operação, não haverá lucro nesta venda. Confirma a Operação?");
}

Money moneyOf(const data::Statement& st, int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); }

platform::OperationError refusal(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

// A discount below zero or above the item's price is never applied, whatever
// the operator answered.
void refuseOutOfRange(Money price, DiscountUnit unit, Money amount)
{
    // Checked in this order, so a negative amount gets the negativity message even when a range
    // message would also fit.
    if (amount.isNegative())
        throw refusal(QStringLiteral("Informe um valor de desconto válido!\r\rO desconto não pode ser negativo."));
    if (unit == DiscountUnit::Value && amount > price)
        throw refusal(QStringLiteral("O desconto informado (R$ %1) é maior que o preço unitário do item (R$ %2)!")
                          .arg(plain(amount), plain(price)));
    if (unit == DiscountUnit::Percentage && amount > Hundred)
        throw refusal(
            QStringLiteral("O desconto informado (%1%) é maior que o preço do item (100%)!").arg(plain(amount)));
}

} // namespace

ItemDiscountCheck checkItemDiscount(const ItemDiscountLimits& l, DiscountUnit unit, Money amount)
{
    // Only the limits in the chosen unit are compared; the other unit's limits appear only in the
    // question text.
    const bool value = unit == DiscountUnit::Value;
    const Money permitted = value ? l.permittedValue : l.permittedPercent;
    const Money profit = value ? l.profitValue : l.profitPercent;
    // A permitted limit of zero or less counts as no limit, and profit decides. With a positive
    // limit, profit is not consulted: with 10 permitted, 8 passes and 12 asks.
    if (permitted.units() > 0) {
        if (amount <= permitted)
            return {};
        return {ItemDiscountVerdict::AskAbovePermitted, QStringLiteral("Operação não realizada"),
                question(QStringLiteral("Motivo: Valor do Desconto Maior que o Permitido!"), l.permittedPercent,
                         l.permittedValue)};
    }
    // With no limit and a profit of 5.00: 4.99 passes, 5.00 asks as equal, 5.01 asks as above.
    if (amount < profit)
        return {};
    if (amount == profit)
        return {
            ItemDiscountVerdict::AskEqualsProfit, QStringLiteral("Atenção"),
            question(QStringLiteral("O Valor Informado do Desconto é igual ao Valor do Lucro por Unidade deste Item!"),
                     l.profitPercent, l.profitValue)};
    return {ItemDiscountVerdict::AskAboveProfit, QStringLiteral("Operação não realizada"),
            question(QStringLiteral("Motivo: Valor do Desconto maior que o lucro por unidade!"), l.profitPercent,
                     l.profitValue)};
}

ItemDiscountAmounts itemDiscountAmounts(Money price, Quantity quantity, Money subtotal, DiscountUnit unit, Money amount)
{
    ItemDiscountAmounts a;
    // Value: price 10, quantity 3, subtotal 30 and amount 2 give unit 2, total 6, percentage 20,
    // charged 24.
    if (unit == DiscountUnit::Value) {
        a.unitDiscount = amount;
        a.totalDiscount = a.unitDiscount * quantity;
        // An item without a subtotal has no percentage to show.
        a.percent = subtotal.isZero() ? Money() : a.totalDiscount * 100 / subtotal;
    } else {
        a.percent = amount;
        // The percentage is taken of the unit price: 10% of 10 gives unit 1, total 3 and charged
        // 27 for quantity 3.
        a.unitDiscount = price * amount / 100;
        a.totalDiscount = a.unitDiscount * quantity;
    }
    // Nothing is rounded here; ItemDiscount::apply rounds when it writes.
    a.charged = subtotal - a.totalDiscount;
    return a;
}

ItemDiscount::ItemDiscount(SaleDatabases& databases) : m_db(databases) {}

ItemDiscount::Row ItemDiscount::read(qint64 row)
{
    data::Statement st(
        m_db.local().readTransaction(),
        QStringLiteral("select CODPROD, QTD, VLPROD, VLSUBTOTAL, NRVENDA from VENDASTMP where NRCAD = ?"));
    st.bind(0, row);
    st.execute();
    // Row 0 counts as no selection even when a line with NRCAD 0 exists.
    if (row == 0 || !st.next())
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Nenhum item selecionado para desconto!"));
    const Row item{st.value(0).toInt(), st.value(1).value<Quantity>(), moneyOf(st, 2), moneyOf(st, 3)};
    const qint32 sale = st.value(4).toInt();
    st.close();
    // The sale's sent state is checked after the line is read; an unanswered or recorded sale
    // refuses the change.
    const SentSale state = checkSentSale(m_db, sale);
    if (state == SentSale::Unanswered || state == SentSale::Recorded)
        throw sentSaleRefusal(state, sale, SaleChange::Alter);
    return item;
}

ItemDiscountCheck ItemDiscount::check(qint64 row, DiscountUnit unit, Money amount)
{
    // check and apply both go through read and refuseOutOfRange, so a line or amount that has
    // become invalid is refused again when the discount is applied.
    const Row item = read(row);
    refuseOutOfRange(item.price, unit, amount);
    data::Statement st(m_db.products().readTransaction(),
                       QStringLiteral("select VLDESC, PCTDESC, VLPU, PCTLPU from PRODUTO where CODPROD = ?"));
    st.bind(0, item.productCode);
    st.execute();
    if (!st.next())
        throw platform::OperationError(
            MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("Produto não localizado no cadastro!\r\rNão é possível conferir o "
                           "desconto permitido para este item."));
    // The PRODUTO columns go to the limits in select order.
    return checkItemDiscount({moneyOf(st, 0), moneyOf(st, 1), moneyOf(st, 2), moneyOf(st, 3)}, unit, amount);
}

ItemDiscountAmounts ItemDiscount::apply(qint64 row, DiscountUnit unit, Money amount)
{
    const Row item = read(row);
    refuseOutOfRange(item.price, unit, amount);
    const ItemDiscountAmounts a = itemDiscountAmounts(item.price, item.quantity, item.subtotal, unit, amount);
    // The total is rounded once and used for both columns, so the charge written is exactly the
    // subtotal minus the discount written. E.g. 10.00 less 3.333 stores 3.33 and 6.67; the amounts
    // returned stay unrounded.
    const Money stored = a.totalDiscount.roundedTo2();
    const auto money = [](Money m) { return QVariant::fromValue(m.roundedTo2()); };
    m_db.local().execute(QStringLiteral("update VENDASTMP set VL_UNIT_DESC = ?, VL_TOT_DESC = ?, PCTDESC = ?, "
                                        "VLTOTALCOBRADO = ? where NRCAD = ?"),
                         {money(a.unitDiscount), money(stored), money(a.percent), money(item.subtotal - stored), row});
    return a;
}

SaleItemDiscountMode::SaleItemDiscountMode(SaleDatabases& databases, std::function<qint64()> currentRow,
                                           std::function<void(qint64)> applied)
    : m_discount(databases), m_currentRow(std::move(currentRow)), m_applied(std::move(applied))
{
}

DiscountSetup SaleItemDiscountMode::setup() const
{
    // The operation is fixed to Discount and cannot be changed, while the type is left to choose.
    return {
        .operation = DiscountOperation::Discount, .operationEnabled = false, .unit = std::nullopt, .unitEnabled = true};
}

DiscountNext SaleItemDiscountMode::apply(const DiscountRequest& request, platform::MessageService& messages)
{
    if (!request.unit) {
        messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o tipo de desconto!"));
        return DiscountNext::StayOnType;
    }
    const qint64 row = m_currentRow();
    // A refusal thrown by check or read leaves before any question or write.
    const ItemDiscountCheck check = m_discount.check(row, *request.unit, request.amount);
    // No is the default answer, and declining returns the dialog to the amount field without
    // writing.
    if (check.verdict != ItemDiscountVerdict::Apply &&
        !messages.ask(MessageIcon::Question, check.caption, check.text, platform::DefaultButton::No))
        return DiscountNext::StayOnAmount;
    m_discount.apply(row, *request.unit, request.amount);
    if (m_applied)
        m_applied(row);
    messages.show(MessageIcon::Information, QStringLiteral("Informação"), QStringLiteral("Desconto Aplicado!"));
    // Stay keeps the dialog open after a success.
    return DiscountNext::Stay;
}

} // namespace pos
