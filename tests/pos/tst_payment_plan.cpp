// Instalment plans, the payment split and the checks a payment passes before
// it is recorded.
#include "core/ptbr.h"
#include "platform/operation_error.h"
#include "pos/payment_plan.h"
#include "pos/sale_payment.h"

#include <QTest>

using core::Money;
using pos::PaymentKind;
using pos::PaymentPlan;
using pos::PaymentSplit;
using pos::SplitPart;

Q_DECLARE_METATYPE(pos::PaymentKind)
Q_DECLARE_METATYPE(pos::SplitPart)

namespace {

// Parses pt-BR money text, with a comma as decimal mark, and dereferences the optional unchecked,
// so every literal passed here must parse.
Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }

// "33,34 10/08/2026; 33,33 09/09/2026; …"
QString describe(const PaymentPlan& plan)
{
    QStringList parts;
    // One "value date" piece per instalment, in plan order, both in pt-BR form, joined by "; ".
    for (const pos::Instalment& i : plan.instalments())
        parts << QStringLiteral("%1 %2").arg(core::ptbr::money(i.value), core::ptbr::date(i.due));
    return parts.join(QStringLiteral("; "));
}

PaymentPlan plan(const char* amount, int count, const char* surcharge = "0")
{
    // Every plan built here starts on 10/08/2026 with a 30-day step, so three instalments fall on
    // 10/08, 09/09 and 09/10/2026; the surcharge comes as a value with no percent.
    return PaymentPlan::generate({.amount = money(amount),
                                  .surchargePercent = {},
                                  .surchargeValue = money(surcharge),
                                  .count = count,
                                  .firstDue = QDate(2026, 8, 10),
                                  .intervalDays = 30});
}

// Returns the OperationError's text, or "(aceito)" when fn returns; an exception of any other type
// is not caught and ends the test slot.
QString refusal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform::OperationError& e) {
        return e.text();
    }
    return QStringLiteral("(aceito)");
}

} // namespace

class TstPaymentPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Remainder cents go to the first instalment: 100,00 / 3 is 33,33 with 0,01 left, so the first
    // is 33,34; 200,00 / 3 is 66,66 with 0,02 left, so the first is 66,68. split is true in
    // exactly the rows with more than one instalment. valuesText gives a single value when all are
    // equal, "1ª" and "2ª" for two unequal values, and "1ª … demais …" when the rest share one
    // value.
    void instalments_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("surcharge");
        QTest::addColumn<QString>("instalments");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("valuesText"); // "Valor da Parcela"
        QTest::newRow("cents left over go to the first")
            << "100,00" << 3 << "0"
            << "33,34 10/08/2026; 33,33 09/09/2026; 33,33 09/10/2026" << true << "1ª 33,34, demais 33,33";
        QTest::newRow("one instalment") << "57,90" << 1 << "0"
                                        << "57,90 10/08/2026" << false << "57,90";
        // The 20,00 surcharge raises the total to 220,00, which halves evenly, so both instalments
        // and the values text read 110,00.
        QTest::newRow("surcharge added to the total") << "200,00" << 2 << "20,00"
                                                      << "110,00 10/08/2026; 110,00 09/09/2026" << true << "110,00";
        // Ten cents in three: 0,03 each, with 0,01 left over for the first.
        QTest::newRow("ten cents in three")
            << "0,10" << 3 << "0"
            << "0,04 10/08/2026; 0,03 09/09/2026; 0,03 09/10/2026" << true << "1ª 0,04, demais 0,03";
        QTest::newRow("shares in whole cents")
            << "200,00" << 3 << "0"
            << "66,68 10/08/2026; 66,66 09/09/2026; 66,66 09/10/2026" << true << "1ª 66,68, demais 66,66";
        // 100,01 / 2 leaves one cent for the first; with only two instalments each one is named
        // rather than "demais".
        QTest::newRow("an odd cent in two") << "100,01" << 2 << "0"
                                            << "50,01 10/08/2026; 50,00 09/09/2026" << true << "1ª 50,01, 2ª 50,00";
        // Both the instalments and the values text use the dot as thousands separator.
        QTest::newRow("thousands") << "3000,01" << 3 << "0"
                                   << "1.000,01 10/08/2026; 1.000,00 09/09/2026; 1.000,00 09/10/2026" << true
                                   << "1ª 1.000,01, demais 1.000,00";
    }
    void instalments()
    {
        QFETCH(QString, amount);
        QFETCH(int, count);
        QFETCH(QString, surcharge);
        QFETCH(QString, instalments);
        QFETCH(bool, split);
        QFETCH(QString, valuesText);
        // The QByteArray temporaries live until the end of the full expression, so the pointers
        // stay valid for the whole call to plan.
        const PaymentPlan p = plan(amount.toUtf8().constData(), count, surcharge.toUtf8().constData());
        QCOMPARE(describe(p), instalments);
        QCOMPARE(p.split(), split);
        // Whatever the rounding, the instalments must add up to the total charged, and such a plan
        // must report itself balanced.
        QCOMPARE(p.instalmentsSum(), p.total());
        QVERIFY(p.balanced());
        QCOMPARE(p.valuesText(), valuesText);
        // What the screen shows before generating is what generating gives.
        QCOMPARE(pos::instalmentValuesText(PaymentPlan::values(p.total(), count)), valuesText);
    }

    // Corrected by the operator, each instalment shows its own value.
    void correctedValuesText()
    {
        // 33,34 + 40,00 + 26,66 = 100,00, so after these corrections each value is shown with its
        // ordinal.
        PaymentPlan p = plan("100,00", 3);
        p.correct(2, QDate(2026, 9, 9), money("40,00"));
        p.correct(3, QDate(2026, 10, 9), money("26,66"));
        QCOMPARE(p.valuesText(), QStringLiteral("1ª 33,34, 2ª 40,00, 3ª 26,66"));
        // Now all three are 26,66 and the text collapses to one value, even though the plan sums
        // to 79,98.
        p.correct(1, QDate(2026, 8, 10), money("26,66"));
        p.correct(2, QDate(2026, 9, 9), money("26,66"));
        QCOMPARE(p.valuesText(), QStringLiteral("26,66"));
    }

    void surchargeAndNotes()
    {
        // 10 % of 200,00 is 20,00, and 20,00 of 200,00 is 10 % again; with a zero base the percent
        // comes out zero rather than dividing by zero.
        QCOMPARE(pos::surchargeValue(money("200,00"), money("10")), money("20,00"));
        QCOMPARE(pos::surchargePercent(money("200,00"), money("20,00")), money("10"));
        QCOMPARE(pos::surchargePercent(Money(), money("20,00")), Money());
        // Percent and value are both given. The notes print both with a zero discount, and a
        // charged total of 1.234,50 + 123,45 = 1.357,95.
        PaymentPlan p = PaymentPlan::generate({.amount = money("1234,50"),
                                               .surchargePercent = money("10"),
                                               .surchargeValue = money("123,45"),
                                               .count = 2,
                                               .firstDue = QDate(2026, 8, 10),
                                               .intervalDays = 30});
        QCOMPARE(p.notes(), QStringLiteral("Total da Venda: 1.234,50 Acréscimo: 10,00% / 123,45 Desconto: 0,00% / 0,00 "
                                           "Total Cobrado: 1.357,95"));
        // 1.357,95 / 2 = 678,975; the expected 678,97 is that share cut to whole cents.
        QCOMPARE(p.instalmentValue(), money("678,97"));
        // Corrections that no longer add up leave the plan unbalanced.
        p.correct(2, QDate(2026, 9, 15), money("600,00"));
        QVERIFY(!p.balanced());
        p.correct(1, QDate(2026, 8, 10), money("757,95"));
        QVERIFY(p.balanced());
        // correct() numbers instalments from 1 while instalments() is indexed from 0, so index 1
        // is the one corrected as number 2, and its new due date is kept.
        QCOMPARE(p.instalments().at(1).due, QDate(2026, 9, 15));
    }

    void cardFirstDue()
    {
        const pos::CardOperator visa{
            .code = 3, .name = QStringLiteral("VISA"), .type = pos::CardType::Credit, .fee = {}, .days = 30};
        // 30 days after 10/03/2026 is 09/04/2026, since March has 31 days.
        QCOMPARE(pos::cardFirstDue(visa, QDate(2026, 3, 10)), QDate(2026, 4, 9));
        QCOMPARE(pos::cardTypeFromText(QStringLiteral("Débito")), pos::CardType::Debit);
        QCOMPARE(pos::cardTypeFromText(QStringLiteral("Crédito")), pos::CardType::Credit);
        // Text matching neither type, here an empty string, maps to Other.
        QCOMPARE(pos::cardTypeFromText(QString()), pos::CardType::Other);
    }

    void planRefusals_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QDate>("firstDue");
        QTest::addColumn<QString>("message");
        // Each row must be refused by generate with the given message: no instalments, an amount
        // not above zero, fewer cents than instalments (0,02 cannot give each of three instalments
        // a cent), or an invalid first due date.
        QTest::newRow("no instalments") << 0 << "100,00" << QDate(2026, 8, 10)
                                        << "Número de parcelas não pode ser igual a 0.";
        QTest::newRow("zero amount") << 2 << "0,00" << QDate(2026, 8, 10)
                                     << "Não há valor a parcelar: o valor deve ser maior que zero.";
        QTest::newRow("negative amount") << 1 << "-5,00" << QDate(2026, 8, 10)
                                         << "Não há valor a parcelar: o valor deve ser maior que zero.";
        QTest::newRow("fewer cents than instalments")
            << 3 << "0,02" << QDate(2026, 8, 10) << "O valor de 0,02 não pode ser dividido em 3 parcelas.";
        QTest::newRow("no first due date")
            << 1 << "100,00" << QDate() << "Informe a data de vencimento da primeira parcela!";
    }
    void planRefusals()
    {
        QFETCH(int, count);
        QFETCH(QString, amount);
        QFETCH(QDate, firstDue);
        QFETCH(QString, message);
        // generate is called directly because plan() fixes the first due date and could not pass
        // the invalid QDate row.
        QCOMPARE(refusal([&] {
                     PaymentPlan::generate({.amount = *core::ptbr::parseMoney(amount),
                                            .surchargePercent = {},
                                            .surchargeValue = {},
                                            .count = count,
                                            .firstDue = firstDue,
                                            .intervalDays = 30});
                 }),
                 message);
    }

    // Once one part is typed, the rest of the total is shared among the other parts the kind
    // takes. Kind 3 at 100,00 with cash 40,00 leaves 60,00, so 30,00 each. At 100,01 the remaining
    // 60,01 gives credit 30,01 and card 30,00. Parts the kind lacks stay 0,00: in kind 4, credit
    // 50,00 leaves cash 30,00 and card 0,00.
    void splitCompletion_data()
    {
        QTest::addColumn<PaymentKind>("kind");
        QTest::addColumn<QString>("total");
        QTest::addColumn<SplitPart>("edited");
        QTest::addColumn<QString>("typed"); // the edited part
        QTest::addColumn<QString>("split"); // cash / credit / card
        QTest::newRow("kind 3 from cash") << PaymentKind::CashCreditCard << "100,00" << SplitPart::Cash << "40,00"
                                          << "40,00/30,00/30,00";
        QTest::newRow("kind 3, odd cent to the card")
            << PaymentKind::CashCreditCard << "100,01" << SplitPart::Cash << "40,00"
            << "40,00/30,01/30,00";
        QTest::newRow("kind 4 from credit") << PaymentKind::CashCredit << "80,00" << SplitPart::Credit << "50,00"
                                            << "30,00/50,00/0,00";
        // Card 79,99 of 80,00 leaves one cent for cash.
        QTest::newRow("kind 5 from card") << PaymentKind::CashCard << "80,00" << SplitPart::Card << "79,99"
                                          << "0,01/0,00/79,99";
        QTest::newRow("kind 6 from credit") << PaymentKind::CreditCard << "80,00" << SplitPart::Credit << "20,00"
                                            << "0,00/20,00/60,00";
    }
    void splitCompletion()
    {
        QFETCH(PaymentKind, kind);
        QFETCH(QString, total);
        QFETCH(SplitPart, edited);
        QFETCH(QString, typed);
        QFETCH(QString, split);
        PaymentSplit s = pos::initialSplit(kind, *core::ptbr::parseMoney(total));
        const Money value = *core::ptbr::parseMoney(typed);
        (edited == SplitPart::Cash ? s.cash : edited == SplitPart::Credit ? s.credit : s.card) = value;
        // completeSplit is told which part was edited, so that part keeps its typed value while
        // the others are derived.
        s = pos::completeSplit(kind, *core::ptbr::parseMoney(total), s, edited);
        QCOMPARE(QStringLiteral("%1/%2/%3")
                     .arg(core::ptbr::money(s.cash), core::ptbr::money(s.credit), core::ptbr::money(s.card)),
                 split);
    }

    void kinds()
    {
        // A single-part kind starts with the whole total in its part, while CashCard starts empty
        // until a part is typed. PaymentSplit's fourth field holds the PIX part.
        QCOMPARE(pos::initialSplit(PaymentKind::Credit, money("37,20")), (PaymentSplit{{}, money("37,20"), {}}));
        QCOMPARE(pos::initialSplit(PaymentKind::CashCard, money("37,20")), PaymentSplit{});
        QCOMPARE(pos::paymentKindText(PaymentKind::CashCreditCard), QStringLiteral("Dinheiro, À Prazo, Cartão"));
        QCOMPARE(pos::paymentKindEntry(PaymentKind::CreditCard), QStringLiteral("6 - À Prazo, Cartão"));
        // Every kind's text maps back to the same kind, and an index equal to PaymentKindCount,
        // one past the last, yields nothing.
        for (int i = 0; i < pos::PaymentKindCount; ++i)
            QCOMPARE(pos::paymentKindFromText(pos::paymentKindText(PaymentKind(i))), PaymentKind(i));
        QVERIFY(!pos::paymentKindFromIndex(pos::PaymentKindCount));
        QCOMPARE(pos::paymentKindEntry(PaymentKind::CashPix), QStringLiteral("8 - Dinheiro, PIX"));
        QCOMPARE(pos::initialSplit(PaymentKind::Pix, money("37,20")), (PaymentSplit{{}, {}, {}, money("37,20")}));
        // With CashPix the untyped part takes the rest either way: cash 20 leaves 17,20 for PIX,
        // and PIX 30 leaves 7,20 for cash.
        QCOMPARE(
            pos::completeSplit(PaymentKind::CashPix, money("37,20"), {money("20"), {}, {}, {}}, pos::SplitPart::Cash),
            (PaymentSplit{money("20"), {}, {}, money("17,20")}));
        QCOMPARE(
            pos::completeSplit(PaymentKind::CashPix, money("37,20"), {{}, {}, {}, money("30")}, pos::SplitPart::Pix),
            (PaymentSplit{money("7,20"), {}, {}, money("30")}));
    }

    void creditCheck_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<PaymentKind>("kind");
        QTest::addColumn<bool>("exceeds");
        // Total 100,00 split 40 / 30 / 30 where the kind has those parts.
        QTest::newRow("no limit is never checked") << "0,00"
                                                   << "-50,00" << PaymentKind::Credit << false;
        // A zero limit is never compared, even with negative remaining credit. Kind 1 compares the
        // whole 100,00, not the 30,00 credit part, so 99,99 remaining exceeds. Kind 3 compares
        // credit plus card, 60,00, so 60,00 remaining is within and 59,99 is over.
        QTest::newRow("kind 1 compares the total") << "500,00"
                                                   << "99,99" << PaymentKind::Credit << true;
        QTest::newRow("kind 1 within") << "500,00"
                                       << "100,00" << PaymentKind::Credit << false;
        QTest::newRow("kind 3 compares credit and card") << "500,00"
                                                         << "60,00" << PaymentKind::CashCreditCard << false;
        QTest::newRow("kind 3 over") << "500,00"
                                     << "59,99" << PaymentKind::CashCreditCard << true;
        QTest::newRow("cash is not checked") << "500,00"
                                             << "0,00" << PaymentKind::Cash << false;
    }
    void creditCheck()
    {
        QFETCH(QString, limit);
        QFETCH(QString, remaining);
        QFETCH(PaymentKind, kind);
        QFETCH(bool, exceeds);
        const pos::CustomerCredit customer{.code = 1,
                                           .name = QStringLiteral("MARIA"),
                                           .limit = *core::ptbr::parseMoney(limit),
                                           .used = {},
                                           .remaining = *core::ptbr::parseMoney(remaining),
                                           .purchases = {}};
        // The same 40/30/30 split is passed for every kind, including kinds that lack some of
        // those parts.
        const PaymentSplit split{money("40,00"), money("30,00"), money("30,00")};
        QCOMPARE(pos::exceedsCredit(customer, kind, money("100,00"), split), exceeds);
    }

    void paymentRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("split"); // cash / credit / card of a total of 100,00
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("plans"); // "credit,card" amounts of the plans given ("" for none)
        QTest::addColumn<QString>("message");
        // Refusals over an unbalanced split start with this line, then list the three parts
        // against the total.
        const QString mismatch = QStringLiteral("Os valores do pagamento não conferem com o total a pagar!\r\n");
        // The plans column holds "credit,card": the text before the comma is the amount of a
        // credit plan, the text after it that of a card plan, and an empty text means neither plan
        // is given.
        QTest::newRow("kind 1 without customer") << 1 << "0/100/0"
                                                 << "0" << false << "100,"
                                                 << "Você precisa informar um cliente!";
        // 120 − 20 makes 100, yet a negative part is refused with the same mismatch message.
        QTest::newRow("negative credit part")
            << 4 << "120/-20/0"
            << "120" << true << "" << mismatch + "À Vista 120,00 + A Prazo -20,00 + Cartão 0,00 devem somar 100,00.";
        QTest::newRow("parts short of the total")
            << 3 << "40/30/20"
            << "0" << true << "30,20" << mismatch + "À Vista 40,00 + A Prazo 30,00 + Cartão 20,00 devem somar 100,00.";
        // 40 + 30 + 30 makes 100, but kind 5 takes no credit part, so the 30,00 placed there still
        // makes a mismatch.
        QTest::newRow("a part the kind does not take")
            << 5 << "40/30/30"
            << "0" << true << "30,30" << mismatch + "À Vista 40,00 + A Prazo 30,00 + Cartão 30,00 devem somar 100,00.";
        QTest::newRow("cash not tendered") << 0 << "100/0/0"
                                           << "0" << false << ""
                                           << "Dinheiro não informado!";
        // The tendered 50 is below the 60 cash part.
        QTest::newRow("tendered below the cash part") << 4 << "60/40/0"
                                                      << "50" << true << "40,"
                                                      << "O dinheiro não pode ser inferior ao valor a vista!";
        // A 40,00 credit part with no credit plan given.
        QTest::newRow("credit part without instalments") << 4 << "60/40/0"
                                                         << "0" << true << ""
                                                         << "Finalize o cadastro da conta a receber";
        QTest::newRow("card part without operator") << 5 << "60/0/40"
                                                    << "0" << true << ""
                                                    << "Informe a bandeira!";
        // The credit plan covers 90,00 while the credit part is 100,00; both amounts appear in the
        // message.
        QTest::newRow("plan for another amount")
            << 1 << "0/100/0"
            << "0" << true << "90,"
            << "O valor parcelado (90,00) difere do valor a prazo (100,00)!\r\nGere as parcelas novamente.";
        // A cash sale needs no customer when 150 covers the 100 cash part. A card-only sale (kind
        // 2) needs none either, while kind 6, which has a credit part, does.
        QTest::newRow("cash sale without customer is fine") << 0 << "100/0/0"
                                                            << "150" << false << ""
                                                            << "(aceito)";
        QTest::newRow("card without customer is fine") << 2 << "0/0/100"
                                                       << "0" << false << ",100"
                                                       << "(aceito)";
        QTest::newRow("kind 6 without customer") << 6 << "0/50/50"
                                                 << "0" << false << "50,50"
                                                 << "Você precisa informar um cliente!";
        QTest::newRow("kind 3 complete") << 3 << "40/30/30"
                                         << "50" << true << "30,30"
                                         << "(aceito)";
    }
    void paymentRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, split);
        QFETCH(QString, tendered);
        QFETCH(bool, customer);
        QFETCH(QString, plans);
        QFETCH(QString, message);
        const QStringList parts = split.split(QLatin1Char('/'));
        pos::SalePayment p;
        p.kind = PaymentKind(kind);
        p.total = money("100");
        // Only cash, credit and card are set; the PIX part keeps its default.
        p.split = {*core::ptbr::parseMoney(parts[0]), *core::ptbr::parseMoney(parts[1]),
                   *core::ptbr::parseMoney(parts[2])};
        p.tendered = *core::ptbr::parseMoney(tendered);
        if (customer)
            p.customer = {1, QStringLiteral("MARIA SILVA")};
        // Every non-empty plans value here holds a comma, since amounts[1] is read without a size
        // check.
        if (!plans.isEmpty()) {
            const QStringList amounts = plans.split(QLatin1Char(','));
            if (!amounts[0].isEmpty())
                p.credit = plan(amounts[0].toUtf8().constData(), 2);
            if (!amounts[1].isEmpty())
                p.card = pos::CardPayment{.cardOperator = {.code = 3,
                                                           .name = QStringLiteral("VISA"),
                                                           .type = pos::CardType::Credit,
                                                           .fee = {},
                                                           .days = 30},
                                          .cardNumber = {},
                                          .authorisation = {},
                                          .plan = plan(amounts[1].toUtf8().constData(), 1),
                                          .account = std::nullopt};
        }
        QCOMPARE(refusal([&] { pos::checkPayment(p); }), message);
    }

    void unbalancedPlanAndDebitAccountRefused()
    {
        // CreditCard with 60 on credit in three instalments of 20,00 and 40 on a debit card with
        // zero days: refused until a bank account is set, then accepted.
        pos::SalePayment p{.kind = PaymentKind::CreditCard,
                           .total = money("100"),
                           .split = {{}, money("60"), money("40")},
                           .tendered = {},
                           .customer = {1, QStringLiteral("MARIA SILVA")},
                           .credit = plan("60", 3),
                           .card = std::nullopt};
        p.card = pos::CardPayment{.cardOperator = {.code = 4,
                                                   .name = QStringLiteral("ELO"),
                                                   .type = pos::CardType::Debit,
                                                   .fee = {},
                                                   .days = 0},
                                  .cardNumber = {},
                                  .authorisation = {},
                                  .plan = plan("40", 1),
                                  .account = std::nullopt};
        QCOMPARE(refusal([&] { pos::checkPayment(p); }), QStringLiteral("Informe a conta bancária!"));
        p.card->account = pos::BankAccount{1, QStringLiteral("BANCO"), QStringLiteral("1"), QStringLiteral("2")};
        QCOMPARE(refusal([&] { pos::checkPayment(p); }), QStringLiteral("(aceito)"));
        // credit is an optional holding the plan itself, so correcting through it changes the
        // payment: 20,00 + 20,00 + 19,00 = 59,00 against 60,00.
        p.credit->correct(3, QDate(2026, 10, 9), money("19,00"));
        QCOMPARE(
            refusal([&] { pos::checkPayment(p); }),
            QStringLiteral("A soma das parcelas (59,00) difere do total cobrado (60,00)!\r\nCorrija as parcelas."));
    }
};

QTEST_GUILESS_MAIN(TstPaymentPlan)
#include "tst_payment_plan.moc"
