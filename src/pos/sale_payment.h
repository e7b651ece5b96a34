#pragma once

#include "core/money.h"
#include "pos/payment_plan.h"

#include <QString>

#include <optional>

namespace pos {

// The ways of paying a sale, by their index in "FORMA DE PAGAMENTO".
enum class PaymentKind {
    Cash = 0,           // "0 - Dinheiro"
    Credit = 1,         // "1 - A Prazo"
    Card = 2,           // "2 - Cartão"
    CashCreditCard = 3, // "3 - Dinheiro, A Prazo, Cartão"
    CashCredit = 4,     // "4 - Dinheiro, A Prazo"
    CashCard = 5,       // "5 - Dinheiro, Cartão"
    CreditCard = 6,     // "6 - À Prazo, Cartão"
    Pix = 7,            // "7 - PIX"
    CashPix = 8,        // "8 - Dinheiro, PIX"
};
inline constexpr int PaymentKindCount = 9;

std::optional<PaymentKind> paymentKindFromIndex(int index);
// The list entry ("3 - Dinheiro, A Prazo, Cartão").
QString paymentKindEntry(PaymentKind kind);
// What VENDAS.TPPGTO holds ("Dinheiro, À Prazo, Cartão").
QString paymentKindText(PaymentKind kind);
std::optional<PaymentKind> paymentKindFromText(const QString& tppgto);

bool takesCash(PaymentKind kind);
bool takesCredit(PaymentKind kind);
bool takesCard(PaymentKind kind);
bool takesPix(PaymentKind kind);
// Kinds with a credit part need an identified customer.
bool needsCustomer(PaymentKind kind);

// "À Vista", "A Prazo", "Cartão" and "PIX" parts of the total to pay.
struct PaymentSplit {
    core::Money cash;
    core::Money credit;
    core::Money card;
    core::Money pix;
    core::Money sum() const { return cash + credit + card + pix; }
    bool operator==(const PaymentSplit&) const = default;
};

enum class SplitPart { Cash, Credit, Card, Pix };

// The split a kind starts with: a single-part kind takes the whole total,
// the others start at zero.
PaymentSplit initialSplit(PaymentKind kind, core::Money total);
// The other parts completed after the operator left `edited`: the rest of
// the total goes to the kind's other part (kind 3 from the cash part: half
// to credit, rounded to cents, the remaining cents to the card part).
PaymentSplit completeSplit(PaymentKind kind, core::Money total, PaymentSplit split, SplitPart edited);

struct SaleCustomer {
    int code = 0; // CODCLI, 0 for none
    QString name;
    bool identified() const { return code > 0; }
};

// The customer's credit as the sales database holds it now.
struct CustomerCredit {
    int code = 0;
    QString name;
    core::Money limit;     // LIMCRED
    core::Money used;      // CREDUS
    core::Money remaining; // CREDREST
    core::Money purchases; // VL_PG_EM_COMPRAS
    QString barcode;       // CODBARRAS
    // A limit of zero means the customer's credit is not checked.
    bool checked() const { return limit > core::Money(); }
};

// What the credit check compares with the remaining credit: the total to
// pay for kinds 1, 2 and 6, the credit and card parts for kinds 3 to 5, none
// for cash.
core::Money creditNeeded(PaymentKind kind, core::Money total, const PaymentSplit& split);
bool exceedsCredit(const CustomerCredit& customer, PaymentKind kind, core::Money total, const PaymentSplit& split);

// A bank account (CB) a debit card payment is booked into.
struct BankAccount {
    int id = 0;     // ID_CONTA
    QString bank;   // NM_BANCO
    QString number; // NR_CONTA
    QString agency; // AGENCIA
};

// The card part: its operator and, by the operator's type, either
// instalments (credit and other cards: receivables "VENDA CARTÃO") or a bank
// entry (debit: "VENDA CARTÃO DÉBITO", no receivables).
struct CardPayment {
    CardOperator cardOperator;
    QString cardNumber;    // "Nº do Cartão"
    QString authorisation; // "Autorização/Operação"
    PaymentPlan plan;      // amount = the card part; one instalment for debit
    std::optional<BankAccount> account;
    bool debit() const { return cardOperator.type == CardType::Debit; }
};

// The PIX part: the code shown to the payer and the account it is booked to.
// Present only once the operator saw the payment arrive ("Pagamento
// recebido").
struct PixPayment {
    BankAccount account;
    QString code; // the static code's text, as shown and printed
};

// The payment the operator confirmed.
struct SalePayment {
    PaymentKind kind = PaymentKind::Cash;
    core::Money total; // total to pay (after the sale discount)
    PaymentSplit split;
    core::Money tendered; // "Dinheiro"
    SaleCustomer customer;
    std::optional<PaymentPlan> credit; // kinds 1, 3, 4, 6 with a credit part
    std::optional<CardPayment> card;   // kinds 2, 3, 5, 6 with a card part
    std::optional<PixPayment> pix;     // kinds 7, 8 with a PIX part

    core::Money change() const { return tendered - split.cash; }
};

// Refuses (platform::OperationError with the operator's text) a payment that
// cannot be recorded: a part below zero or parts not adding up to the total
// to pay, a part the kind does not take, no customer where the kind needs
// one, cash without the tendered amount (kind 0) or with less than the cash
// part, a credit or card part without its plan, a plan for another amount or
// whose instalments do not add up, a debit card without its bank account,
// a PIX part whose receipt was not confirmed or without its bank account.
void checkPayment(const SalePayment& payment);
// The same checks up to the tendered cash: what the operator typed before the
// instalment screens and the PIX charge give the plans.
void checkPaymentTerms(const SalePayment& payment);

} // namespace pos
