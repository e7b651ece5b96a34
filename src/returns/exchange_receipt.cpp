/*
 * Composes the 42-column text lines of an exchange: the receipt of the new sale and the return
 * note. The receipt is assembled from pieces: the header, the item blocks of the taken products
 * and the totals. setCustomer later rewrites the header's empty customer line, and instalmentLines
 * adds the credit or card part. Taken products and returned items are both converted to
 * pos::SaleItem so one shared item-block formatter prints them. Money values are printed without
 * thousand grouping.
 */
#include "returns/exchange_receipt.h"

#include "core/ptbr.h"
#include "core/text_lines.h"
#include "pos/sale_item.h"

#include <algorithm>

namespace returns::exchange_receipt {

namespace {

using core::Money;
using core::text::centre;
using core::text::rule;

const QString WebAddress = QStringLiteral("www.balcora.com.br");

QString plain(Money m) { return core::ptbr::money(m, core::ptbr::Grouping::None); }
QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

// The indent that puts a value of `width` characters after a caption of
// `caption` characters so the line ends in column 40 (from 4 characters on).
int indentFor(int width, int caption) { return 40 - caption - std::clamp(width, 4, 9); }

QStringList companyLines(const std::optional<pos::ReceiptCompany>& company)
{
    // Without company data (a client terminal) no company lines are produced, and the text starts
    // at its title.
    if (!company)
        return {};
    const pos::ReceiptCompany& c = *company;
    return {c.fantasyName, c.address + QStringLiteral(", ") + c.number + QStringLiteral("-") + c.district,
            QStringLiteral("CNPJ: ") + c.cnpj + QStringLiteral("  I.E: ") + c.stateRegistration,
            QStringLiteral("Tel.: ") + c.phone};
}

QStringList columnHeads()
{
    return {rule(), QStringLiteral("ITEM  CÓDIGO           DESCRIÇÃO"),
            QStringLiteral("      QTD.UN.VL UNI(R$) DESC VL ITEM(R$)"), rule()};
}

QStringList footer(const QString& seller)
{
    return {rule(),
            QStringLiteral("VENDEDOR: ") + seller,
            rule(),
            QStringLiteral("  Balcora       "),
            centre(WebAddress),
            rule(),
            QStringLiteral("       Documento sem valor fiscal.        "),
            rule()};
}

// Uses the taken product's own typed discount percentage, not the one spreadDiscount computes, so
// the receipt shows the values of the exchange screen.
pos::SaleItem itemOf(const TakenProduct& t)
{
    pos::SaleItem i;
    i.productCode = t.product.code;
    i.barcode = t.product.barcode;
    i.name = t.product.name;
    i.unit = t.product.unit;
    i.quantity = t.quantity;
    i.unitPrice = t.price;
    i.subtotal = t.subtotal();
    i.discountPercent = t.discountPercent;
    i.unitDiscount = t.unitDiscount();
    i.totalDiscount = t.totalDiscount();
    i.total = t.charged();
    return i;
}

// The unit price and unit discount come from the sold row, while the totals are recomputed for the
// quantity given back. For example, 2 of 5 sold at 10,00 print a subtotal of 20,00.
pos::SaleItem itemOf(const ReturnedItem& r)
{
    pos::SaleItem i;
    i.productCode = r.item.product;
    i.barcode = r.item.barcode;
    i.name = r.item.name;
    i.unit = r.item.unit;
    i.quantity = r.quantity;
    i.unitPrice = r.item.price;
    i.subtotal = r.subtotal();
    i.discountPercent = r.item.discountPercent;
    i.unitDiscount = r.item.unitDiscount;
    i.totalDiscount = r.totalDiscount();
    i.total = r.charged();
    return i;
}

} // namespace

QStringList header(const std::optional<pos::ReceiptCompany>& company, qint32 saleNumber, const QString& started)
{
    return companyLines(company) +
           QStringList{spaces(6) + QStringLiteral("CUPOM NÃO FISCAL"),
                       QStringLiteral("VENDA Nº: ") + QString::number(saleNumber) + QLatin1Char(' ') + started,
                       QStringLiteral("CLIENTE: ")} +
           columnHeads();
}

QStringList takenBlock(int itemNumber, const TakenProduct& taken)
{
    return pos::receipt::itemBlock(itemNumber, itemOf(taken));
}

QStringList takenBlocks(const QList<TakenProduct>& taken)
{
    QStringList lines;
    for (int i = 0; i < taken.size(); ++i)
        lines << takenBlock(i + 1, taken.at(i));
    return lines;
}

QStringList totals(const Exchange& exchange, const QString& seller)
{
    const QString difference = plain(exchange.difference());
    // One indent, sized on the difference, serves all three lines. SUB-TOTAL and *DESCONTO have
    // 10-character captions; TOTAL gets 4 more spaces for its 6-character caption. The block is 4
    // lines, plus 8 footer lines, plus 2 more, which is 14 and matches TotalsLines; adding a line
    // means changing that constant.
    const int indent = indentFor(int(difference.size()), 10);
    return QStringList{rule(), spaces(indent) + QStringLiteral("SUB-TOTAL ") + plain(exchange.takenTotal()),
                       spaces(indent) + QStringLiteral("*DESCONTO ") + plain(exchange.returnedTotal()),
                       spaces(indent + 4) + QStringLiteral("TOTAL ") + difference} +
           footer(seller) +
           QStringList{QStringLiteral("* Desconto referente à Troca ") + QString::number(exchange.number()), rule()};
}

void setCustomer(QStringList& receipt, const QString& customer)
{
    // Only the first line starting with the caption is replaced, and a receipt without one is left
    // as it is. That line keeps the caption, so a later call replaces the customer again.
    for (QString& line : receipt)
        if (line.startsWith(QLatin1String("CLIENTE: "))) {
            line = QStringLiteral("CLIENTE: ") + customer;
            return;
        }
}

QStringList instalmentLines(const ExchangePayment& p)
{
    // Cash, or a payment whose plan is not generated yet, adds nothing to the receipt.
    if (p.kind == ExchangePaymentKind::Cash || !p.plan)
        return {};
    QStringList lines;
    if (p.kind == ExchangePaymentKind::Credit) {
        lines << QStringLiteral("Forma de Pagamento: À Prazo");
    } else {
        lines << QStringLiteral("Forma de Pagamento: Cartão");
        if (p.cardOperator)
            lines << QStringLiteral("Bandeira: ") + QString::number(p.cardOperator->code) + QStringLiteral(" - ") +
                         p.cardOperator->name;
    }
    lines << QStringLiteral("Parcelas: ") + QString::number(p.plan->count())
          << QStringLiteral("Valor da Parcela: ") + p.plan->valuesText(core::ptbr::Grouping::None) << rule();
    // One due-date line is written per instalment, in the plan's order.
    for (const pos::Instalment& i : p.plan->instalments())
        lines << QStringLiteral("Vencimento..................: ") + core::ptbr::date(i.due);
    lines << rule() << QString() << QStringLiteral("Reconheço a compra acima.") << QString()
          << QStringLiteral("______________________________") << p.customer.name;
    return lines;
}

QStringList returnNote(const std::optional<pos::ReceiptCompany>& company, const Exchange& exchange, const QString& now,
                       const QString& seller)
{
    QStringList lines = companyLines(company);
    // VENDA ORIGINAL shows the sale of the first returned item and stays empty when nothing is
    // returned.
    lines << spaces(2) + QStringLiteral("COMPROVANTE DE DEVOLUÇÃO")
          << QStringLiteral("TROCA Nº: ") + QString::number(exchange.number()) + QLatin1Char(' ') + now
          << QStringLiteral("CLIENTE: ")
          << QStringLiteral("VENDA ORIGINAL: ") +
                 (exchange.returned().isEmpty() ? QString() : QString::number(exchange.returned().first().item.sale));
    lines << columnHeads();
    for (int i = 0; i < exchange.returned().size(); ++i)
        lines << pos::receipt::itemBlock(i + 1, itemOf(exchange.returned().at(i)));
    const QString total = plain(exchange.returnedTotal());
    // The caption here is 6 characters, so the indent is computed for that length, e.g. 40 − 6 − 5
    // = 29 for a total of "50,00".
    lines << rule() << spaces(indentFor(int(total.size()), 6)) + QStringLiteral("TOTAL ") + total;
    return lines + footer(seller);
}

} // namespace returns::exchange_receipt
