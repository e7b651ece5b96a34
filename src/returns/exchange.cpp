/*
 * Holds one exchange: the earlier sale, the items returned from it and the products taken in their
 * place, and turns them into the charge for the new sale. Items can be added only after a sale is
 * chosen, and the sale cannot be changed while returns exist. Each add checks its input and throws
 * an OperationError on the first problem. charge turns the returned total into a discount
 * percentage of the taken total, and spreadDiscount applies that percentage item by item, settling
 * the rounding on one item.
 */
#include "returns/exchange.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"

#include <algorithm>

namespace returns {

namespace {

using core::Money;
using core::Quantity;
using platform::MessageIcon;
using platform::OperationError;

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

} // namespace

void Exchange::chooseSale(const EarlierSale& sale)
{
    if (!canChooseSale())
        throw warning(QStringLiteral("A venda original não pode ser alterada enquanto houver itens devolvidos."));
    m_sale = sale;
}

void Exchange::requireSale() const
{
    if (!hasSale())
        throw warning(QStringLiteral("O número da venda não foi informado!"));
}

const SoldItem& Exchange::itemWithBarcode(const QString& barcode) const
{
    // When several items share the barcode, the first one wins.
    for (const SoldItem& i : m_sale.items)
        if (i.barcode == barcode)
            return i;
    throw error(QStringLiteral("Item não localizado!"));
}

void Exchange::checkReturnable(const SoldItem& item) const
{
    if (item.exchanged >= item.quantity)
        throw warning(QStringLiteral("Este item já foi devolvido!"));
    // Duplicates are judged by product, so a second line of the same product is refused even under
    // another barcode.
    for (const ReturnedItem& r : m_returned)
        if (r.item.product == item.product)
            throw warning(QStringLiteral("Este item já foi adicionado!"));
}

void Exchange::checkReturnedQuantity(const SoldItem& item, Quantity quantity)
{
    if (quantity <= Quantity())
        throw warning(QStringLiteral("Informe a quantidade a ser devolvida!"));
    // Example: with 3 sold and 2 returned before, returning 2 passes this check, but 2 + 2 = 4
    // exceeds 3 and fails the next one.
    if (quantity > item.quantity)
        throw error(
            QStringLiteral("A quantidade devolvida não pode ser maior \r\nque a quantidade original da venda!"));
    if (quantity + item.exchanged > item.quantity)
        throw error(
            QStringLiteral("A QUATIDADE TOTAL DEVOLVIDA NÃO PODE SER MAIOR \r\nQUE A QUANTIDADE ORIGINAL DA VENDA"
                           "\r\rEste produto ja teve ") +
            core::ptbr::quantity(item.exchanged) + QLatin1Char(' ') + item.unit +
            QStringLiteral(" devolvida(s) anteriormente.\r\rQuantidade original da venda deste produto: ") +
            core::ptbr::quantity(item.quantity) + QLatin1Char(' ') + item.unit + QLatin1Char('.'));
}

void Exchange::addReturned(const SoldItem& item, Quantity quantity)
{
    // The checks run in this order, so when no sale is chosen the item is never looked at.
    requireSale();
    checkReturnable(item);
    checkReturnedQuantity(item, quantity);
    m_returned.append({item, quantity});
}

void Exchange::removeReturned(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < m_returned.size())
        m_returned.removeAt(index);
}

int Exchange::addTaken(const pos::SaleProduct& product, Money price, Quantity quantity, Money discountPercent)
{
    requireSale();
    if (quantity <= Quantity())
        throw warning(QStringLiteral("Informe a quantidade a ser levada!"));
    pos::checkQuantityForUnit(product, quantity);
    if (discountPercent < Money() || discountPercent > Money::fromInt(100))
        throw warning(QStringLiteral("O desconto deve estar entre 0 e 100%!"));
    // Ids only grow, so an id freed by removeTaken is never handed out again. The discount is
    // stored rounded to two places.
    m_taken.append({++m_lastTakenId, product, price, quantity, discountPercent.roundedTo2()});
    return m_lastTakenId;
}

void Exchange::removeTaken(int id)
{
    // Removes every taken product with that id; an unknown id changes nothing.
    m_taken.removeIf([id](const TakenProduct& t) { return t.id == id; });
}

Money Exchange::returnedTotal() const
{
    Money sum;
    for (const ReturnedItem& r : m_returned)
        sum += r.charged();
    return sum;
}

Money Exchange::takenTotal() const
{
    Money sum;
    for (const TakenProduct& t : m_taken)
        sum += t.charged();
    return sum;
}

Quantity Exchange::takenQuantity() const
{
    Quantity sum;
    for (const TakenProduct& t : m_taken)
        sum += t.quantity;
    return sum;
}

void Exchange::checkFinish() const
{
    if (m_returned.isEmpty())
        throw error(QStringLiteral("Informe ao menos 1 item para devolução!"));
    if (m_taken.isEmpty())
        throw error(QStringLiteral("Informe ao menos 1 item a ser levado na troca!"));
    // Equal totals pass and give a charge of zero.
    if (takenTotal() < returnedTotal())
        throw warning(QStringLiteral("O total a ser levado deve ser igual ou superior ao total devolvido!"));
}

ExchangeCharge Exchange::charge() const
{
    const Money account = takenTotal();
    const Money discount = returnedTotal();
    // Example: taken 300.00 and returned 100.00 give 33.33% and 200.00 charged. A zero taken total
    // gives 0% instead of dividing by zero.
    const Money percent = account > Money() ? (discount * Money::fromInt(100) / account).roundedTo2() : Money();
    return {account, discount, percent, account - discount};
}

QList<NewSaleItem> spreadDiscount(const QList<TakenProduct>& taken, const ExchangeCharge& charge)
{
    QList<NewSaleItem> items;
    Money charged;
    for (const TakenProduct& t : taken) {
        // Each item keeps a pointer to its TakenProduct inside taken, so the result must not
        // outlive that list.
        NewSaleItem i{&t, charge.discountPercent, t.price * charge.discountPercent / Money::fromInt(100), {}, {}};
        i.totalDiscount = (i.unitDiscount * t.quantity).roundedTo2();
        i.charged = t.subtotal() - i.totalDiscount;
        charged += i.charged;
        items.append(i);
    }
    if (!items.isEmpty()) {
        // The cents the two-decimal percentage leaves over go to the item
        // charging most, which can always take them.
        NewSaleItem& largest = *std::max_element(items.begin(), items.end(),
                                                 [](const auto& a, const auto& b) { return a.charged < b.charged; });
        // Example: one item at 100.00 × 3 with a subtotal of 300.00 under 33.33% gets 99.99 off
        // and charges 200.01. The rest is 200.00 − 200.01 = −0.01, which leaves 200.00 charged and
        // a discount of 100.00.
        const Money rest = charge.charged - charged;
        largest.charged += rest;
        largest.totalDiscount -= rest;
    }
    return items;
}

} // namespace returns
