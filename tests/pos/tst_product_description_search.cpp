// The sale screen's description search over real databases: the typed text
// taken literally, name order and the limit, and each product as the
// checkout's keyed look-up reads it.
#include "checkout_fixture.h"

#include "pos/product_description_search.h"
#include "pos/sale_product.h"

#include <QTest>

using pos::findProductsByDescription;
using pos::SaleProduct;

namespace {

// Only names are kept, in result order, so every comparison checks order as well as membership.
QStringList names(const QList<SaleProduct>& products)
{
    QStringList list;
    for (const SaleProduct& p : products)
        list << p.name;
    return list;
}

// Products whose names hold the LIKE wildcards and its escape character,
// beside names those characters would match as wildcards, and names that
// differ by accents, case and characters beyond the basic plane. Codes do not
// follow name order.
void addShop(Checkout& c)
{
    // Codes follow list position from 1, so "DESCONTO 50% CAFE" is code 1 with barcode 789001. Any
    // order seen in results therefore comes from the names, not the codes.
    int code = 0;
    for (const char* name :
         {"DESCONTO 50% CAFE", "CAFE_TORRADO", "CAFE 500G", "CAFE TORRADO 250G", "TOALHA C\\ BORDA", "TOALHA CX BORDA",
          "ARROZ 5KG", "CAFÉ MOÍDO 500G", "Café moído 250g", "AÇÚCAR 1KG", "MAÇÃ \U0001F34E VERDE"})
        c.addProduct({.code = ++code, .name = QString::fromUtf8(name), .barcode = QStringLiteral("78900%1").arg(code)});
}

} // namespace

class TstProductDescriptionSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedTextIsLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // A space sorts before an underscore, so "CAFE 500G" and "CAFE TORRADO 250G" precede
        // "CAFE_TORRADO". The accented names are absent because matching is by the exact
        // characters typed.
        const QStringList cafe{QStringLiteral("CAFE 500G"), QStringLiteral("CAFE TORRADO 250G"),
                               QStringLiteral("CAFE_TORRADO"), QStringLiteral("DESCONTO 50% CAFE")};
        QTest::newRow("part of names, in name order") << QStringLiteral("CAFE") << cafe;
        QTest::newRow("percent after digits")
            << QStringLiteral("50%") << QStringList{QStringLiteral("DESCONTO 50% CAFE")};
        QTest::newRow("percent alone") << QStringLiteral("%") << QStringList{QStringLiteral("DESCONTO 50% CAFE")};
        // As a wildcard "_" would match every name; taken literally it finds one. Likewise "E_T"
        // must not find "CAFE TORRADO 250G", where a space stands between E and T.
        QTest::newRow("underscore alone") << QStringLiteral("_") << QStringList{QStringLiteral("CAFE_TORRADO")};
        QTest::newRow("underscore between letters")
            << QStringLiteral("E_T") << QStringList{QStringLiteral("CAFE_TORRADO")};
        // The C++ literal holds one backslash, and "TOALHA CX BORDA" must not match.
        QTest::newRow("backslash") << QStringLiteral("C\\ B") << QStringList{QStringLiteral("TOALHA C\\ BORDA")};
        // The trailing space is not trimmed, so "CAFE_TORRADO" and "DESCONTO 50% CAFE", with no
        // space after CAFE, drop out.
        QTest::newRow("trailing space kept")
            << QStringLiteral("CAFE ") << QStringList{QStringLiteral("CAFE 500G"), QStringLiteral("CAFE TORRADO 250G")};
        QTest::newRow("other case") << QStringLiteral("cafe") << QStringList();
        QTest::newRow("accent as typed") << QStringLiteral("CAFÉ") << QStringList{QStringLiteral("CAFÉ MOÍDO 500G")};
        QTest::newRow("accent and case as typed")
            << QStringLiteral("Café") << QStringList{QStringLiteral("Café moído 250g")};
        QTest::newRow("digits") << QStringLiteral("500G")
                                << QStringList{QStringLiteral("CAFE 500G"), QStringLiteral("CAFÉ MOÍDO 500G")};
        QTest::newRow("end of a word and start of the next")
            << QStringLiteral("ÍDO 5") << QStringList{QStringLiteral("CAFÉ MOÍDO 500G")};
        // A single character is still searched; no minimum length applies.
        QTest::newRow("shorter than three characters")
            << QStringLiteral("Ç")
            << QStringList{QStringLiteral("AÇÚCAR 1KG"), QString::fromUtf8("MAÇÃ \U0001F34E VERDE")};
        QTest::newRow("beyond the basic plane")
            << QString::fromUtf8("Ã \U0001F34E") << QStringList{QString::fromUtf8("MAÇÃ \U0001F34E VERDE")};
        QTest::newRow("no such name") << QStringLiteral("FEIJAO") << QStringList();
        // Sixty percent signs, taken literally, match no name.
        QTest::newRow("wildcards longer than any name") << QString(60, QLatin1Char('%')) << QStringList();
    }
    void typedTextIsLiteral()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Checkout c;
        addShop(c);
        QCOMPARE(names(findProductsByDescription(c.server, text)), found);
    }

    // The screen's limit, the first names in order; a smaller limit the
    // first of those.
    void limitKeepsTheFirstNames()
    {
        Checkout c;
        // Five more products than the screen's limit are inserted from the highest code down, so
        // insertion order is the reverse of name order; the three-digit zero padding makes name
        // order equal numeric order.
        const int count = pos::DescriptionSearchLimit + 5;
        QStringList all;
        for (int i = count; i >= 1; --i)
            insertProduct(c.server, {.code = i,
                                     .name = QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')),
                                     .barcode = QString::number(1000 + i)});
        for (int i = 1; i <= count; ++i)
            all << QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(names(findProductsByDescription(c.server, QStringLiteral("ITEM"))),
                 all.first(pos::DescriptionSearchLimit));
        // An explicit limit of 3 keeps the first three names of the match.
        QCOMPARE(names(findProductsByDescription(c.server, QStringLiteral("TEM 0"), 3)), all.first(3));
    }

    // Everything a sale takes of the product, as the keyed look-up reads it,
    // from the server online and from the terminal's own database offline.
    void productsAsTheKeyedLookupReadsThem_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("server") << true;
        QTest::newRow("terminal offline") << false;
    }
    void productsAsTheKeyedLookupReadsThem()
    {
        QFETCH(bool, online);
        // A client installation. online chooses which database c.databases.products() reads, and
        // the group name given to each database shows which one that was.
        Checkout c(platform::InstallationMode::Client);
        c.online = online;
        c.addProduct({.code = 8,
                      .name = QStringLiteral("CAFE MOIDO 500G"),
                      .barcode = QStringLiteral("7891000"),
                      .price = "18,90",
                      .stock = "12,5"});
        c.addProduct({.code = 9, .name = QStringLiteral("CAFE SOLUVEL"), .barcode = QString(), .price = "11,00"});
        const QString setUp = QStringLiteral(
            "update PRODUTO set UNIDMED = 'PC', CODGRUPO = 3, NMGRUPO = ?, CODFABR = 4, NMFABR = 'TORREFACAO SUL', "
            "VLVENDA2 = 17.45, VLVENDA3 = 16.99, APLICAR_DESCONTO = 1, DATA_LIMITE_DESCONTO = '2026-03-31', VLDESC = 0.5, "
            "PCTDESC = 2.65, TEMAJUSTE = 1, CODHIST = 77 where CODPROD = 8");
        // The same update runs on both databases with a different group name bound, so
        // found[0].groupName tells which one answered.
        c.server.execute(setUp, {QStringLiteral("MERCEARIA")});
        c.local.execute(setUp, {QStringLiteral("MERCEARIA LOCAL")});

        data::Connection& products = c.databases.products();
        const QList<SaleProduct> found = findProductsByDescription(products, QStringLiteral("CAFE"));
        // Name order puts "CAFE MOIDO 500G", code 8, before "CAFE SOLUVEL", code 9.
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].groupName, online ? QStringLiteral("MERCEARIA") : QStringLiteral("MERCEARIA LOCAL"));
        // prices[1] reads VLVENDA2, set to 17.45. Product 9 is not updated, so its prices[2] is
        // zero.
        QCOMPARE(found[0].prices[1], money("17,45"));
        QCOMPARE(found[1].prices[2], core::Money());
        // Each product is read again by registry code, and every field a sale uses must match what
        // the description search returned, including product 9's empty barcode.
        for (const SaleProduct& p : found) {
            const std::optional<SaleProduct> keyed =
                pos::findSaleProduct(products, pos::LookupKey::RegistryCode, QString::number(p.code));
            QVERIFY(keyed);
            QCOMPARE(p.code, keyed->code);
            QCOMPARE(p.barcode, keyed->barcode);
            QCOMPARE(p.name, keyed->name);
            QCOMPARE(p.unit, keyed->unit);
            QCOMPARE(p.groupCode, keyed->groupCode);
            QCOMPARE(p.groupName, keyed->groupName);
            QCOMPARE(p.makerCode, keyed->makerCode);
            QCOMPARE(p.makerName, keyed->makerName);
            QCOMPARE(p.stock, keyed->stock);
            for (int t = 0; t < 3; ++t)
                QCOMPARE(p.prices[t], keyed->prices[t]);
            QCOMPARE(p.promotion, keyed->promotion);
            QCOMPARE(p.promotionLimit, keyed->promotionLimit);
            QCOMPARE(p.promotionUnitDiscount, keyed->promotionUnitDiscount);
            QCOMPARE(p.promotionPercent, keyed->promotionPercent);
            QCOMPARE(p.historyCode, keyed->historyCode);
        }
    }
};

QTEST_GUILESS_MAIN(TstProductDescriptionSearch)
#include "tst_product_description_search.moc"
