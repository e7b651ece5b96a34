/*
 * Describes the payment kinds and checks a payment before it is recorded. Each kind's list entry,
 * stored text and accepted parts come from one row of Kinds, indexed by the kind's value.
 * initialSplit and completeSplit fill the cash, credit, card and PIX parts as the operator types.
 * creditNeeded and exceedsCredit weigh those parts against the customer's remaining credit.
 * checkPaymentTerms and then checkPayment refuse an inconsistent payment by throwing an
 * OperationError with the text to show.
 */
#include "pos/sale_payment.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"

#include <array>

namespace pos {

using core::Money;
using platform::MessageIcon;

namespace {

struct KindRow {
    const char* entry;
    const char* text;
    bool cash, credit, card, pix;
};

// Rows are read by the enum's value, so their order must follow PaymentKind 0 to 8 and their count
// must equal PaymentKindCount.
const std::array<KindRow, PaymentKindCount> Kinds{{
    {"0 - Dinheiro", "Dinheiro", true, false, false, false},
    {"1 - A Prazo", "À Prazo", false, true, false, false},
    {"2 - Cartão", "Cartão", false, false, true, false},
    {"3 - Dinheiro, A Prazo, Cartão", "Dinheiro, À Prazo, Cartão", true, true, true, false},
    {"4 - Dinheiro, A Prazo", "Dinheiro, À Prazo", true, true, false, false},
    {"5 - Dinheiro, Cartão", "Dinheiro, Cartão", true, false, true, false},
    {"6 - À Prazo, Cartão", "À Prazo, Cartão", false, true, true, false},
    {"7 - PIX", "PIX", false, false, false, true},
    {"8 - Dinheiro, PIX", "Dinheiro, PIX", true, false, false, true},
}};

const KindRow& row(PaymentKind kind) { return Kinds[std::size_t(kind)]; }

platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}
platform::OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// Single-part kinds carry the whole total in their one part.
bool singlePart(PaymentKind kind)
{
    // Counts the parts the kind takes: kinds 0, 1, 2 and 7 give 1.
    return int(takesCash(kind)) + int(takesCredit(kind)) + int(takesCard(kind)) + int(takesPix(kind)) == 1;
}

void checkPlan(const PaymentPlan& plan, Money part, const QString& partName)
{
    using core::ptbr::money;
    // The checks run in this order, so the operator sees the first mismatch: the plan amount
    // against its part, then the instalment count, the instalment sum, and each instalment's value
    // and due date.
    if (plan.amount() != part)
        throw warning(QStringLiteral("O valor parcelado (%1) difere do valor %2 (%3)!\r\nGere as parcelas novamente.")
                          .arg(money(plan.amount()), partName, money(part)));
    if (plan.count() < 1)
        throw error(QStringLiteral("Número de parcelas não pode ser igual a 0."));
    if (!plan.balanced())
        throw warning(QStringLiteral("A soma das parcelas (%1) difere do total cobrado (%2)!\r\nCorrija as parcelas.")
                          .arg(money(plan.instalmentsSum()), money(plan.total())));
    for (const Instalment& i : plan.instalments())
        if (i.value <= Money() || !i.due.isValid())
            throw warning(QStringLiteral("A %1ª parcela precisa de valor maior que zero e vencimento.").arg(i.number));
}

} // namespace

std::optional<PaymentKind> paymentKindFromIndex(int index)
{
    if (index < 0 || index >= PaymentKindCount)
        return std::nullopt;
    return PaymentKind(index);
}

QString paymentKindEntry(PaymentKind kind) { return QString::fromUtf8(row(kind).entry); }
QString paymentKindText(PaymentKind kind) { return QString::fromUtf8(row(kind).text); }

std::optional<PaymentKind> paymentKindFromText(const QString& tppgto)
{
    for (int i = 0; i < PaymentKindCount; ++i)
        if (tppgto.trimmed() == QString::fromUtf8(Kinds[std::size_t(i)].text))
            return PaymentKind(i);
    return std::nullopt;
}

bool takesCash(PaymentKind kind) { return row(kind).cash; }
bool takesCredit(PaymentKind kind) { return row(kind).credit; }
bool takesCard(PaymentKind kind) { return row(kind).card; }
bool takesPix(PaymentKind kind) { return row(kind).pix; }
// Instalments on the customer's credit need the customer; a card payment
// may go without one (its screen asks first).
bool needsCustomer(PaymentKind kind) { return takesCredit(kind); }

PaymentSplit initialSplit(PaymentKind kind, Money total)
{
    // Multi-part kinds start at zero in every part; the operator types one part and completeSplit
    // fills the rest.
    if (!singlePart(kind))
        return {};
    return {takesCash(kind) ? total : Money(), takesCredit(kind) ? total : Money(), takesCard(kind) ? total : Money(),
            takesPix(kind) ? total : Money()};
}

PaymentSplit completeSplit(PaymentKind kind, Money total, PaymentSplit s, SplitPart edited)
{
    using K = PaymentKind;
    switch (edited) {
    case SplitPart::Cash:
        if (kind == K::CashCreditCard) {
            // Halving then rounding can leave a cent over. The card part takes whatever remains,
            // so the three parts still sum to the total: total 10.00 and cash 0.01 leave 9.99,
            // split into the rounded half and the rest.
            s.credit = ((total - s.cash) / 2).roundedTo2();
            s.card = total - s.cash - s.credit;
        } else if (kind == K::CashCredit) {
            s.credit = total - s.cash;
        } else if (kind == K::CashCard) {
            s.card = total - s.cash;
        } else if (kind == K::CashPix) {
            s.pix = total - s.cash;
        }
        break;
    // Under kind 3 a credit or card edit completes nothing, and the other two parts stay as typed.
    case SplitPart::Credit:
        if (kind == K::CashCredit)
            s.cash = total - s.credit;
        else if (kind == K::CreditCard)
            s.card = total - s.credit;
        break;
    case SplitPart::Card:
        if (kind == K::CashCard)
            s.cash = total - s.card;
        else if (kind == K::CreditCard)
            s.credit = total - s.card;
        break;
    case SplitPart::Pix:
        if (kind == K::CashPix)
            s.cash = total - s.pix;
        break;
    }
    return s;
}

Money creditNeeded(PaymentKind kind, Money total, const PaymentSplit& split)
{
    switch (kind) {
    case PaymentKind::Cash:
    case PaymentKind::Pix:
    case PaymentKind::CashPix:
        return {};
    case PaymentKind::Credit:
    case PaymentKind::Card:
    case PaymentKind::CreditCard:
        return total;
    case PaymentKind::CashCreditCard:
    case PaymentKind::CashCredit:
    case PaymentKind::CashCard:
        break;
    }
    // For kinds 3, 4 and 5 the credit and card parts count and cash does not: with total 100 and
    // cash 40 in kind 5, 60 is compared.
    return split.credit + split.card;
}

bool exceedsCredit(const CustomerCredit& customer, PaymentKind kind, Money total, const PaymentSplit& split)
{
    // A customer whose limit is zero or below is never over it.
    return customer.checked() && creditNeeded(kind, total, split) > customer.remaining;
}

void checkPaymentTerms(const SalePayment& p)
{
    using core::ptbr::money;
    const PaymentSplit& s = p.split;
    // Each part must be either one the kind takes or zero; a card amount left under kind 4 fails
    // here.
    const bool partsTaken = (takesCash(p.kind) || s.cash.isZero()) && (takesCredit(p.kind) || s.credit.isZero()) &&
                            (takesCard(p.kind) || s.card.isZero()) && (takesPix(p.kind) || s.pix.isZero());
    if (s.cash.isNegative() || s.credit.isNegative() || s.card.isNegative() || s.pix.isNegative() || !partsTaken ||
        s.sum() != p.total || p.total.isNegative()) {
        // Kinds with a PIX part name only cash and PIX in the message, since those are the only
        // parts they take.
        if (takesPix(p.kind))
            throw warning(QStringLiteral("Os valores do pagamento não conferem com o total a pagar!\r\n"
                                         "À Vista %1 + PIX %2 devem somar %3.")
                              .arg(money(s.cash), money(s.pix), money(p.total)));
        throw warning(QStringLiteral("Os valores do pagamento não conferem com o total a pagar!\r\n"
                                     "À Vista %1 + A Prazo %2 + Cartão %3 devem somar %4.")
                          .arg(money(s.cash), money(s.credit), money(s.card), money(p.total)));
    }
    if (needsCustomer(p.kind) && (!p.customer.identified() || p.customer.name.trimmed().isEmpty()))
        throw warning(QStringLiteral("Você precisa informar um cliente!"));
    // Only kind 0 requires the tendered amount; other kinds with a cash part accept zero tendered
    // as not typed.
    if (p.kind == PaymentKind::Cash && p.tendered <= Money())
        throw warning(QStringLiteral("Dinheiro não informado!"));
    // An amount typed must cover the cash part. With a cash part of 50.00, 40.00 tendered fails,
    // while 60.00 passes and change() gives 10.00.
    if (p.tendered > Money() && p.tendered < s.cash)
        throw error(QStringLiteral("O dinheiro não pode ser inferior ao valor a vista!"));
}

void checkPayment(const SalePayment& p)
{
    checkPaymentTerms(p);
    const PaymentSplit& s = p.split;
    // A credit plan is checked whenever it is present, so one kept after the credit part went to
    // zero fails unless its amount is zero too.
    if (s.credit > Money() && !p.credit)
        throw warning(QStringLiteral("Finalize o cadastro da conta a receber"));
    if (p.credit)
        checkPlan(*p.credit, s.credit, QStringLiteral("a prazo"));

    if (s.card > Money() && !p.card)
        throw warning(QStringLiteral("Informe a bandeira!"));
    if (p.card) {
        if (p.card->cardOperator.code <= 0 || p.card->cardOperator.name.trimmed().isEmpty())
            throw warning(QStringLiteral("Informe a bandeira!"));
        // Only a debit card needs the bank account, since its part goes to a bank entry rather
        // than to receivables.
        if (p.card->debit() && (!p.card->account || p.card->account->bank.trimmed().isEmpty()))
            throw warning(QStringLiteral("Informe a conta bancária!"));
        checkPlan(p.card->plan, s.card, QStringLiteral("no cartão"));
    }

    if (s.pix > Money() && !p.pix)
        throw warning(QStringLiteral("Confirme o recebimento do PIX!"));
    if (p.pix && (p.pix->account.id <= 0 || p.pix->account.bank.trimmed().isEmpty()))
        throw warning(QStringLiteral("Informe a conta bancária que recebe o PIX no cadastro da empresa!"));
}

} // namespace pos
