// The payment lines finishing appends to the receipt, by payment kind.
#include "pos/receipt_payment_lines.h"

#include "core/ptbr.h"

#include <QTest>

using pos::PaymentKind;

// Registering the enum as a metatype is what lets QTest::addColumn and QFETCH carry PaymentKind
// values through the data-driven rows.
Q_DECLARE_METATYPE(pos::PaymentKind)

namespace {

// Dereferences the parse result unchecked, so every amount in the rows must be valid pt-BR text,
// with dot thousands and comma decimals such as "1.237,20".
core::Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }

// A 42-dash line, the receipt's full width; it borders the heading and is also the expected
// closing line of several blocks.
const QString Rule(42, QLatin1Char('-'));

} // namespace

class TstReceiptPaymentLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paymentLines_data()
    {
        QTest::addColumn<PaymentKind>("kind");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QStringList>("lines");
        // Built as one string and split on newlines in the rows, giving three lines: rule, title,
        // rule.
        const QString heading =
            Rule + QLatin1Char('\n') + QStringLiteral("FORMA DE PAGAMENTO") + QLatin1Char('\n') + Rule;
        // Change is tendered minus cash: 50,00 − 37,20 = 12,80. Each label is dot-padded to 26
        // characters plus a colon, and the value is right-aligned so the line totals 42: 27 + 10
        // spaces + 5.
        QTest::newRow("cash with change")
            << PaymentKind::Cash << "37,20"
            << "50,00"
            << QStringList{QString(), QStringLiteral("Dinheiro..................:          50,00"),
                           QStringLiteral("Troco.....................:          12,80")};
        // Tendered equal to cash gives no change line.
        QTest::newRow("cash without change")
            << PaymentKind::Cash << "1.237,20"
            << "1.237,20" << QStringList{QString(), QStringLiteral("Dinheiro..................:       1.237,20")};
        // A credit-only payment with zero amounts yields just the heading.
        QTest::newRow("credit only: the heading") << PaymentKind::Credit << "0"
                                                  << "0" << heading.split(QLatin1Char('\n'));
        // With nothing tendered, the split shows only its cash share under the heading, then a
        // closing rule. When the tender exactly matches, a blank line and the tendered line
        // follow, but no change line.
        QTest::newRow("split, cash not tendered")
            << PaymentKind::CashCredit << "40,00"
            << "0"
            << (heading.split(QLatin1Char('\n'))
                << QStringLiteral("A Vista...................:          40,00") << Rule);
        QTest::newRow("split, cash tendered exactly")
            << PaymentKind::CashCard << "40,00"
            << "40,00"
            << (heading.split(QLatin1Char('\n'))
                << QStringLiteral("A Vista...................:          40,00") << QString()
                << QStringLiteral("Dinheiro..................:          40,00") << Rule);
    }

    void paymentLines()
    {
        QFETCH(PaymentKind, kind);
        QFETCH(QString, cash);
        QFETCH(QString, tendered);
        QFETCH(QStringList, lines);
        // Only the first share of the split is set from the row; the other two are left default.
        const pos::PaymentSplit split{money(cash.toUtf8()), {}, {}};
        QCOMPARE(pos::receipt::paymentLines(kind, split, money(tendered.toUtf8())), lines);
    }

    // Kinds 1 and 4 end in the customer's signature; a name of 42 or more
    // characters is not indented.
    void signatureBlock_data()
    {
        QTest::addColumn<PaymentKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("end");
        // The text is centred in 42 columns: the 24-character sentence gets (42 − 24) / 2 = 9
        // spaces. The 4-character name and its underscores get (42 − 4) / 2 = 19.
        QTest::newRow("credit") << PaymentKind::Credit << "JOSE"
                                << QStringList{QString(42, QLatin1Char('=')),
                                               QStringLiteral("         Reconheço a compra acima"), QString(),
                                               QStringLiteral("                   ____"),
                                               QStringLiteral("                   JOSE")};
        const QString longName(44, QLatin1Char('X'));
        QTest::newRow("cash and credit, long name")
            << PaymentKind::CashCredit << longName
            << QStringList{QString(42, QLatin1Char('=')), QStringLiteral("         Reconheço a compra acima"),
                           QString(), QString(44, QLatin1Char('_')), longName};
        // Credit with card closes on the plain rule instead of a signature.
        QTest::newRow("credit and card: a rule") << PaymentKind::CreditCard << "JOSE" << QStringList{Rule};
    }

    void signatureBlock()
    {
        QFETCH(PaymentKind, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, end);
        // 100,00 over 3 instalments cannot split evenly; the expected value line puts the leftover
        // cent on the first: 33,34 + 33,33 + 33,33.
        const pos::PaymentPlan plan =
            pos::PaymentPlan::generate({.amount = money("100,00"), .count = 3, .firstDue = QDate(2026, 8, 10)});
        const QStringList lines = pos::receipt::creditPlanLines(plan, kind, name);
        // Only the tail is compared, as long as the expected ending.
        QCOMPARE(lines.mid(lines.size() - end.size()), end);
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{QStringLiteral("Forma de Pagamento: À Prazo"), QStringLiteral("Parcelas: 3"),
                              QStringLiteral("Valor da Parcela: 1ª 33,34, demais 33,33"), Rule}));
        QCOMPARE(lines.at(4), QStringLiteral("1º Vencimento.................: 10/08/2026"));
    }

    // The value line stays within the receipt's 42 columns, however the
    // operator corrected the instalments.
    void instalmentValueLines_data()
    {
        QTest::addColumn<QString>("corrections"); // "number=value;..."
        QTest::addColumn<QStringList>("lines");
        // 100,03 over 4 is 25,00 each, and the 3 leftover cents go to the first: 25,03.
        QTest::newRow("as generated") << "" << QStringList{QStringLiteral("Valor da Parcela: 1ª 25,03, demais 25,00")};
        // Corrected values differ, so each instalment is listed; adding ", 3ª 20,00," to the
        // 37-character first line would exceed 42. The line therefore wraps, and the continuation
        // is indented 18 spaces, the width of "Valor da Parcela: ".
        QTest::newRow("each its own, wrapped") << "2=10,00;3=20,00;1=45,03"
                                               << QStringList{QStringLiteral("Valor da Parcela: 1ª 45,03, 2ª 10,00,"),
                                                              QStringLiteral("                  3ª 20,00, 4ª 25,00")};
    }

    void instalmentValueLines()
    {
        QFETCH(QString, corrections);
        QFETCH(QStringList, lines);
        pos::PaymentPlan plan =
            pos::PaymentPlan::generate({.amount = money("100,03"), .count = 4, .firstDue = QDate(2026, 8, 10)});
        for (const QString& c : corrections.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList kv = c.split(QLatin1Char('='));
            // Every correction reuses the first due date; only the instalment number and value
            // vary.
            plan.correct(kv[0].toInt(), QDate(2026, 8, 10), money(kv[1].toUtf8()));
        }
        const QStringList all = pos::receipt::creditPlanLines(plan, PaymentKind::CreditCard, QString());
        // The value lines start right after the count line.
        const qsizetype from = all.indexOf(QStringLiteral("Parcelas: 4")) + 1;
        QCOMPARE(all.mid(from, lines.size()), lines);
        // The value lines must be followed directly by the rule.
        QCOMPARE(all.at(from + lines.size()), Rule);
        for (const QString& line : all)
            QVERIFY2(line.size() <= 42, qPrintable(line));
    }
};

// Runs without an application object; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_APPLESS_MAIN(TstReceiptPaymentLines)
#include "tst_receipt_payment_lines.moc"
