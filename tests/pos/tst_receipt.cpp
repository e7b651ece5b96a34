// The 42-column sale receipt: header, item blocks at the edges of their
// alignment ranges, totals with and without a sale discount, the message,
// a sale of 120 items, and the second receipt of a finished sale read back
// from VENDAS. Expected texts are written out from the receipt's layout.
#include "checkout_fixture.h"
#include "finished_sales.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/install_root.h"
#include "pos/kept_receipt_draft.h"
#include "pos/receipt_builder.h"
#include "pos/receipt_model.h"
#include "pos/recorded_sale.h"
#include "pos/sale_reprint.h"

#include <QTemporaryDir>
#include <QTest>

using pos::LookupKey;
using pos::ReprintField;
using namespace pos::receipt;

Q_DECLARE_METATYPE(pos::ReprintField)
Q_DECLARE_METATYPE(std::optional<pos::ReprintField>)

namespace {

QString sp(int n) { return QString(n, QLatin1Char(' ')); }
// The default width, 42, is the receipt's column count.
QString dashes(int n = 42) { return QString(n, QLatin1Char('-')); }

// Each field is parsed from pt-BR text on its own, so a row can set amounts that need not agree
// with each other, such as a total unrelated to quantity times price.
pos::SaleItem item(const char* barcode, const char* name, const char* quantity, const char* price, const char* subtotal,
                   const char* discount, const char* total)
{
    pos::SaleItem i;
    i.barcode = QString::fromUtf8(barcode);
    i.name = QString::fromUtf8(name);
    i.quantity = qty(quantity);
    i.unitPrice = money(price);
    i.subtotal = money(subtotal);
    i.totalDiscount = money(discount);
    i.total = money(total);
    return i;
}

// The checkout with the shop's company row and three products, the second
// on promotion (0,80 off each unit).
struct ReceiptCheckout : Checkout {
    // The local NRVENDA row is set to 304. Product 2 is sold by KG with a promotion of 0,80 off
    // each unit and 10 %, valid to 31/12/2026.
    ReceiptCheckout()
    {
        insertReceiptCompany(server);
        local.execute(QStringLiteral("update NRVENDA set NRVENDA = 304"));
        addProduct({.code = 1,
                    .name = QStringLiteral("ARROZ TIPO 1 5KG"),
                    .barcode = QStringLiteral("7891000100103"),
                    .price = "24,90",
                    .stock = "50"});
        addProduct({.code = 2,
                    .name = QStringLiteral("FEIJAO CARIOCA 1KG"),
                    .barcode = QStringLiteral("78912345"),
                    .price = "8,00",
                    .stock = "50",
                    .unit = "KG"});
        addProduct({.code = 3,
                    .name = QStringLiteral("LEITE INTEGRAL"),
                    .barcode = QStringLiteral("789123456789"),
                    .price = "4,50",
                    .stock = "50"});
        server.execute(QStringLiteral("update PRODUTO set APLICAR_DESCONTO = 1, VLDESC = 0.8, PCTDESC = 10, "
                                      "DATA_LIMITE_DESCONTO = '2026-12-31' where CODPROD = 2"));
    }

    // Number, start and customer come from the sale, so the header follows the sale rather than
    // the clock.
    QStringList header()
    {
        return pos::receipt::header(pos::readReceiptCompany(databases.products()), sale->receiptNumber(),
                                    sale->receiptStart(), sale->receiptCustomer());
    }
};

} // namespace

class TstReceipt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerKeepsTheStartOfTheSale()
    {
        ReceiptCheckout c;
        c.sale->start();
        // Eleven lines: the company rows, the title indented by 6, number and start, an empty
        // customer, and the column headings between 42-dash rules.
        const QStringList expected{
            QStringLiteral("MERCADO BOM PRECO"),
            QStringLiteral("RUA DAS FLORES, 120-CENTRO"),
            QStringLiteral("CNPJ:11.222.333/0001-81 IE:123456789110"),
            QStringLiteral("Tel.: (11)3333-4444"),
            sp(6) + QStringLiteral("CUPOM NÃO FISCAL"),
            QStringLiteral("VENDA Nº: 127305 10/03/2026 10:30:00"),
            QStringLiteral("CLIENTE: "),
            dashes(),
            QStringLiteral("ITEM  CÓDIGO       DESCRIÇÃO"),
            QStringLiteral("       QTD.UN.VL UNI(R$) DESC VL ITEM(R$)"),
            dashes(),
        };
        QCOMPARE(c.header(), expected);

        // Rewritten later, and after the program started again, it still
        // shows the sale's number and start; the customer once confirmed.
        c.now = c.now.addSecs(3600);
        c.sale = c.newSale();
        platform::IniFile ini(platform::InstallRoot(c.root.path()).nrVendaIni());
        ini.writeString(QStringLiteral("VENDA"), QStringLiteral("CLIENTE"), QStringLiteral("5-MARIA DA SILVA"));
        ini.save();
        QStringList later = expected;
        // Only the customer line, index 6, changes; the number and the 10:30:00 start stay as they
        // were.
        later[6] = QStringLiteral("CLIENTE: 5-MARIA DA SILVA");
        QCOMPARE(c.header(), later);
    }

    // The CNPJ as the A4 reports print it; the line is shortened rather
    // than passing the 42 columns, never cutting the number.
    void cnpjLine_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("stateRegistration");
        QTest::addColumn<QString>("line");
        // Fourteen digits are formatted, and "CNPJ: " + 18 + "  I.E: " takes 31 columns, so an
        // 11-character I.E. fills exactly 42. The 15-character I.E. would need 46, so the compact
        // "CNPJ:…IE:" form is used: 5 + 18 + 4 + 15 = 42. A CNPJ that is not fourteen digits is
        // printed as stored.
        QTest::newRow("stored as digits") << QStringLiteral("11222333000181") << QStringLiteral("12345")
                                          << QStringLiteral("CNPJ: 11.222.333/0001-81  I.E: 12345");
        QTest::newRow("stored formatted") << QStringLiteral("11.222.333/0001-81") << QStringLiteral("12345")
                                          << QStringLiteral("CNPJ: 11.222.333/0001-81  I.E: 12345");
        QTest::newRow("exactly 42 columns") << QStringLiteral("11222333000181") << QStringLiteral("12345678901")
                                            << QStringLiteral("CNPJ: 11.222.333/0001-81  I.E: 12345678901");
        QTest::newRow("the longest I.E.") << QStringLiteral("11222333000181") << QStringLiteral("110.042.490.114")
                                          << QStringLiteral("CNPJ:11.222.333/0001-81 IE:110.042.490.114");
        QTest::newRow("not fourteen digits")
            << QStringLiteral("123") << QStringLiteral("ISENTO") << QStringLiteral("CNPJ: 123  I.E: ISENTO");
    }
    void cnpjLine()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, stateRegistration);
        QFETCH(QString, line);
        pos::ReceiptCompany company;
        company.cnpj = cnpj;
        company.stateRegistration = stateRegistration;
        // No customer is passed; the CNPJ line is index 2 of the 11.
        const QStringList lines = header(company, QStringLiteral("1"), QStringLiteral("10/03/2026 10:30:00"));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[2], line);
        QVERIFY(lines[2].size() <= 42);
    }

    // What finishing added to the receipt is kept beside the sale: read
    // back by a program started again, the receipt is the same.
    void keptReceiptDraft()
    {
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        pos::ReceiptDraft before;
        before.saleNumber = QStringLiteral("304");
        before.started = QStringLiteral("10/03/2026 10:30:00");
        before.items = {item("78912345", "FEIJAO CARIOCA 1KG", "1,5", "8,00", "12,00", "1,20", "10,80")};
        before.customer = QStringLiteral("5-MARIA DA SILVA");
        before.totals = pos::ReceiptDraft::Totals::SaleDiscount;
        // The leading empty payment line must survive the round trip as well.
        before.payments = {QString(), QStringLiteral("Dinheiro..................:          50,00"),
                           QStringLiteral("Troco.....................:          39,20")};
        before.plans = {QStringLiteral("Forma de Pgto: PIX"), sp(10) + QStringLiteral("100% = R$ 1,00")};
        before.message = {dashes(), QStringLiteral("VOLTE SEMPRE!")};
        pos::keepReceiptDraft(root, before);

        pos::ReceiptDraft after;
        after.saleNumber = before.saleNumber;
        after.started = before.started;
        after.items = before.items;
        pos::readKeptReceiptDraft(root, after);
        QCOMPARE(after.customer, before.customer);
        QCOMPARE(after.totals, before.totals);
        QCOMPARE(after.payments, before.payments);
        QCOMPARE(after.plans, before.plans);
        QCOMPARE(after.message, before.message);
        QCOMPARE(after.lines(), before.lines());

        // Nothing kept: the items alone.
        QFile::remove(root.nrVendaIni());
        pos::ReceiptDraft fresh;
        pos::readKeptReceiptDraft(root, fresh);
        QCOMPARE(fresh.totals, pos::ReceiptDraft::Totals::None);
        QVERIFY(fresh.payments.isEmpty() && fresh.plans.isEmpty() && fresh.message.isEmpty());
    }

    // Three items entered at the checkout, the second on promotion; then
    // the body as a 10 % sale discount rebuilds it, with its totals.
    void threeItemsWithAndWithoutTheSaleDiscount()
    {
        ReceiptCheckout c;
        c.sale->start();
        QVERIFY(c.sale->addItem(QStringLiteral("2"), QStringLiteral("7891000100103"), LookupKey::Barcode));
        QVERIFY(c.sale->addItem(QStringLiteral("1,5"), QStringLiteral("78912345"), LookupKey::Barcode));
        // 2 × 24,90 = 49,80; 1,5 × 8,00 = 12,00, less 1,5 × 0,80 = 1,20, gives 10,80; 3 × 4,50 =
        // 13,50.
        QVERIFY(c.sale->addItem(QStringLiteral("3"), QStringLiteral("789123456789"), LookupKey::Barcode));

        // The number takes three digits and three spaces. The code is padded to 14 columns (8
        // digits plus 6 spaces, 12 plus 2, 13 plus 1) before the name.
        const QString item1 = QStringLiteral("001   7891000100103 ARROZ TIPO 1 5KG");
        const QString item2 = QStringLiteral("002   78912345") + sp(6) + QStringLiteral("FEIJAO CARIOCA 1KG");
        const QString item3 = QStringLiteral("003   789123456789") + sp(2) + QStringLiteral("LEITE INTEGRAL");
        // The amounts line is 40 columns: quantity with three decimals and the unit price padded
        // to 29 columns, then "I1", then the item's subtotal right-aligned to column 40.
        const QString amounts1 =
            sp(7) + QStringLiteral("2,000 x 24,90") + sp(9) + QStringLiteral("I1") + sp(4) + QStringLiteral("49,80");
        const QString amounts2 =
            sp(7) + QStringLiteral("1,500 x 8,00") + sp(10) + QStringLiteral("I1") + sp(4) + QStringLiteral("12,00");
        const QString amounts3 =
            sp(7) + QStringLiteral("3,000 x 4,50") + sp(10) + QStringLiteral("I1") + sp(4) + QStringLiteral("13,50");
        // Only the promoted item gets a discount line: its discount right-aligned to column 23 and
        // the item total to column 40.
        const QStringList body = items(c.sale->items());
        QCOMPARE(body, (QStringList{item1, amounts1, item2, amounts2,
                                    QStringLiteral("desconto") + sp(10) + QStringLiteral("-1,20") + sp(12) +
                                        QStringLiteral("10,80"),
                                    item3, amounts3}));
        for (const QString& line : body)
            QVERIFY2(line.size() <= 42, qPrintable(line));

        // Given only the total, 74,10, the provisional block shows it as both subtotal and total,
        // with a zero discount and no rule above Total.
        QCOMPARE(
            provisionalTotals(c.sale->total()),
            (QStringList{dashes(), QStringLiteral("Sub Total.................:") + sp(10) + QStringLiteral("74,10"),
                         QStringLiteral("Desconto..................:") + sp(11) + QStringLiteral("0,00"),
                         QStringLiteral("Total.....................:") + sp(10) + QStringLiteral("74,10")}));

        // A 10 % sale discount is written over every row of VENDASTMP, replacing the promotion's
        // values; the rebuilt body prints no discount lines.
        c.local.execute(QStringLiteral("update VENDASTMP set PCTDESC = 10, VL_UNIT_DESC = VLPROD * 0.1, "
                                       "VL_TOT_DESC = VLSUBTOTAL * 0.1, VLTOTALCOBRADO = VLSUBTOTAL * 0.9"));
        // Subtotal 49,80 + 12,00 + 13,50 = 75,30, total 75,30 × 0,9 = 67,77, and discount 75,30 −
        // 67,77 = 7,53.
        const QStringList rebuilt = itemsWithoutDiscount(c.sale->items()) +
                                    totals(c.sale->subtotal(), c.sale->subtotal() - c.sale->total(), c.sale->total());
        // With a discount the totals gain a 15-dash rule from column 28 before Total; labels fill
        // 27 columns and values end at column 42.
        QCOMPARE(rebuilt,
                 (QStringList{item1, amounts1, item2, amounts2, item3, amounts3, dashes(),
                              QStringLiteral("Sub Total.................:") + sp(10) + QStringLiteral("75,30"),
                              QStringLiteral("Desconto..................:") + sp(11) + QStringLiteral("7,53"),
                              sp(27) + dashes(15),
                              QStringLiteral("Total.....................:") + sp(10) + QStringLiteral("67,77")}));
    }

    void totalsUseThousandsSeparators()
    {
        // The value is right-aligned to column 42 whatever its length: 27 + 7 + 8 columns here,
        // and 27 + 3 + 12 for 1.234.567,80.
        QCOMPARE(
            totals(money("1234,50"), money("123,45"), money("1111,05")),
            (QStringList{dashes(), QStringLiteral("Sub Total.................:") + sp(7) + QStringLiteral("1.234,50"),
                         QStringLiteral("Desconto..................:") + sp(9) + QStringLiteral("123,45"),
                         sp(27) + dashes(15),
                         QStringLiteral("Total.....................:") + sp(7) + QStringLiteral("1.111,05")}));
        QCOMPARE(provisionalTotals(money("1234567,80")).value(1),
                 QStringLiteral("Sub Total.................:") + sp(3) + QStringLiteral("1.234.567,80"));
    }

    void itemBlockEdges_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<pos::SaleItem>("item");
        QTest::addColumn<QStringList>("expected");

        const QString amounts =
            sp(7) + QStringLiteral("1,000 x 2,50") + sp(10) + QStringLiteral("I1") + sp(5) + QStringLiteral("2,50");
        QTest::newRow("tenth item, 8-digit code, 50-character name")
            << 10
            << item("12345678", "ACHOCOLATADO EM PO SABOR BAUNILHA COM EXTRA 500G X", "1", "2,50", "2,50", "0", "2,50")
            << QStringList{QStringLiteral("010   12345678") + sp(6) + QStringLiteral("ACHOCOLATADO EM PO SABO"),
                           amounts};
        QTest::newRow("12-digit code") << 1 << item("123456789012", "SABAO", "1", "2,50", "2,50", "0", "2,50")
                                       << QStringList{QStringLiteral("001   123456789012  SABAO"), amounts};
        QTest::newRow("13-digit code: 43 columns")
            << 1 << item("1234567890123", "SABAO EM PO MULTIACAO 1KG", "1", "2,50", "2,50", "0", "2,50")
            << QStringList{QStringLiteral("001   1234567890123 SABAO EM PO MULTIACAO 1"), amounts};
        // A 14-digit code fills the field, and a single space separates it from the name. An empty
        // code leaves "001" and four spaces before the name.
        QTest::newRow("14-digit code unchanged")
            << 1 << item("12345678901234", "SABAO", "1", "2,50", "2,50", "0", "2,50")
            << QStringList{QStringLiteral("001   12345678901234 SABAO"), amounts};
        QTest::newRow("no code") << 1 << item("", "SABAO", "1", "2,50", "2,50", "0", "2,50")
                                 << QStringList{QStringLiteral("001    SABAO"), amounts};
        // Numbers past 999 widen the line rather than being cut; the code field still takes 14
        // columns.
        QTest::newRow("items 100, 999 and 1000 keep their number line")
            << 100 << item("123", "SAL", "1", "2,50", "2,50", "0", "2,50")
            << QStringList{QStringLiteral("100   123") + sp(10) + QStringLiteral(" SAL"), amounts};
        QTest::newRow("item 999") << 999 << item("123", "SAL", "1", "2,50", "2,50", "0", "2,50")
                                  << QStringList{QStringLiteral("999   123") + sp(10) + QStringLiteral(" SAL"),
                                                 amounts};
        QTest::newRow("item 1000") << 1000 << item("123", "SAL", "1", "2,50", "2,50", "0", "2,50")
                                   << QStringList{QStringLiteral("1000   123") + sp(10) + QStringLiteral(" SAL"),
                                                  amounts};
        // Quantity 8 characters aligned, 9 written alone; unit price 8 filled
        // to 14, 9 alone; subtotal 9 aligned, 10 alone.
        QTest::newRow("widest aligned amounts")
            << 1 << item("1", "A", "1234,500", "99999,99", "123456,78", "0", "123456,78")
            << QStringList{QStringLiteral("001   1") + sp(12) + QStringLiteral(" A"),
                           sp(4) + QStringLiteral("1234,500 x 99999,99") + sp(6) + QStringLiteral("I1123456,78")};
        // Past their ranges, the values are joined with no padding at all.
        QTest::newRow("amounts past their ranges")
            << 1 << item("1", "A", "12345,000", "123456,78", "1234567,89", "0", "1234567,89")
            << QStringList{QStringLiteral("001   1") + sp(12) + QStringLiteral(" A"),
                           QStringLiteral("12345,000 x 123456,78I11234567,89")};
        // A zero subtotal still prints as 0,00, right-aligned.
        QTest::newRow("smallest aligned amounts")
            << 1 << item("1", "A", "0,001", "0,01", "0,00", "0", "0,00")
            << QStringList{QStringLiteral("001   1") + sp(12) + QStringLiteral(" A"),
                           sp(7) + QStringLiteral("0,001 x 0,01") + sp(10) + QStringLiteral("I1") + sp(5) +
                               QStringLiteral("0,00")};
        // Discount 8 characters aligned with its minus, 9 written alone
        // without it; item total 10 aligned, 11 alone.
        QTest::newRow("widest aligned discount and total")
            << 1 << item("1", "A", "1", "99999,99", "99999,99", "12345,67", "1234567,89")
            << QStringList{QStringLiteral("001   1") + sp(12) + QStringLiteral(" A"),
                           sp(7) + QStringLiteral("1,000 x 99999,99") + sp(6) + QStringLiteral("I1") + sp(1) +
                               QStringLiteral("99999,99"),
                           QStringLiteral("desconto") + sp(6) + QStringLiteral("-12345,67") + sp(7) +
                               QStringLiteral("1234567,89")};
        // Past their ranges the minus is dropped and the three pieces are joined unpadded.
        QTest::newRow("discount and total past their ranges")
            << 1 << item("1", "A", "1", "99999,99", "99999,99", "123456,78", "12345678,90")
            << QStringList{QStringLiteral("001   1") + sp(12) + QStringLiteral(" A"),
                           sp(7) + QStringLiteral("1,000 x 99999,99") + sp(6) + QStringLiteral("I1") + sp(1) +
                               QStringLiteral("99999,99"),
                           QStringLiteral("desconto123456,7812345678,90")};
    }
    void itemBlockEdges()
    {
        QFETCH(int, number);
        QFETCH(pos::SaleItem, item);
        QFETCH(QStringList, expected);
        // Rows with a zero discount expect no discount line, so the block there is two lines
        // either way.
        QCOMPARE(itemBlock(number, item), expected);
        // Without its discount line the block is the first two lines.
        QCOMPARE(itemBlock(number, item, false), expected.mid(0, 2));
    }

    void aSaleOf120Items()
    {
        Checkout c;
        c.sale->start();
        // Each product is added and then sold once by registry code at 1,00; its barcode has 13
        // digits, such as 7890000000120.
        for (int code = 1; code <= 120; ++code) {
            c.addProduct({.code = code,
                          .name = QStringLiteral("PRODUTO %1").arg(code),
                          .barcode = QStringLiteral("7890000000%1").arg(code, 3, 10, QLatin1Char('0')),
                          .price = "1,00",
                          .stock = "5"});
            QVERIFY(c.sale->addItem(QStringLiteral("1"), QString::number(code), LookupKey::RegistryCode));
        }
        const QStringList body = items(c.sale->items());
        // Two lines per item and no discount lines, so 240.
        QCOMPARE(body.size(), 240);
        const QString amounts =
            sp(7) + QStringLiteral("1,000 x 1,00") + sp(10) + QStringLiteral("I1") + sp(5) + QStringLiteral("1,00");
        // The samples cover one, two and three digits and the 99/100 edge; item n's lines are at
        // indices 2(n − 1) and 2n − 1.
        for (int n : {1, 10, 99, 100, 101, 120}) {
            const QString digits = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            QCOMPARE(body[2 * (n - 1)], digits + QStringLiteral("   7890000000") + digits +
                                            QStringLiteral(" PRODUTO ") + QString::number(n));
            QCOMPARE(body[2 * n - 1], amounts);
        }
    }

    void messageUnderARule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("expected");
        // The text is split at "\r\n" beneath a 42-dash rule; an empty message still yields one
        // empty line.
        QTest::newRow("two lines") << QStringLiteral("Obrigado pela preferência!\r\nVolte sempre!")
                                   << QStringList{dashes(), QStringLiteral("Obrigado pela preferência!"),
                                                  QStringLiteral("Volte sempre!")};
        QTest::newRow("one line") << QStringLiteral("VOLTE SEMPRE")
                                  << QStringList{dashes(), QStringLiteral("VOLTE SEMPRE")};
        QTest::newRow("empty: an empty line") << QString() << QStringList{dashes(), QString()};
    }
    void messageUnderARule()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, expected);
        QCOMPARE(pos::receipt::message(message), expected);
    }

    void receiptModelSetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("a4");
        // Only "1" under FORMVENDAS/MODELOCUPOM selects A4. A missing value, "0" or any other
        // value gives the text receipt.
        QTest::newRow("1: A4") << "1" << true;
        QTest::newRow("0: text") << "0" << false;
        QTest::newRow("missing: text") << QString() << false;
        QTest::newRow("other: text") << "2" << false;
    }
    void receiptModelSetting()
    {
        QFETCH(QString, value);
        QFETCH(bool, a4);
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        // A null value writes no ini file at all, covering the missing case.
        if (!value.isNull()) {
            platform::IniFile ini(root.configZozIni());
            ini.writeString(QStringLiteral("FORMVENDAS"), QStringLiteral("MODELOCUPOM"), value);
            ini.save();
        }
        QCOMPARE(pos::readReceiptModel(root) == pos::ReceiptModel::A4, a4);
    }

    void reprintSearches_data()
    {
        QTest::addColumn<std::optional<ReprintField>>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("rows");
        const std::optional<ReprintField> number = ReprintField::SaleNumber;
        const std::optional<ReprintField> shift = ReprintField::Shift;
        const std::optional<ReprintField> date = ReprintField::SaleDate;
        // rows lists NRCAD values in the order the statement returns them; sale number 127305
        // matches two rows.
        QTest::newRow("sale number") << number << "127305" << QDate() << QDate() << QList<int>{1, 3};
        QTest::newRow("cancelled sale") << number << "127290" << QDate() << QDate() << QList<int>{};
        // A value holding a quote is not a number, and the search finds nothing rather than
        // failing.
        QTest::newRow("not a number") << number << "1273'05" << QDate() << QDate() << QList<int>{};
        // The shift is trimmed before use. The date range includes both ends, so 09/03 to 10/03
        // adds row 5.
        QTest::newRow("shift, spaces around") << shift << " 41 " << QDate() << QDate() << QList<int>{1, 2, 3};
        QTest::newRow("one day") << date << "" << QDate(2026, 3, 10) << QDate(2026, 3, 10) << QList<int>{1, 2, 3};
        QTest::newRow("two days") << date << "" << QDate(2026, 3, 9) << QDate(2026, 3, 10) << QList<int>{1, 2, 3, 5};
    }
    void reprintSearches()
    {
        QFETCH(std::optional<ReprintField>, field);
        QFETCH(QString, value);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, rows);
        Checkout c;
        insertFinishedSales(c.server);
        // reprintSearch only builds SQL and parameters. The test runs them in a read transaction
        // on the server, and countSql with the same parameters must count the same rows.
        const pos::ReprintStatement search = pos::reprintSearch(field, value, from, to);
        data::Statement st(c.server.readTransaction(), search.sql);
        st.bindAll(search.params);
        st.execute();
        QList<int> found;
        while (st.next())
            found << st.value(QStringLiteral("NRCAD")).toInt();
        QCOMPARE(found, rows);
        QCOMPARE(c.server.queryValue(search.countSql, search.params).toInt(), rows.size());
    }

    void reprintSearchRefusals_data()
    {
        QTest::addColumn<std::optional<ReprintField>>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // A missing field or date gives the caption "Atenção"; a blank or spaces-only value and a
        // reversed range give "Erro".
        const QDate day(2026, 3, 10);
        QTest::newRow("no field") << std::optional<ReprintField>() << "1" << day << day << "Atenção"
                                  << "Selecione um campo de pesquisa!";
        QTest::newRow("no sale number") << std::optional(ReprintField::SaleNumber) << "  " << day << day << "Erro"
                                        << "Informe o valor de pesquisa!";
        QTest::newRow("no shift") << std::optional(ReprintField::Shift) << "" << day << day << "Erro"
                                  << "Informe o valor de pesquisa!";
        QTest::newRow("no start") << std::optional(ReprintField::SaleDate) << "" << QDate() << day << "Atenção"
                                  << "Data inicial não informada!";
        QTest::newRow("no end") << std::optional(ReprintField::SaleDate) << "" << day << QDate() << "Atenção"
                                << "Data final não informada!";
        QTest::newRow("start after end") << std::optional(ReprintField::SaleDate) << "" << day.addDays(1) << day
                                         << "Erro"
                                         << "A data inicial não pode ser superior à data final!";
    }
    void reprintSearchRefusals()
    {
        QFETCH(std::optional<ReprintField>, field);
        QFETCH(QString, value);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        try {
            // An invalid QDate in a row stands for a date not given, and is passed as nullopt.
            pos::reprintSearch(field, value, from.isValid() ? std::optional(from) : std::nullopt,
                               to.isValid() ? std::optional(to) : std::nullopt);
            // Reached only when no OperationError was thrown.
            QFAIL("accepted");
        } catch (const platform::OperationError& e) {
            QCOMPARE(e.caption(), caption);
            QCOMPARE(e.text(), text);
        }
    }

    // The second receipt of each sale holds its own items only, whatever
    // rows share its shift, with its first receivable that is not cancelled.
    void reprintOfAFinishedSale_data()
    {
        QTest::addColumn<int>("sale");
        QTest::addColumn<QStringList>("expected");
        // The second copy has "2a Via" after the title, indented by 17. Its column headings differ
        // from the live receipt's, and its totals labels take 25 columns, not 27, so values end at
        // column 40.
        const QStringList head{
            QStringLiteral("MERCADO BOM PRECO"),
            QStringLiteral("RUA DAS FLORES, 120-CENTRO"),
            QStringLiteral("CNPJ:11.222.333/0001-81 IE:123456789110"),
            QStringLiteral("Tel.: (11)3333-4444"),
            sp(6) + QStringLiteral("CUPOM NÃO FISCAL"),
            sp(17) + QStringLiteral("2a Via"),
        };
        const QStringList columns{dashes(), QStringLiteral("ITEM  CÓDIGO           DESCRIÇÃO"),
                                  QStringLiteral("      QTD.UN.VL UNI(R$) DESC VL ITEM(R$)"), dashes()};
        // The payment title is centred in 42 columns, with 12 spaces on each side.
        const QStringList payment{dashes(), QStringLiteral("            FORMA DE PAGAMENTO            "), dashes()};
        // 49,80 + 12,00 = 61,80, less the 1,20 discount, gives 60,60, paid as 30,00 in cash and
        // 30,60 on a debit card.
        QTest::newRow("cash and debit card, one item discounted")
            << 127305
            << head + QStringList{QStringLiteral("VENDA Nº: 127305 10/03/2026 10:42:15"), QStringLiteral("CLIENTE: ")} +
                   columns +
                   QStringList{QStringLiteral("001   7891000100103 ARROZ TIPO 1 5KG"),
                               sp(7) + QStringLiteral("2,000 x 24,90") + sp(9) + QStringLiteral("I1") + sp(4) +
                                   QStringLiteral("49,80"),
                               QStringLiteral("002   78912345") + sp(6) + QStringLiteral("FEIJAO CARIOCA 1KG"),
                               sp(7) + QStringLiteral("1,500 x 8,00") + sp(10) + QStringLiteral("I1") + sp(4) +
                                   QStringLiteral("12,00"),
                               QStringLiteral("desconto") + sp(10) + QStringLiteral("-1,20") + sp(12) +
                                   QStringLiteral("10,80"),
                               dashes(),
                               QStringLiteral("Sub Total...............:") + sp(10) + QStringLiteral("61,80"),
                               QStringLiteral("Desconto................:") + sp(11) + QStringLiteral("1,20"),
                               sp(25) + dashes(15),
                               QStringLiteral("Total...................:") + sp(10) + QStringLiteral("60,60")} +
                   payment +
                   QStringList{QStringLiteral("Dinheiro................:") + sp(10) + QStringLiteral("30,00"),
                               QStringLiteral("Cartao de Debito........:") + sp(10) + QStringLiteral("30,60")};
        // A credit sale shows its customer and a single "A Prazo" payment line of 13,50.
        QTest::newRow("credit, with its customer")
            << 127306
            << head +
                   QStringList{QStringLiteral("VENDA Nº: 127306 10/03/2026 11:05:00"),
                               QStringLiteral("CLIENTE: 5-MARIA DA SILVA")} +
                   columns +
                   QStringList{QStringLiteral("001   789123456789  LEITE INTEGRAL"),
                               sp(7) + QStringLiteral("3,000 x 4,50") + sp(10) + QStringLiteral("I1") + sp(4) +
                                   QStringLiteral("13,50"),
                               dashes(),
                               QStringLiteral("Sub Total...............:") + sp(10) + QStringLiteral("13,50"),
                               QStringLiteral("Desconto................:") + sp(11) + QStringLiteral("0,00"),
                               sp(25) + dashes(15),
                               QStringLiteral("Total...................:") + sp(10) + QStringLiteral("13,50")} +
                   payment +
                   QStringList{QStringLiteral("A Prazo.................:") + sp(10) + QStringLiteral("13,50")};
    }
    void reprintOfAFinishedSale()
    {
        QFETCH(int, sale);
        QFETCH(QStringList, expected);
        Checkout c;
        insertReceiptCompany(c.server);
        insertFinishedSales(c.server);
        // The sale is read back from the server's finished-sale rows and rendered with the company
        // row.
        const std::optional<pos::RecordedSale> finished = pos::readRecordedSale(c.server, sale);
        QVERIFY(finished);
        QCOMPARE(reprint(pos::readReceiptCompany(c.server), *finished), expected);
        // No sale 999 exists in those rows, so nothing is read.
        QVERIFY(!pos::readRecordedSale(c.server, 999));
    }
};

QTEST_GUILESS_MAIN(TstReceipt)
#include "tst_receipt.moc"
