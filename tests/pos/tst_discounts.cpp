// Discounts on an item of the sale, over a pre-sale, and discounts or
// surcharges on receivables and payables, against real databases.
#include "checkout_fixture.h"

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"
#include "pos/account_adjustment.h"
#include "pos/item_discount.h"
#include "pos/presale_discount.h"

#include <QTest>

#include <functional>

using core::Money;
using data::FaultInjection;
using data::Role;
using data::Step;
using pos::AccountKind;
using pos::DiscountOperation;
using pos::DiscountUnit;
using pos::ItemDiscountVerdict;
using Error = data::FaultInjection::Error;

Q_DECLARE_METATYPE(DiscountUnit)
Q_DECLARE_METATYPE(DiscountOperation)
Q_DECLARE_METATYPE(AccountKind)
Q_DECLARE_METATYPE(ItemDiscountVerdict)
Q_DECLARE_METATYPE(data::Step)

namespace {

// Dereferences the parse result without checking it, so every money text in this file must be
// valid pt-BR money.
Money m(const QString& text) { return *core::ptbr::parseMoney(text); }
// Two decimals with a comma and no grouping, for example "1234,50".
QString text(Money v) { return core::ptbr::money(v, core::ptbr::Grouping::None); }
// Prints the raw units with four decimals, showing precision that the two-decimal text hides, such
// as -0,0033.
QString text4(Money v) { return core::ptbr::formatDecimal(v.units(), 4, core::ptbr::Grouping::None); }

// The refusal an operation threw, empty when it went through.
QString refusal(const std::function<void()>& fn)
{
    // Only `OperationError` is caught. A database error or any other exception escapes and fails
    // the test.
    try {
        fn();
    } catch (const platform::OperationError& e) {
        return e.text();
    }
    return {};
}

// One item in a sale on the server machine, its product with the given
// price and limits.
struct ItemSale {
    ItemSale(const char* price, const char* quantity, const QString& limits)
    {
        // Product 1 with barcode 789, 100 in stock and the given price.
        c.addProduct({.code = 1,
                      .name = QStringLiteral("CAFE 500G"),
                      .barcode = QStringLiteral("789"),
                      .price = price,
                      .stock = "100"});
        // `limits` holds four single-space-separated values, each parsed as money and written to
        // the product's four limit columns in that order.
        const QStringList l = limits.split(QLatin1Char(' ')); // VLDESC PCTDESC VLPU PCTLPU
        c.server.execute(
            QStringLiteral("update PRODUTO set VLDESC = ?, PCTDESC = ?, VLPU = ?, PCTLPU = ? where CODPROD = 1"),
            {QVariant::fromValue(m(l[0])), QVariant::fromValue(m(l[1])), QVariant::fromValue(m(l[2])),
             QVariant::fromValue(m(l[3]))});
        // The limits are written before the sale starts, so the item that is added sees them.
        // `->row` assumes the item was added.
        c.sale->start();
        row = c.sale->addItem(QString::fromLatin1(quantity), QStringLiteral("789"), pos::LookupKey::Barcode)->row;
    }
    // VL_UNIT_DESC, VL_TOT_DESC, PCTDESC, VLTOTALCOBRADO as stored.
    QStringList stored()
    {
        // Reads the item back from the sale rather than from the database text. The order is unit
        // discount, total discount, percentage, then charged total.
        const pos::SaleItem i = *c.sale->item(row);
        return {text(i.unitDiscount), text(i.totalDiscount), text(i.discountPercent), text(i.total)};
    }

    Checkout c;
    qint64 row = 0;
};

// A shop's server database with pre-sale 7 or the accounts a test needs.
struct ServerShop {
    // Opens the server connection on a fresh scratch file. `file` is declared before `server`, so
    // it exists when the constructor runs.
    ServerShop() { server.open(file.params()); }

    void preSaleRow(qint32 number, const char* quantity, const char* price, const char* situation = "ABERTA")
    {
        // NRCAD comes from a generator, so rows get rising numbers in insertion order, which
        // `preSaleColumn` sorts by. Subtotal and charged total both start at price × quantity
        // rounded to two decimals, and every discount and surcharge column is 0.
        const core::Quantity q = qty(quantity);
        const Money p = m(QString::fromLatin1(price));
        server.execute(
            QStringLiteral("insert into PREVENDA (NRCAD, NRPREVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, SUBTOTAL, "
                           "VLUNITACRES, VLTOTACRES, PCTACRES, VLUNITDESC, VLTOTDESC, PCTDESC, VLTOTALCOBRADO, "
                           "DTCAD, HRCAD, USUARIO, SITUACAO) "
                           "values (gen_id(PREVENDA, 1), ?, 1, 'ITEM', 'UN', ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, "
                           "'2026-03-10', '10:00', 'adm', ?)"),
            {number, QVariant::fromValue(q), QVariant::fromValue(p), QVariant::fromValue((p * q).roundedTo2()),
             QVariant::fromValue((p * q).roundedTo2()), QString::fromLatin1(situation)});
    }
    // A column of the pre-sale's rows, in NRCAD order.
    QStringList preSaleColumn(const char* column, qint32 number = 7)
    {
        // Each column is read as money and printed with two decimals, percentage columns included.
        QStringList values;
        data::Statement st(
            server.readTransaction(),
            QStringLiteral("select %1 from PREVENDA where NRPREVENDA = ? order by NRCAD").arg(QLatin1String(column)));
        st.bind(0, number);
        st.execute();
        while (st.next())
            values << text(st.value(0).value<Money>());
        return values;
    }

    void account(AccountKind kind, qint64 code, const char* base, const char* surcharge = "0",
                 const char* discount = "0", const char* paid = "0", const char* situation = "ABERTA")
    {
        // Charged is base + surcharge − discount, and the balance is charged − paid. For example,
        // base 100,00 with discount 10,00 and 20,00 paid stores 90,00 charged and 70,00 owed. Both
        // percentage columns start at 0.
        const Money b = m(QString::fromLatin1(base));
        const Money charged = b + m(QString::fromLatin1(surcharge)) - m(QString::fromLatin1(discount));
        const QVariantList values{code,
                                  QVariant::fromValue(b),
                                  QVariant::fromValue(m(QString::fromLatin1(surcharge))),
                                  QVariant::fromValue(m(QString::fromLatin1(discount))),
                                  QVariant::fromValue(charged),
                                  QVariant::fromValue(m(QString::fromLatin1(paid))),
                                  QVariant::fromValue(charged - m(QString::fromLatin1(paid))),
                                  QString::fromLatin1(situation)};
        server.execute(
            kind == AccountKind::Receivable
                ? QStringLiteral(
                      "insert into CAR (CODCAR, VLCAR, VLACRES, VLDESC, VLCOBRADO, VLPG, SLDDEV, SITCAR, "
                      "PCTDESC, PCTACRES, DESCRCAR, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) "
                      "values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 'VENDA', '2026-04-10', '2026-03-10', '10:00', 'adm', 1)")
                : QStringLiteral(
                      "insert into CAP (CODCAP, VLCAP, VLACRES, VLDESC, VLCOBRADO, VLPG, SLDDEV, SITCAP, "
                      "PCTDESC, PCTACRES, DESCRCAP, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) "
                      "values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 'ALUGUEL', '2026-04-10', '2026-03-10', '10:00', 'adm', 1)"),
            values);
    }
    // PCTDESC VLDESC PCTACRES VLACRES VLCOBRADO SLDDEV of an account.
    QString accountRow(AccountKind kind, qint64 code)
    {
        // A missing account gives an empty string, and a null column prints as "null".
        data::Statement st(
            server.readTransaction(),
            kind == AccountKind::Receivable
                ? QStringLiteral(
                      "select PCTDESC, VLDESC, PCTACRES, VLACRES, VLCOBRADO, SLDDEV from CAR where CODCAR = ?")
                : QStringLiteral(
                      "select PCTDESC, VLDESC, PCTACRES, VLACRES, VLCOBRADO, SLDDEV from CAP where CODCAP = ?"));
        st.bind(0, code);
        st.execute();
        if (!st.next())
            return {};
        QStringList values;
        for (int i = 0; i < 6; ++i)
            values << (st.isNull(i) ? QStringLiteral("null") : text(st.value(i).value<Money>()));
        return values.join(QLatin1Char(' '));
    }

    ScratchDatabase file{ScratchDatabase::Schema::Server, QStringLiteral("server.fdb")};
    data::Connection server{Role::Server};
};

// A failure at every step of a money-moving operation in turn leaves the
// database as it was or as the operation completes it.
void sweepFaults(const std::function<void(ServerShop&)>& prepare, const std::function<void(ServerShop&)>& work,
                 const std::function<QString(ServerShop&)>& state)
{
    // A clean run first counts the Execute, Fetch and Commit steps the work takes and records the
    // state before and after it. Then, for every occurrence of every step, a lost connection is
    // injected just before and just after that step. After reconnecting, the state must equal one
    // of the two snapshots and never a mix.
    QString before;
    QString after;
    // Indexed by `int(s)` for the three steps, so those step values must be 0 to 2.
    int steps[3] = {};
    {
        ServerShop shop;
        prepare(shop);
        before = state(shop);
        FaultInjection::resetCounts();
        work(shop);
        for (Step s : {Step::Execute, Step::Fetch, Step::Commit})
            steps[int(s)] = FaultInjection::count(Role::Server, s);
        after = state(shop);
    }
    // The work must change something, or no partial state could be told apart from the others.
    QVERIFY(before != after);
    for (Step s : {Step::Execute, Step::Fetch, Step::Commit}) {
        // Every step kind must happen at least once, or its loop would test nothing.
        QVERIFY(steps[int(s)] > 0);
        for (int n = 1; n <= steps[int(s)]; ++n) {
            for (bool afterStep : {false, true}) {
                const QByteArray where = "step " + QByteArray::number(int(s)) + " #" + QByteArray::number(n) +
                                         (afterStep ? " (lost after it)" : "");
                ServerShop shop;
                prepare(shop);
                FaultInjection::fail({.role = Role::Server,
                                      .step = s,
                                      .occurrence = n,
                                      .error = Error::ConnectionLost,
                                      .afterStep = afterStep});
                try {
                    work(shop);
                } catch (const data::DbError&) {
                }
                // Proves the run reached the armed occurrence. Without this, a run that stopped
                // early would pass without testing that point.
                QVERIFY2(FaultInjection::fired(), where);
                FaultInjection::disarm();
                // Reading through a new connection shows what the server kept, not what the failed
                // connection held.
                shop.server.close();
                shop.server.open(shop.file.params());
                const QString now = state(shop);
                QVERIFY2(now == before || now == after, where + ": " + now.toUtf8());
            }
        }
    }
}

} // namespace

class TstDiscounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Disarms after each test, so a failed sweep cannot leave a fault armed for the next one.
    void cleanup() { FaultInjection::disarm(); }

    // The product's limits decide whether a discount applies at once or asks.
    void itemDiscountAsksBeyondTheLimits_data()
    {
        QTest::addColumn<QString>("limits"); // VLDESC PCTDESC VLPU PCTLPU
        QTest::addColumn<DiscountUnit>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<ItemDiscountVerdict>("verdict");
        QTest::addColumn<QString>("caption");
        // The price is 20,00, so a 5,00 profit per unit is 25%. Rows with permitted limits of 0
        // fall through to the profit limits. Reaching a permitted limit exactly applies the
        // discount, but reaching the profit exactly asks under "Atenção", and going past either
        // asks under "Operação não realizada".
        const auto value = DiscountUnit::Value;
        const auto percent = DiscountUnit::Percentage;
        QTest::newRow("permitted 2,00: 2,00")
            << "2,00 8,00 5,00 25,00" << value << "2,00" << ItemDiscountVerdict::Apply << "";
        QTest::newRow("permitted 2,00: 2,01") << "2,00 8,00 5,00 25,00" << value << "2,01"
                                              << ItemDiscountVerdict::AskAbovePermitted << "Operação não realizada";
        QTest::newRow("profit 5,00: 4,99") << "0 0 5,00 25,00" << value << "4,99" << ItemDiscountVerdict::Apply << "";
        QTest::newRow("profit 5,00: 5,00")
            << "0 0 5,00 25,00" << value << "5,00" << ItemDiscountVerdict::AskEqualsProfit << "Atenção";
        QTest::newRow("profit 5,00: 5,01")
            << "0 0 5,00 25,00" << value << "5,01" << ItemDiscountVerdict::AskAboveProfit << "Operação não realizada";
        QTest::newRow("permitted 8%: 8%")
            << "2,00 8,00 5,00 25,00" << percent << "8,00" << ItemDiscountVerdict::Apply << "";
        QTest::newRow("permitted 8%: 8,01%") << "2,00 8,00 5,00 25,00" << percent << "8,01"
                                             << ItemDiscountVerdict::AskAbovePermitted << "Operação não realizada";
        QTest::newRow("profit 25%: 24,99%")
            << "0 0 5,00 25,00" << percent << "24,99" << ItemDiscountVerdict::Apply << "";
        QTest::newRow("profit 25%: 25%") << "0 0 5,00 25,00" << percent << "25,00"
                                         << ItemDiscountVerdict::AskEqualsProfit << "Atenção";
        QTest::newRow("profit 25%: 25,01%") << "0 0 5,00 25,00" << percent << "25,01"
                                            << ItemDiscountVerdict::AskAboveProfit << "Operação não realizada";
    }
    void itemDiscountAsksBeyondTheLimits()
    {
        QFETCH(QString, limits);
        QFETCH(DiscountUnit, unit);
        QFETCH(QString, amount);
        QFETCH(ItemDiscountVerdict, verdict);
        QFETCH(QString, caption);
        ItemSale s("20,00", "1", limits);
        const pos::ItemDiscountCheck check = pos::ItemDiscount(s.c.databases).check(s.row, unit, m(amount));
        QCOMPARE(check.verdict, verdict);
        QCOMPARE(check.caption, caption);
        // Every question ends with the same tail: the maximum percentage, the maximum value, and a
        // warning that confirming leaves no profit. Above-permitted questions show the permitted
        // 8,00% and 2,00; profit questions show 25,00% and 5,00.
        const QString tail =
            QStringLiteral("\r\r======DESCONTOS PERMITIDOS PARA ESTE ITEM======\r\r"
                           "Desconto Máximo Permitido em %..............: %1%\r\r"
                           "Desconto Máximo Permitido em R$:.............: %2\r\r"
                           "Caso confirme a operação, não haverá lucro nesta venda. Confirma a Operação?");
        switch (verdict) {
        case ItemDiscountVerdict::Apply:
            QVERIFY(check.text.isEmpty());
            break;
        case ItemDiscountVerdict::AskAbovePermitted:
            QCOMPARE(check.text,
                     QStringLiteral("Motivo: Valor do Desconto Maior que o Permitido!") + tail.arg("8,00", "2,00"));
            break;
        case ItemDiscountVerdict::AskEqualsProfit:
            QCOMPARE(check.text,
                     QStringLiteral("O Valor Informado do Desconto é igual ao Valor do Lucro por Unidade deste Item!") +
                         tail.arg("25,00", "5,00"));
            break;
        case ItemDiscountVerdict::AskAboveProfit:
            QCOMPARE(check.text, QStringLiteral("Motivo: Valor do Desconto maior que o lucro por unidade!") +
                                     tail.arg("25,00", "5,00"));
            break;
        }
        // Checking only decides; the item keeps no discount and its full 20,00.
        QCOMPARE(s.stored(), (QStringList{"0,00", "0,00", "0,00", "20,00"})); // checking writes nothing
    }

    // Each step takes the four-decimal value of the one before; the row keeps
    // two decimals, its charged total the subtotal less the stored discount.
    void itemDiscountAmounts_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<DiscountUnit>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("computed"); // unit, total, percentage, charged (four decimals)
        QTest::addColumn<QStringList>("stored");
        // 10% on 3 × 9,99 gives 0,999 per unit, stored as 1,00, and 2,997 in total, stored as
        // 3,00. The charged amount is 29,97 − 2,997 = 26,973, stored as 26,97.
        QTest::newRow("10% on 3 x 9,99") << "9,99"
                                         << "3" << DiscountUnit::Percentage << "10,00"
                                         << QStringList{"0,9990", "2,9970", "10,0000", "26,9730"}
                                         << QStringList{"1,00", "3,00", "10,00", "26,97"};
        // A value of 1,50 per unit on 5,00 is 30%, and on two units the charged total is 10,00 −
        // 3,00 = 7,00.
        QTest::newRow("1,50 on 2 x 5,00")
            << "5,00"
            << "2" << DiscountUnit::Value << "1,50" << QStringList{"1,5000", "3,0000", "30,0000", "7,0000"}
            << QStringList{"1,50", "3,00", "30,00", "7,00"};
        QTest::newRow("the whole price") << "5,00"
                                         << "2" << DiscountUnit::Value << "5,00"
                                         << QStringList{"5,0000", "10,0000", "100,0000", "0,0000"}
                                         << QStringList{"5,00", "10,00", "100,00", "0,00"};
        // On a zero price the percentage stays 0 rather than being divided out of nothing.
        QTest::newRow("nothing on a free item")
            << "0,00"
            << "2" << DiscountUnit::Value << "0,00" << QStringList{"0,0000", "0,0000", "0,0000", "0,0000"}
            << QStringList{"0,00", "0,00", "0,00", "0,00"};
        QTest::newRow("back to no discount")
            << "5,00"
            << "2" << DiscountUnit::Percentage << "0,00" << QStringList{"0,0000", "0,0000", "0,0000", "10,0000"}
            << QStringList{"0,00", "0,00", "0,00", "10,00"};
    }
    void itemDiscountAmounts()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(DiscountUnit, unit);
        QFETCH(QString, amount);
        QFETCH(QStringList, computed);
        QFETCH(QStringList, stored);
        ItemSale s(price.toLatin1().constData(), quantity.toLatin1().constData(), QStringLiteral("0 0 0 0"));
        const pos::ItemDiscountAmounts a = pos::ItemDiscount(s.c.databases).apply(s.row, unit, m(amount));
        QCOMPARE((QStringList{text4(a.unitDiscount), text4(a.totalDiscount), text4(a.percent), text4(a.charged)}),
                 computed);
        QCOMPARE(s.stored(), stored);
        // The sale's total follows the item's stored charged amount.
        QCOMPARE(s.c.sale->total(), m(stored[3]));
    }

    // Below zero or above the price is refused by the check and by applying
    // alike, so no answer to a question lets it through.
    void itemDiscountOutOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<DiscountUnit>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // A negative amount is refused with the same text whatever the unit. A value above the
        // unit price or a percentage above 100 is refused with both amounts named. On a free item,
        // any positive value is above its 0,00 price.
        QTest::newRow("negative value") << "5,00" << DiscountUnit::Value << "-0,01"
                                        << "Informe um valor de desconto válido!\r\rO desconto não pode ser negativo.";
        QTest::newRow("negative percentage")
            << "5,00" << DiscountUnit::Percentage << "-1,00"
            << "Informe um valor de desconto válido!\r\rO desconto não pode ser negativo.";
        QTest::newRow("value above the price")
            << "5,00" << DiscountUnit::Value << "5,01"
            << "O desconto informado (R$ 5,01) é maior que o preço unitário do item (R$ 5,00)!";
        QTest::newRow("above 100%") << "5,00" << DiscountUnit::Percentage << "100,01"
                                    << "O desconto informado (100,01%) é maior que o preço do item (100%)!";
        QTest::newRow("value on a free item")
            << "0,00" << DiscountUnit::Value << "0,01"
            << "O desconto informado (R$ 0,01) é maior que o preço unitário do item (R$ 0,00)!";
    }
    void itemDiscountOutOfRangeIsRefused()
    {
        QFETCH(QString, price);
        QFETCH(DiscountUnit, unit);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        ItemSale s(price.toLatin1().constData(), "2", QStringLiteral("0 0 0 0"));
        pos::ItemDiscount discount(s.c.databases);
        QCOMPARE(refusal([&] { discount.check(s.row, unit, m(amount)); }), message);
        QCOMPARE(refusal([&] { discount.apply(s.row, unit, m(amount)); }), message);
        // A refused request writes no discount to the item.
        QCOMPARE(s.stored()[1], QStringLiteral("0,00"));
        // Row 0 stands for no item selected and is refused before the amount is looked at.
        QCOMPARE(refusal([&] { discount.apply(0, unit, Money()); }),
                 QStringLiteral("Nenhum item selecionado para desconto!"));
    }

    // The rows of the pre-sale always add up to its total to pay, the
    // rounding's cents on one row; a value is a value, not a percentage.
    void preSaleDiscountAddsUpExactly_data()
    {
        QTest::addColumn<QStringList>("rows"); // quantity*price
        QTest::addColumn<DiscountUnit>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("discounts"); // VLTOTDESC per row
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("residue");
        // 10% of 9,99 is 0,999, taken as a 1,00 target, while the three rows round to 0,33 each,
        // 0,99 in all. The residue of rows less target is −0,01, and the first row takes the
        // missing cent as 0,34.
        QTest::newRow("10% with one cent over") << QStringList{"1*3,33", "1*3,33", "1*3,33"} << DiscountUnit::Percentage
                                                << "10,00" << QStringList{"0,34", "0,33", "0,33"} << "8,99"
                                                << "-0,0100";
        // Rows of 33,33, 33,33 and 33,34 each give a discount of 3,33, which is 9,99 against the
        // 10,00 target. The first row takes the missing cent.
        QTest::newRow("10% of 100,00") << QStringList{"3*11,11", "1*33,33", "1*33,34"} << DiscountUnit::Percentage
                                       << "10,00" << QStringList{"3,34", "3,33", "3,33"} << "90,00"
                                       << "-0,0100";
        QTest::newRow("value 1,00 over three rows") << QStringList{"1*3,33", "1*3,33", "1*3,33"} << DiscountUnit::Value
                                                    << "1,00" << QStringList{"0,34", "0,33", "0,33"} << "8,99"
                                                    << "-0,0100";
        // The value is shared in proportion to each row's subtotal: 4,00 over 10,00 and 30,00
        // gives 1,00 and 3,00 with no residue.
        QTest::newRow("value in proportion") << QStringList{"1*10,00", "2*15,00"} << DiscountUnit::Value << "4,00"
                                             << QStringList{"1,00", "3,00"} << "36,00"
                                             << "0,0000";
        // 0,03 over 0, 5,00 and 5,00 gives 0,015 on each priced row, which rounds to 0,02 twice.
        // That is 0,04 against the 0,03 target, a residue of +0,01, and the extra cent comes off
        // the second row, the first one with a price.
        QTest::newRow("residue past a free row") << QStringList{"1*0,00", "1*5,00", "1*5,00"} << DiscountUnit::Value
                                                 << "0,03" << QStringList{"0,00", "0,01", "0,02"} << "9,97"
                                                 << "0,0100";
    }
    void preSaleDiscountAddsUpExactly()
    {
        QFETCH(QStringList, rows);
        QFETCH(DiscountUnit, unit);
        QFETCH(QString, amount);
        QFETCH(QStringList, discounts);
        QFETCH(QString, total);
        QFETCH(QString, residue);
        ServerShop shop;
        for (const QString& r : rows)
            shop.preSaleRow(7, r.section(QLatin1Char('*'), 0, 0).toLatin1().constData(),
                            r.section(QLatin1Char('*'), 1).toLatin1().constData());
        // A second pre-sale shows that only rows with the given number change.
        shop.preSaleRow(8, "1", "50,00"); // another pre-sale, untouched
        const pos::PreSaleDiscountResult result = pos::PreSaleDiscount(shop.server).apply(7, unit, m(amount));
        QCOMPARE(shop.preSaleColumn("VLTOTDESC"), discounts);
        QCOMPARE(text(result.totalToPay), total);
        QCOMPARE(text4(result.residue), residue);
        Money sum;
        // Summing the stored charged totals proves the residue was placed on a row, not only
        // reported.
        for (const QString& v : shop.preSaleColumn("VLTOTALCOBRADO"))
            sum += m(v);
        QCOMPARE(text(sum), total);
        QCOMPARE(text(result.subtotal - result.discount), total);
        QCOMPARE(shop.preSaleColumn("VLTOTALCOBRADO", 8), QStringList{"50,00"});
    }

    void preSaleDiscountLogsItsStatements()
    {
        ServerShop shop;
        for (int i = 0; i < 3; ++i)
            shop.preSaleRow(7, "1", "3,33");
        const pos::PreSaleDiscountResult result =
            pos::PreSaleDiscount(shop.server).apply(7, DiscountUnit::Percentage, m(QStringLiteral("10")));
        const QString where = QStringLiteral(" where NRPREVENDA = '7';");
        // Each update is logged with a sequence marker and followed by a commit. The residue, and
        // its share over the three rows (−0,01 / 3 ≈ −0,0033), is logged before the charged totals
        // are computed again.
        QCOMPARE(
            result.log,
            (QStringList{"/*001*/", "update PREVENDA set PCTDESC = '10'" + where, "Commit work;", "/*002*/",
                         "update PREVENDA set VLUNITDESC = (VLPROD*PCTDESC)/100" + where, "Commit work;", "/*003*/",
                         "update PREVENDA set VLTOTDESC = QTD*VLUNITDESC" + where, "Commit work;", "/*004*/",
                         "update PREVENDA set VLTOTALCOBRADO = (QTD*VLPROD)+(VLTOTACRES-VLTOTDESC)" + where,
                         "Commit work;", "RESIDUO: -0,01", "DIVISAO RESIDUO: -0,0033", "/*005*/",
                         "update PREVENDA set VLTOTALCOBRADO = (QTD*VLPROD)+(VLTOTACRES-VLTOTDESC)" + where,
                         "Commit work;"}));
        QCOMPARE(shop.preSaleColumn("PCTDESC"), (QStringList{"10,00", "10,00", "10,00"}));
        QCOMPARE(text(result.percent), QStringLiteral("10,00"));
        QCOMPARE(text(result.discount), QStringLiteral("1,00"));
    }

    void preSaleDiscountRefusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<qint32>("number");
        QTest::addColumn<DiscountUnit>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // The two rows total 2 × 5,00 + 10,00 = 20,00, which bounds the value refusal. A closed
        // pre-sale, a number with no rows, a negative amount and anything over 100% or over 20,00
        // are all refused.
        QTest::newRow("closed") << "FECHADA" << 7 << DiscountUnit::Percentage << "10,00"
                                << "Não é permitida a alteração de pré-vendas fechadas!";
        QTest::newRow("no rows") << "ABERTA" << 9 << DiscountUnit::Percentage << "10,00"
                                 << "Nenhum registro selecionado!";
        QTest::newRow("negative") << "ABERTA" << 7 << DiscountUnit::Value << "-1,00"
                                  << "Informe um valor de desconto válido!\r\rO desconto não pode ser negativo.";
        QTest::newRow("above 100%") << "ABERTA" << 7 << DiscountUnit::Percentage << "100,01"
                                    << "O desconto informado (100,01%) é maior que o total da pré-venda (100%)!";
        QTest::newRow("above the total")
            << "ABERTA" << 7 << DiscountUnit::Value << "20,01"
            << "O desconto informado (R$ 20,01) é maior que o total da pré-venda (R$ 20,00)!";
    }
    void preSaleDiscountRefusals()
    {
        QFETCH(QString, situation);
        QFETCH(qint32, number);
        QFETCH(DiscountUnit, unit);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        ServerShop shop;
        shop.preSaleRow(7, "2", "5,00", situation.toLatin1().constData());
        shop.preSaleRow(7, "1", "10,00", situation.toLatin1().constData());
        QCOMPARE(refusal([&] { pos::PreSaleDiscount(shop.server).apply(number, unit, m(amount)); }), message);
        // Every refusal leaves both charged totals at 10,00.
        QCOMPARE(shop.preSaleColumn("VLTOTALCOBRADO"), (QStringList{"10,00", "10,00"}));
    }

    void preSaleDiscountIsAllOrNothing_data()
    {
        QTest::addColumn<DiscountUnit>("unit");
        QTest::newRow("percentage") << DiscountUnit::Percentage;
        QTest::newRow("value") << DiscountUnit::Value;
    }
    void preSaleDiscountIsAllOrNothing()
    {
        QFETCH(DiscountUnit, unit);
        // Takes 1,00 off three rows of 3,33 under fault injection. The state joins all four
        // discount columns, so a run that stops between the numbered updates would show up as a
        // mixed state.
        sweepFaults(
            [](ServerShop& s) {
                for (int i = 0; i < 3; ++i)
                    s.preSaleRow(7, "1", "3,33");
            },
            [unit](ServerShop& s) { pos::PreSaleDiscount(s.server).apply(7, unit, m(QStringLiteral("1,00"))); },
            [](ServerShop& s) {
                return (s.preSaleColumn("PCTDESC") + s.preSaleColumn("VLUNITDESC") + s.preSaleColumn("VLTOTDESC") +
                        s.preSaleColumn("VLTOTALCOBRADO"))
                    .join(QLatin1Char(' '));
            });
    }

    // One account: its columns after the operation (PCTDESC VLDESC PCTACRES
    // VLACRES VLCOBRADO SLDDEV), or the refusal.
    void accountAdjustment_data()
    {
        QTest::addColumn<AccountKind>("kind");
        // `account` lists base, surcharge, discount and paid. A unit of −1 sends no unit. A result
        // that starts with a digit is the six columns after success; any other result is the
        // expected refusal.
        QTest::addColumn<QString>("account"); // base surcharge discount paid
        QTest::addColumn<DiscountOperation>("operation");
        QTest::addColumn<int>("unit"); // -1: none chosen
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("result");
        const auto car = AccountKind::Receivable;
        const auto cap = AccountKind::Payable;
        const auto off = DiscountOperation::Discount;
        const auto on = DiscountOperation::Surcharge;
        const int value = int(DiscountUnit::Value);
        const int pct = int(DiscountUnit::Percentage);
        QTest::newRow("receivable 100,00 less 150,00") << car << "100,00 0 0 0" << off << value << "150,00"
                                                       << "Valor Cobrado Negativo!";
        QTest::newRow("receivable 10%") << car << "100,00 0 0 0" << off << pct << "10,00"
                                        << "10,00 10,00 0,00 0,00 90,00 90,00";
        // Base 100,00 with a discount of 10,00 and 20,00 paid takes a surcharge of 5,00. The
        // surcharge is 5% of the base, the discount value stays while its percentage reads 0, 100
        // + 5 − 10 = 95,00 is charged and 95 − 20 = 75,00 is owed.
        QTest::newRow("receivable surcharge kept with discount")
            << car << "100,00 0 10,00 20,00" << on << value << "5,00"
            << "0,00 10,00 5,00 5,00 95,00 75,00";
        // A value is also stored as its percentage of the base: 10,00 off 30,00 is 33,33%.
        QTest::newRow("receivable percentage of a value") << car << "30,00 0 0 0" << off << value << "10,00"
                                                          << "33,33 10,00 0,00 0,00 20,00 20,00";
        // 10% of 33,35 is 3,335, stored as 3,34, which leaves 30,01.
        QTest::newRow("payable 10% rounded") << cap << "33,35 0 0 0" << off << pct << "10,00"
                                             << "10,00 3,34 0,00 0,00 30,01 30,01";
        QTest::newRow("payable surcharge %") << cap << "200,00 0 0 50,00" << on << pct << "2,50"
                                             << "0,00 0,00 2,50 5,00 205,00 155,00";
        QTest::newRow("payable value to percentage") << cap << "3,00 0 0 0" << off << value << "1,00"
                                                     << "33,33 1,00 0,00 0,00 2,00 2,00";
        QTest::newRow("zero base, zero value") << cap << "0,00 0 0 0" << off << value << "0,00"
                                               << "0,00 0,00 0,00 0,00 0,00 0,00";
        QTest::newRow("zero base, a value") << car << "0,00 0 0 0" << off << value << "0,01"
                                            << "Valor Cobrado Negativo!";
        // 100,00 less 30,00 would charge 70,00, below the 80,00 already paid, so the change is
        // refused.
        QTest::newRow("charge below what was paid")
            << car << "100,00 0 0 80,00" << off << value << "30,00"
            << "O valor cobrado (R$ 70,00) ficaria menor que o valor já pago (R$ 80,00)!"
               "\r\rO saldo devedor não pode ficar negativo.";
        QTest::newRow("receivable negative value discount") << car << "100,00 0 0 0" << off << value << "-1,00"
                                                            << "Informe o valor do desconto válido!";
        QTest::newRow("receivable negative surcharge") << car << "100,00 0 0 0" << on << value << "-1,00"
                                                       << "Informe o valor do desconto Válido!";
        QTest::newRow("payable negative percentage") << cap << "100,00 0 0 0" << off << pct << "-1,00"
                                                     << "Informe o valor do desconto Válido!";
        QTest::newRow("no type") << cap << "100,00 0 0 0" << off << -1 << "1,00"
                                 << "Informe o tipo de desconto";
    }
    void accountAdjustment()
    {
        QFETCH(AccountKind, kind);
        QFETCH(QString, account);
        QFETCH(DiscountOperation, operation);
        QFETCH(int, unit);
        QFETCH(QString, amount);
        QFETCH(QString, result);
        ServerShop shop;
        const QStringList a = account.split(QLatin1Char(' '));
        shop.account(kind, 5, a[0].toLatin1().constData(), a[1].toLatin1().constData(), a[2].toLatin1().constData(),
                     a[3].toLatin1().constData());
        const QString before = shop.accountRow(kind, 5);
        Money balance;
        const QString refused = refusal([&] {
            balance =
                pos::AccountAdjustment(shop.server, kind)
                    .apply({5}, operation, unit < 0 ? std::nullopt : std::optional(DiscountUnit(unit)), m(amount));
        });
        // On success, the returned balance is the owed column, the sixth one.
        if (result.front().isDigit()) {
            QCOMPARE(refused, QString());
            QCOMPARE(shop.accountRow(kind, 5), result);
            QCOMPARE(text(balance), result.section(QLatin1Char(' '), 5));
        } else {
            QCOMPARE(refused, result);
            // A refusal must leave the account exactly as it was.
            QCOMPARE(shop.accountRow(kind, 5), before);
        }
    }

    // Every selected account is checked before any is written.
    void severalAccountsAllOrNone_data()
    {
        QTest::addColumn<AccountKind>("kind");
        QTest::newRow("receivables") << AccountKind::Receivable;
        QTest::newRow("payables") << AccountKind::Payable;
    }
    void severalAccountsAllOrNone()
    {
        QFETCH(AccountKind, kind);
        // Account 2 would owe 40,00 − 10,00 = 30,00 against 35,00 paid, so the whole batch is
        // refused, naming account 2, and account 1 stays as it was. A closed account gets one
        // message when it is mixed with open ones and another when it is alone.
        ServerShop shop;
        shop.account(kind, 1, "100,00");
        shop.account(kind, 2, "40,00", "0", "0", "35,00");
        shop.account(kind, 3, "60,00");
        shop.account(kind, 4, "60,00", "0", "0", "60,00", "FECHADA");
        pos::AccountAdjustment adjustment(shop.server, kind);
        const QString first = shop.accountRow(kind, 1);
        QCOMPARE(refusal([&] {
                     adjustment.apply({1, 2, 3}, DiscountOperation::Discount, DiscountUnit::Value, m("10,00"));
                 }),
                 QStringLiteral("O valor cobrado (R$ 30,00) ficaria menor que o valor já pago (R$ 35,00)!\r\r"
                                "O saldo devedor não pode ficar negativo.\r\rConta: 2"));
        QCOMPARE(shop.accountRow(kind, 1), first);
        QCOMPARE(refusal([&] {
                     adjustment.apply({1, 4}, DiscountOperation::Discount, DiscountUnit::Value, m("1,00"));
                 }),
                 QStringLiteral("Existem contas fechadas entre as selecionadas."));
        QCOMPARE(refusal([&] { adjustment.apply({4}, DiscountOperation::Discount, DiscountUnit::Value, m("1,00")); }),
                 QStringLiteral("Esta Conta Já Foi Paga!"));
        QCOMPARE(shop.accountRow(kind, 1), first);

        // 10% added to 100,00 and 60,00 gives 110,00 + 66,00, and the call returns the sum of the
        // new balances, 176,00.
        const Money balance =
            adjustment.apply({1, 3}, DiscountOperation::Surcharge, DiscountUnit::Percentage, m("10,00"));
        QCOMPARE(text(balance), QStringLiteral("176,00"));
        QCOMPARE(shop.accountRow(kind, 1), QStringLiteral("0,00 0,00 10,00 10,00 110,00 110,00"));
        QCOMPARE(shop.accountRow(kind, 3), QStringLiteral("0,00 0,00 10,00 6,00 66,00 66,00"));
    }

    void severalAccountsSurviveAFailureAtAnyStep_data()
    {
        QTest::addColumn<AccountKind>("kind");
        QTest::newRow("receivables") << AccountKind::Receivable;
        QTest::newRow("payables") << AccountKind::Payable;
    }
    void severalAccountsSurviveAFailureAtAnyStep()
    {
        QFETCH(AccountKind, kind);
        // Takes 10% off an unpaid account and a partly paid one under fault injection. The state
        // joins both rows, so a failure between them could not leave one account changed and the
        // other not.
        sweepFaults(
            [kind](ServerShop& s) {
                s.account(kind, 1, "100,00");
                s.account(kind, 2, "50,00", "0", "0", "20,00");
            },
            [kind](ServerShop& s) {
                pos::AccountAdjustment(s.server, kind)
                    .apply({1, 2}, DiscountOperation::Discount, DiscountUnit::Percentage, m(QStringLiteral("10,00")));
            },
            [kind](ServerShop& s) { return s.accountRow(kind, 1) + QLatin1Char('|') + s.accountRow(kind, 2); });
    }

    // The settlement and pre-sale modes tell what was done, hand their
    // caller the new amounts and close the dialog.
    void modesReportAndClose()
    {
        ServerShop shop;
        shop.account(AccountKind::Payable, 1, "100,00");
        shop.account(AccountKind::Payable, 2, "50,00");
        shop.preSaleRow(7, "1", "3,33");
        platform::testing::RecordingMessageService messages;
        Money sum;
        // Payables 1 and 2 are the selection. The callback gets the sum of the new balances:
        // 101,00 + 51,00 = 152,00 after a surcharge of 1,00, then 150,00 once 1,00 is taken off
        // each while the surcharge stays.
        pos::AccountAdjustmentMode accounts(
            shop.server, AccountKind::Payable,
            [] {
                return QList<qint64>{1, 2};
            },
            [&](Money m) { sum = m; });
        // With no unit chosen, the mode shows the prompt and asks the dialog to stay on the type
        // choice.
        QCOMPARE(accounts.apply({DiscountOperation::Discount, std::nullopt, m("1,00")}, messages),
                 pos::DiscountNext::StayOnType);
        QCOMPARE(messages.shown().last().text, QStringLiteral("Informe o tipo de desconto"));
        QCOMPARE(accounts.apply({DiscountOperation::Surcharge, DiscountUnit::Value, m("1,00")}, messages),
                 pos::DiscountNext::Close);
        QCOMPARE(messages.shown().last().text, QStringLiteral("Acréscimo aplicado com sucesso!"));
        QCOMPARE(messages.shown().last().caption, QStringLiteral("Informação"));
        QCOMPARE(text(sum), QStringLiteral("152,00"));
        QCOMPARE(accounts.apply({DiscountOperation::Discount, DiscountUnit::Value, m("1,00")}, messages),
                 pos::DiscountNext::Close);
        QCOMPARE(messages.shown().last().text, QStringLiteral("Desconto aplicado com sucesso!"));
        QCOMPARE(text(sum), QStringLiteral("150,00"));

        pos::PreSaleDiscountResult shown;
        // The pre-sale mode fixes the unit to a percentage. 50% of 3,33 is 1,665, taken as 1,67,
        // which leaves 1,66 to pay, and the callback receives the result with its statement log.
        pos::PreSaleDiscountMode preSale(
            shop.server, [] { return 7; }, [&](const pos::PreSaleDiscountResult& r) { shown = r; });
        QCOMPARE(preSale.setup().unit, std::optional(DiscountUnit::Percentage));
        QCOMPARE(preSale.apply({DiscountOperation::Discount, DiscountUnit::Percentage, m("50,00")}, messages),
                 pos::DiscountNext::Close);
        QCOMPARE(messages.shown().last().text, QStringLiteral("Desconto aplicado com sucesso!"));
        QCOMPARE(text(shown.totalToPay), QStringLiteral("1,66"));
        QVERIFY(!shown.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDiscounts)
#include "tst_discounts.moc"
