// What an item of the sale charges and whether the sale can take the
// quantity asked, read without a database.
#include "core/ptbr.h"
#include "platform/operation_error.h"
#include "pos/item_pricing.h"
#include "pos/sale_in_progress.h"
#include "pos/sale_product.h"

#include <QTest>

using core::Money;
using core::Quantity;

// Both types travel in the data table of pricing and come back through QFETCH, which needs them
// registered with the meta-type system.
Q_DECLARE_METATYPE(pos::PriceTable)
Q_DECLARE_METATYPE(pos::SaleProduct)

namespace {

// The parse result is dereferenced directly, so this is only for literals written the pt-BR way
// with a decimal comma, such as "7,50"; qty below works the same way for quantities.
Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }
Quantity qty(const char* text) { return *core::ptbr::parseQuantity(QString::fromUtf8(text)); }

// Every promotion is compared against this fixed day, so a row such as the one whose promotion
// ends today gives the same result whatever the clock says.
const QDate Today(2026, 3, 10);

// Three price tables, and a promotion of 0,50 (10%) per unit up to `limit`.
pos::SaleProduct product(const QString& unit, const char* stock, bool promotion = false, QDate limit = {})
{
    // The name is the one that the refusals in quantityCheck quote. prices[0], [1] and [2] are the
    // prices of tables I, II and III, as the rows of pricing_data show (3 × 6,99 = 20,97 on table
    // II).
    pos::SaleProduct p;
    p.code = 7;
    p.name = QStringLiteral("FEIJAO 1KG");
    p.unit = unit;
    p.stock = qty(stock);
    p.prices[0] = money("7,50");
    p.prices[1] = money("6,99");
    p.prices[2] = money("0,25");
    p.promotion = promotion;
    p.promotionLimit = limit;
    p.promotionUnitDiscount = money("0,50");
    // Held as Money, so a percent of 10 reads back as "10,00" in the percent column.
    p.promotionPercent = money("10");
    return p;
}

} // namespace

class TstSaleItemRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Amounts are pt-BR text and are compared with what core::ptbr::money prints, so "0,00" is the
    // expected text of a zero discount.
    void pricing_data()
    {
        QTest::addColumn<pos::SaleProduct>("product");
        QTest::addColumn<pos::PriceTable>("table");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("total");
        // 3 × 7,50 = 22,50, with nothing off.
        QTest::newRow("no promotion") << product("UN", "10") << pos::PriceTable::I << "3"
                                      << "22,50"
                                      << "0,00"
                                      << "0,00"
                                      << "22,50";
        QTest::newRow("second table") << product("UN", "10") << pos::PriceTable::II << "3"
                                      << "20,97"
                                      << "0,00"
                                      << "0,00"
                                      << "20,97";
        // A limit equal to Today still counts: 5 × 0,50 = 2,50 comes off 5 × 7,50 = 37,50, which
        // leaves 35,00.
        QTest::newRow("promotion on its last day") << product("UN", "10", true, Today) << pos::PriceTable::I << "5"
                                                   << "37,50"
                                                   << "2,50"
                                                   << "10,00"
                                                   << "35,00";
        // A limit of yesterday ends the promotion, so the flag on its own gives no discount.
        QTest::newRow("promotion over") << product("UN", "10", true, Today.addDays(-1)) << pos::PriceTable::I << "5"
                                        << "37,50"
                                        << "0,00"
                                        << "0,00"
                                        << "37,50";
        // The default QDate is invalid, and a promotion without a valid last day takes nothing
        // off.
        QTest::newRow("promotion without a last day") << product("UN", "10", true) << pos::PriceTable::I << "5"
                                                      << "37,50"
                                                      << "0,00"
                                                      << "0,00"
                                                      << "37,50";
        // 0,333 × 7,50 = 2,4975 and 0,333 × 0,50 = 0,1665, each to the cent.
        QTest::newRow("weighed, each product rounded")
            << product("KG", "10", true, Today) << pos::PriceTable::I << "0,333"
            << "2,50"
            << "0,17"
            << "10,00"
            << "2,33";
        // 0,5 × 0,25 = 0,125: half a cent rounds away from zero.
        QTest::newRow("half a cent") << product("KG", "10") << pos::PriceTable::III << "0,5"
                                     << "0,13"
                                     << "0,00"
                                     << "0,00"
                                     << "0,13";
    }
    // The unit price stays the table's price even under a promotion. The discount is kept apart,
    // and total() is the rounded subtotal less the rounded discount, as in 37,50 − 2,50 = 35,00.
    void pricing()
    {
        QFETCH(pos::SaleProduct, product);
        QFETCH(pos::PriceTable, table);
        QFETCH(QString, quantity);
        // Today is passed in, so the promotion limit is judged against the fixed day and not the
        // system date.
        const pos::ItemAmounts amounts = pos::priceItem(product, table, *core::ptbr::parseQuantity(quantity), Today);
        QCOMPARE(amounts.unitPrice, product.price(table));
        QTEST(core::ptbr::money(amounts.subtotal), "subtotal");
        QTEST(core::ptbr::money(amounts.discount), "discount");
        QTEST(core::ptbr::money(amounts.discountPercent), "percent");
        QTEST(core::ptbr::money(amounts.total()), "total");
    }

    // More of a product already in the sale: its row's own unit price and
    // discount over the whole quantity, whatever the product says now.
    void pricingAtTheRowsPrices()
    {
        // This overload takes the row's unit price, its discount per unit and the quantity, with
        // no product or date, so no promotion is looked up. The discount of 1,005 a unit is given
        // as 10050 units of Money.
        const pos::ItemAmounts amounts =
            pos::priceItem(money("19,99"), Money::fromUnits(10050), qty("2,5")); // 1,005 a unit
        QCOMPARE(amounts.subtotal, money("49,98"));                              // 49,975
        QCOMPARE(amounts.discount, money("2,51"));                               // 2,5125
        QCOMPARE(amounts.total(), money("47,47"));
        // No percent is derived when the discount comes as an amount per unit, so it stays the
        // default Money.
        QCOMPARE(amounts.discountPercent, Money());
    }

    // Stock and quantity are pt-BR text that becomes Quantity values; the refusal column holds the
    // whole message expected from checkQuantity.
    void quantityCheck_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("within the stock") << "UN"
                                          << "10"
                                          << "3" << QString();
        // Asking for exactly the stock is taken, so only a quantity above the stock is refused.
        QTest::newRow("the whole stock") << "UN"
                                         << "10"
                                         << "10" << QString();
        QTest::newRow("beyond the stock")
            << "UN"
            << "10"
            << "11"
            << "Quantidade não disponível no estoque\r\rProduto: FEIJAO 1KG\rEstoque atual: 10";
        // A weighed stock is refused by a thousandth over, and the message prints the stock as
        // "2,5", not padded with zeros.
        QTest::newRow("beyond a weighed stock")
            << "KG"
            << "2,5"
            << "2,501"
            << "Quantidade não disponível no estoque\r\rProduto: FEIJAO 1KG\rEstoque atual: 2,5";
        // With no stock, even one unit is refused, and the message shows "0".
        QTest::newRow("none in stock")
            << "UN"
            << "0"
            << "1"
            << "Quantidade não disponível no estoque\r\rProduto: FEIJAO 1KG\rEstoque atual: 0";
        // A KG product takes a fraction, while the UN and PC products in the next rows must be
        // whole.
        QTest::newRow("a fraction of a weighed product") << "KG"
                                                         << "10"
                                                         << "0,25" << QString();
        QTest::newRow("a fraction of a product sold whole")
            << "PC"
            << "10"
            << "1,5"
            << "O produto FEIJAO 1KG é vendido por unidade (PC): informe uma quantidade inteira!";
        // The unit is the first thing wrong with a fraction beyond the stock.
        QTest::newRow("a fraction beyond the stock")
            << "UN"
            << "1"
            << "1,5"
            << "O produto FEIJAO 1KG é vendido por unidade (UN): informe uma quantidade inteira!";
    }
    // checkQuantity either returns or throws OperationError. Returning on a row that expects a
    // refusal fails at QVERIFY2, and a throw must carry exactly the row's text with the caption
    // "Erro".
    void quantityCheck()
    {
        QFETCH(QString, unit);
        QFETCH(QString, stock);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        // product takes a const char*, so the stock text is converted first; the temporary buffer
        // lives until the call ends, and qty turns it into a Quantity inside product.
        const pos::SaleProduct p = product(unit, stock.toUtf8().constData());
        try {
            pos::SaleInProgress::checkQuantity(p, *core::ptbr::parseQuantity(quantity));
            QVERIFY2(refusal.isEmpty(), "taken");
        } catch (const platform::OperationError& e) {
            QCOMPARE(e.text(), refusal);
            QCOMPARE(e.caption(), QStringLiteral("Erro"));
        }
    }
};

// No widgets are used, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TstSaleItemRules)
#include "tst_sale_item_rules.moc"
