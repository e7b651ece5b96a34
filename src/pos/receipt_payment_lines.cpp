/*
 * Builds the payment part of the receipt at confirmation: the cash and change lines, the payment
 * heading, and the instalment blocks of the credit and card parts with surcharge, count, values,
 * due dates and a signature block. Every money amount except the surcharge percent goes through
 * amount(), right-aligned in 15 columns.
 */
#include "pos/receipt_payment_lines.h"

#include "core/ptbr.h"
#include "core/text_lines.h"

namespace pos::receipt {

using core::Money;
using core::text::centre;
using core::text::rightAlign;
using core::text::rule;

namespace {

QString amount(Money m) { return rightAlign(core::ptbr::money(m), 15); }

QStringList cashLines(Money tendered, Money change)
{
    QStringList lines{QString(), QStringLiteral("Dinheiro..................:") + amount(tendered)};
    // Change is printed only when positive; an exact payment shows the tendered line alone.
    if (change > Money())
        lines << QStringLiteral("Troco.....................:") + amount(change);
    return lines;
}

QStringList surchargeLines(const PaymentPlan& plan)
{
    const PaymentPlan::Terms& t = plan.terms();
    // No surcharge block when the surcharge value is zero or less.
    if (t.surchargeValue <= Money())
        return {};
    return {QString(),
            QStringLiteral("Sub total...............:") + amount(t.amount),
            QStringLiteral("Acréscimo...............: ") +
                rightAlign(core::ptbr::money(t.surchargePercent, core::ptbr::Grouping::None), 14) + QLatin1Char('%'),
            QString(25, QLatin1Char(' ')) + rule(15),
            QStringLiteral("Total...................:") + amount(plan.total()),
            QString()};
}

// Instalments of different values (corrected by the operator) can make the
// value line longer than the receipt: it goes on below, under the values.
QStringList countLines(const PaymentPlan& plan)
{
    const QString caption = QStringLiteral("Valor da Parcela: ");
    QStringList lines{QStringLiteral("Parcelas: ") + QString::number(plan.count())};
    QString line = caption;
    for (const QString& value : plan.valuesText(core::ptbr::Grouping::None).split(QStringLiteral(", "))) {
        // The first value always joins the caption line, whatever its length, so a line is never
        // left with only the caption.
        const bool first = line.size() == caption.size();
        // A value that would pass the document width, counting its ", ", closes the line with a
        // comma and starts the next one indented under the first value.
        if (!first && line.size() + 2 + value.size() > core::text::DocumentWidth) {
            lines << line + QLatin1Char(',');
            line = QString(caption.size(), QLatin1Char(' ')) + value;
        } else {
            line += (first ? QString() : QStringLiteral(", ")) + value;
        }
    }
    return lines << line;
}

QStringList dueLines(const PaymentPlan& plan)
{
    QStringList lines;
    for (const Instalment& i : plan.instalments())
        lines << QString::number(i.number) + QStringLiteral("º ") + QStringLiteral("Vencimento.................: ") +
                     core::ptbr::date(i.due);
    return lines;
}

QStringList signature(PaymentKind kind, const QString& customerName)
{
    // Only the credit and cash-with-credit kinds get the double rule, the acknowledgement and a
    // signature line as long as the customer's name; the other kinds close with a plain rule.
    if (kind != PaymentKind::Credit && kind != PaymentKind::CashCredit)
        return {rule()};
    return {QString(core::text::DocumentWidth, QLatin1Char('=')), centre(QStringLiteral("Reconheço a compra acima")),
            QString(), centre(QString(customerName.size(), QLatin1Char('_'))), centre(customerName)};
}

} // namespace

QStringList paymentLines(PaymentKind kind, const PaymentSplit& split, Money tendered)
{
    // Cash alone: the change is the tendered amount minus the cash part, and there is no heading.
    if (kind == PaymentKind::Cash)
        return cashLines(tendered, tendered - split.cash);
    QStringList lines{rule(), QStringLiteral("FORMA DE PAGAMENTO"), rule()};
    // Kinds that take no cash stop after the heading.
    if (!takesCash(kind))
        return lines;
    lines << QStringLiteral("A Vista...................:") + amount(split.cash);
    // The tendered cash lines appear only when something was tendered.
    if (tendered > Money())
        lines << cashLines(tendered, tendered - split.cash);
    lines << rule();
    return lines;
}

QStringList creditPlanLines(const PaymentPlan& plan, PaymentKind kind, const QString& customerName)
{
    QStringList lines{QStringLiteral("Forma de Pagamento: À Prazo")};
    lines << surchargeLines(plan) << countLines(plan) << rule() << dueLines(plan) << signature(kind, customerName);
    return lines;
}

QStringList cardPlanLines(const CardPayment& card, PaymentKind kind, const QString& customerName)
{
    QStringList lines{card.debit() ? QStringLiteral("Forma de Pgto: Cartão Débito")
                                   : QStringLiteral("Forma de Pgto: Cartão")};
    lines << surchargeLines(card.plan);
    if (!card.authorisation.isEmpty())
        lines << QStringLiteral("Autoriz.: ") + card.authorisation;
    if (!card.cardNumber.isEmpty())
        lines << QStringLiteral("Nº Cartão: ") + card.cardNumber;
    lines << countLines(card.plan);
    // Debit cards skip the rule and due dates; the signature block follows either way.
    if (!card.debit())
        lines << rule() << dueLines(card.plan);
    lines << signature(kind, customerName);
    return lines;
}

QStringList pixLines(Money pix)
{
    return {QStringLiteral("Forma de Pgto: PIX"), QStringLiteral("PIX.......................:") + amount(pix), rule()};
}

} // namespace pos::receipt
