// The sale in progress over real databases: numbering, items and their stock
// reservations, prices, promotions, scale labels, removal, cancel and resume.
#include "checkout_fixture.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "pos/scale_label.h"

#include <QFile>
#include <QTest>

using core::Quantity;
using pos::LookupKey;
using pos::PriceTable;

// Registered so these enums can be QTest data columns.
Q_DECLARE_METATYPE(pos::PriceTable)
Q_DECLARE_METATYPE(pos::LookupKey)
Q_DECLARE_METATYPE(platform::InstallationMode)

namespace {

// Runs fn and returns the text of the OperationError it throws, or an empty string if it returns
// normally; any other exception passes through.
QString refusal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform::OperationError& e) {
        return e.text();
    }
    return {};
}

} // namespace

class TstSaleInProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startComposesTheNumber()
    {
        Checkout c;
        // With the counter at 304 the sale takes 305, written after this fixture's prefix 127 as
        // 127305; the shift is the fixture's open shift.
        c.local.execute(QStringLiteral("update NRVENDA set NRVENDA = 304"));
        c.sale->start();
        QCOMPARE(c.sale->number(), 127305);
        QCOMPARE(c.sale->shift(), 41);
        // Starting records the sale in the install root's nrVenda ini: its number, its start from
        // the fixture clock and a CLIENTE key.
        const platform::IniFile ini(platform::InstallRoot(c.root.path()).nrVendaIni());
        QCOMPARE(ini.readString(QStringLiteral("VENDA"), QStringLiteral("NRVENDA")), QStringLiteral("127305"));
        QCOMPARE(ini.readString(QStringLiteral("VENDA"), QStringLiteral("DATA")),
                 QStringLiteral("10/03/2026 10:30:00"));
        QVERIFY(ini.valueExists(QStringLiteral("VENDA"), QStringLiteral("CLIENTE")));
        QCOMPARE(c.sale->receiptNumber(), QStringLiteral("127305"));
    }

    // After a counter reset the numbers of finished sales come round again.
    void startSkipsNumbersAlreadySold()
    {
        Checkout c;
        c.local.execute(QStringLiteral("update NRVENDA set NRVENDA = 304"));
        // Sales 127305 and 127306 are already on the server, so start passes over both to 127307
        // and stores 307 as the counter.
        for (int n : {127305, 127306})
            c.server.execute(
                QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                               "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, NRAFCAIXA) "
                               "values (?, ?, 1, 'X', 'UN', 1, 1, 1, 0, 1, '2026-01-01', '10:00', 'adm', 1)"),
                {n, n});
        c.sale->start();
        QCOMPARE(c.sale->number(), 127307);
        QCOMPARE(c.local.queryValue(QStringLiteral("select NRVENDA from NRVENDA")).toInt(), 307);
    }

    void startWithoutACounterRow()
    {
        Checkout c;
        // With no counter row numbering starts at 1, giving 1271, and the next start goes on to
        // 1272.
        c.local.execute(QStringLiteral("delete from NRVENDA"));
        c.sale->start();
        QCOMPARE(c.sale->number(), 1271);
        c.sale->start();
        QCOMPARE(c.sale->number(), 1272);
    }

    void startRefusesANumberBeyondTheLimit()
    {
        Checkout c;
        // Prefix 999 with counter 1234567 would make 9991234567, above 2147483647; the sale stays
        // closed, the counter keeps its value and no ini is written.
        c.session.setMachineNumber(QStringLiteral("999"));
        c.local.execute(QStringLiteral("update NRVENDA set NRVENDA = 1234566"));
        const QString text = refusal([&] { c.sale->start(); });
        QVERIFY2(text.contains(QStringLiteral("ultrapassa o limite de 2147483647")), qPrintable(text));
        QVERIFY(!c.sale->isOpen());
        QCOMPARE(c.local.queryValue(QStringLiteral("select NRVENDA from NRVENDA")).toInt(), 1234566);
        QVERIFY(!QFile::exists(platform::InstallRoot(c.root.path()).nrVendaIni()));
    }

    void entriesAddToOneRow_data()
    {
        QTest::addColumn<LookupKey>("key");
        QTest::addColumn<QString>("code");
        QTest::newRow("barcode") << LookupKey::Barcode << "789";
        QTest::newRow("registry code") << LookupKey::RegistryCode << "5";
    }
    void entriesAddToOneRow()
    {
        QFETCH(LookupKey, key);
        QFETCH(QString, code);
        Checkout c;
        c.addProduct({.code = 5,
                      .name = QStringLiteral("ARROZ"),
                      .barcode = QStringLiteral("789"),
                      .price = "3,50",
                      .stock = "10",
                      .unit = "KG"});
        c.sale->start();
        // The first entry makes a new row; the second with the same code is added to it and
        // reports the same row.
        const auto first = c.sale->addItem(QStringLiteral("5"), code, key);
        QVERIFY(first && !first->merged);
        const auto second = c.sale->addItem(QStringLiteral("2,5"), code, key);
        QVERIFY(second && second->merged);
        QCOMPARE(second->row, first->row);
        const QList<pos::SaleItem> items = c.sale->items();
        QCOMPARE(items.size(), 1);
        // 5 + 2,5 = 7,5 units at 3,50 = 26,25, with no discount.
        QCOMPARE(items[0].quantity, qty("7,5"));
        QCOMPARE(items[0].subtotal, money("26,25"));
        QCOMPARE(items[0].total, money("26,25"));
        QCOMPARE(c.sale->total(), money("26,25"));
        // In server mode the reservation takes the 7,5 off the server's stock.
        QCOMPARE(c.stock(c.server, 5), qty("2,5"));
        QCOMPARE(c.stock(c.local, 5), qty("10")); // the server holds the reservation
    }

    // Each posting gives its item's row as reading it again shows it: a new
    // row, a product added to its row, a promotion, a weighed fraction.
    void postingGivesTheRowAsStored_data()
    {
        QTest::addColumn<platform::InstallationMode>("mode");
        QTest::addColumn<bool>("online");
        // The rows place the reservation on the server machine, on the server from a client, and
        // in the client's local copy.
        QTest::newRow("server machine") << platform::InstallationMode::Server << true;
        QTest::newRow("client, reserved on the server") << platform::InstallationMode::Client << true;
        QTest::newRow("client offline") << platform::InstallationMode::Client << false;
    }
    void postingGivesTheRowAsStored()
    {
        QFETCH(platform::InstallationMode, mode);
        QFETCH(bool, online);
        Checkout c(mode);
        c.online = online;
        c.addProduct({.code = 5,
                      .name = QStringLiteral("ARROZ"),
                      .barcode = QStringLiteral("789"),
                      .price = "3,33",
                      .stock = "10"});
        c.addProduct({.code = 6, .name = QStringLiteral("QUEIJO"), .price = "39,99", .stock = "10", .unit = "KG"});
        // Product 6 gets a promotion ending today and a group name in both databases, since an
        // offline client reads the local copy.
        for (data::Connection* db : {&c.server, &c.local})
            db->execute(QStringLiteral("update PRODUTO set APLICAR_DESCONTO = 1, VLDESC = 0.35, PCTDESC = 5, "
                                       "DATA_LIMITE_DESCONTO = '2026-03-10', NMGRUPO = 'FRIOS' where CODPROD = 6"));
        // Turns an item into strings so any differing field shows in the failure output;
        // reservedIn is included, so the place of the reservation must match too.
        const auto fields = [](const pos::SaleItem& i) {
            return QStringList{QString::number(i.row),
                               QString::number(i.productCode),
                               i.barcode,
                               i.name,
                               i.unit,
                               i.groupName,
                               i.makerName,
                               core::ptbr::quantity(i.quantity),
                               core::ptbr::money(i.unitPrice),
                               core::ptbr::money(i.subtotal),
                               core::ptbr::money(i.unitDiscount),
                               core::ptbr::money(i.discountPercent),
                               core::ptbr::money(i.totalDiscount),
                               core::ptbr::money(i.total),
                               QString::number(int(i.reservedIn))};
        };
        c.sale->start();
        // Each product is entered twice, so the third and fourth postings add to rows already
        // there; rice is looked up by barcode, cheese by registry code 6.
        const std::pair<Quantity, QString> entries[] = {{qty("2"), QStringLiteral("789")},
                                                        {Quantity::fromUnits(3335), QStringLiteral("6")},
                                                        {qty("1"), QStringLiteral("789")},
                                                        {qty("0,5"), QStringLiteral("6")}};
        for (const auto& [quantity, code] : entries) {
            const auto added = c.sale->addItem(
                quantity, code, code == QLatin1String("789") ? LookupKey::Barcode : LookupKey::RegistryCode);
            QVERIFY(added);
            QCOMPARE(added->item.row, added->row);
            // The item addItem returned must equal, field by field, what reading its row again
            // gives.
            QCOMPARE(fields(added->item), fields(c.sale->item(added->row).value()));
        }
        QCOMPARE(c.rows(), 2);
    }

    // Products sold by the unit or the piece take whole quantities only;
    // a refused quantity reserves nothing.
    void quantityFollowsTheUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        // %1 is the unit in upper case, as the lower-case row shows.
        const QString whole =
            QStringLiteral("O produto ARROZ é vendido por unidade (%1): informe uma quantidade inteira!");
        QTest::newRow("UN, whole") << "UN"
                                   << "3"
                                   << "";
        // A whole quantity written with decimals is still accepted.
        QTest::newRow("UN, whole with decimals") << "UN"
                                                 << "3,000"
                                                 << "";
        QTest::newRow("UN, fraction") << "UN"
                                      << "2,5" << whole.arg(QStringLiteral("UN"));
        QTest::newRow("un, lower case") << "un"
                                        << "0,001" << whole.arg(QStringLiteral("UN"));
        QTest::newRow("PC, fraction") << "PC"
                                      << "1,5" << whole.arg(QStringLiteral("PC"));
        QTest::newRow("KG, fraction") << "KG"
                                      << "0,750"
                                      << "";
        QTest::newRow("DZ, half a dozen") << "DZ"
                                          << "0,5"
                                          << "";
    }

    void quantityFollowsTheUnit()
    {
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        Checkout c;
        const QByteArray unitText = unit.toUtf8();
        c.addProduct({.code = 5,
                      .name = QStringLiteral("ARROZ"),
                      .barcode = QStringLiteral("789"),
                      .stock = "10",
                      .unit = unitText.constData()});
        c.sale->start();
        QString said;
        try {
            c.sale->addItem(quantity, QStringLiteral("789"), LookupKey::Barcode);
        } catch (const platform::OperationError& e) {
            said = e.text();
        }
        QCOMPARE(said, refusal);
        // An accepted quantity comes off the server stock; a refused one leaves 10 and no row.
        QCOMPARE(c.stock(c.server, 5),
                 refusal.isEmpty() ? qty("10") - *core::ptbr::parseQuantity(quantity) : qty("10"));
        QCOMPARE(c.sale->items().size(), refusal.isEmpty() ? 1 : 0);
    }

    void unknownCodeChangesNothing()
    {
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.sale->start();
        // An unknown barcode and a non-numeric registry code make addItem return an empty result
        // instead of throwing.
        QVERIFY(!c.sale->addItem(QStringLiteral("1"), QStringLiteral("788"), LookupKey::Barcode));
        QVERIFY(!c.sale->addItem(QStringLiteral("1"), QStringLiteral("ABC"), LookupKey::RegistryCode));
        QCOMPARE(c.rows(), 0);
        QCOMPARE(c.stock(c.server, 5), qty("10"));
    }

    void refusedQuantitiesChangeNothing_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("beyond stock") << "3"
                                      << "Quantidade não disponível no estoque\r\rProduto: ARROZ\rEstoque atual: 2,5";
        QTest::newRow("zero") << "0"
                              << "Quantidade inválida!";
        // Four decimal places are refused with the same text as zero.
        QTest::newRow("four decimals") << "1,0001"
                                       << "Quantidade inválida!";
    }
    void refusedQuantitiesChangeNothing()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "2,5"});
        c.sale->start();
        QCOMPARE(refusal([&] { c.sale->addItem(quantity, QStringLiteral("789"), LookupKey::Barcode); }), message);
        QCOMPARE(c.rows(), 0);
        QCOMPARE(c.stock(c.server, 5), qty("2,5"));
    }

    void priceTables_data()
    {
        QTest::addColumn<PriceTable>("table");
        QTest::addColumn<QString>("price");
        QTest::newRow("I") << PriceTable::I << "10,00";
        QTest::newRow("II") << PriceTable::II << "9,00";
        // A table with no price still takes the item at 0,00; only scale price labels refuse it
        // (priceLabelsNeedAPrice).
        QTest::newRow("III without a price") << PriceTable::III << "0,00";
    }
    void priceTables()
    {
        QFETCH(PriceTable, table);
        QFETCH(QString, price);
        Checkout c;
        c.addProduct({.code = 5,
                      .name = QStringLiteral("ARROZ"),
                      .barcode = QStringLiteral("789"),
                      .price = "10,00",
                      .stock = "10"});
        // Table II reads VLVENDA2, set to 9 on every server product, of which there is one.
        c.server.execute(QStringLiteral("update PRODUTO set VLVENDA2 = 9"));
        c.sale->start();
        c.sale->setPriceTable(table);
        QVERIFY(c.sale->addItem(QStringLiteral("2"), QStringLiteral("789"), LookupKey::Barcode));
        QCOMPARE(core::ptbr::money(c.sale->items().value(0).unitPrice), price);
    }

    void promotionUntilItsLastDay_data()
    {
        QTest::addColumn<QDate>("limit");
        QTest::addColumn<QString>("discount");
        // The promotion holds through its last day, the fixture's today; one ended yesterday or
        // with no last day gives nothing, though APLICAR_DESCONTO is set.
        QTest::newRow("last day today") << QDate(2026, 3, 10) << "1,00";
        QTest::newRow("ended yesterday") << QDate(2026, 3, 9) << "0,00";
        QTest::newRow("no last day") << QDate() << "0,00";
    }
    void promotionUntilItsLastDay()
    {
        QFETCH(QDate, limit);
        QFETCH(QString, discount);
        Checkout c;
        c.addProduct({.code = 5,
                      .name = QStringLiteral("ARROZ"),
                      .barcode = QStringLiteral("789"),
                      .price = "5,00",
                      .stock = "10"});
        c.server.execute(QStringLiteral("update PRODUTO set APLICAR_DESCONTO = 1, VLDESC = 0.5, PCTDESC = 10, "
                                        "DATA_LIMITE_DESCONTO = ?"),
                         {limit.isValid() ? QVariant(limit) : QVariant()});
        c.sale->start();
        QVERIFY(c.sale->addItem(QStringLiteral("2"), QStringLiteral("789"), LookupKey::Barcode));
        const pos::SaleItem item = c.sale->items().value(0);
        QCOMPARE(core::ptbr::money(item.totalDiscount), discount);
        // The total is the 2 × 5,00 = 10,00 subtotal less the discount.
        QCOMPARE(item.total, money("10,00") - item.totalDiscount);
    }

    // Every preset's sample label enters the product it names, in the
    // quantity it carries (a price divided by the unit price).
    void scaleLabels_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("entry");
        // The presets read codes of four, five or six digits, hence three products; labels A and D
        // carry a price, 6,17 × 2,00 = 12,34, while the rest carry the weight 1,234 itself.
        QTest::newRow("A") << 0 << "2123400012349"
                           << "6,17*1234";
        QTest::newRow("B") << 1 << "2123400012345"
                           << "1,234*1234";
        QTest::newRow("C") << 2 << "2123400012345"
                           << "1,234*1234";
        QTest::newRow("D") << 3 << "2123450012347"
                           << "6,17*12345";
        QTest::newRow("E") << 4 << "2123450012343"
                           << "1,234*12345";
        QTest::newRow("F") << 5 << "2123450012343"
                           << "1,234*12345";
        QTest::newRow("G") << 6 << "2123456012340"
                           << "1,234*123456";
        QTest::newRow("H") << 7 << "2123456012340"
                           << "1,234*123456";
    }
    void scaleLabels()
    {
        QFETCH(int, preset);
        QFETCH(QString, label);
        QFETCH(QString, entry);
        Checkout c;
        c.addProduct({.code = 1,
                      .name = QStringLiteral("QUEIJO"),
                      .barcode = QStringLiteral("1234"),
                      .price = "2,00",
                      .stock = "50",
                      .unit = "KG"});
        c.addProduct({.code = 2,
                      .name = QStringLiteral("PRESUNTO"),
                      .barcode = QStringLiteral("12345"),
                      .price = "2,00",
                      .stock = "50",
                      .unit = "KG"});
        c.addProduct({.code = 3,
                      .name = QStringLiteral("MORTADELA"),
                      .barcode = QStringLiteral("123456"),
                      .price = "2,00",
                      .stock = "50",
                      .unit = "KG"});
        c.sale->start();
        // Looked up by barcode whatever the search mode.
        const QString decoded = c.sale->scaleEntry(pos::scalePresets().at(preset).layout, label);
        QCOMPARE(decoded, entry);
        const QStringList pair = decoded.split(QLatin1Char('*'));
        // The split text is entered as an ordinary typed quantity and barcode.
        QVERIFY(c.sale->addItem(pair[0], pair[1], LookupKey::Barcode));
        const pos::SaleItem item = c.sale->items().value(0);
        QCOMPARE(item.barcode, pair[1]);
        QCOMPARE(item.quantity, *core::ptbr::parseQuantity(pair[0]));
    }

    void priceLabelsNeedAPrice_data()
    {
        QTest::addColumn<PriceTable>("table");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no price in table I") << PriceTable::I << "1234"
                                             << "Não foi definido valor de venda na Tabela I para este item!";
        QTest::newRow("no price in table II") << PriceTable::II << "1234"
                                              << "Não foi definido valor de venda na Tabela II para este item!";
        QTest::newRow("unknown product") << PriceTable::I << "4321"
                                         << "Item não localizado!";
    }
    void priceLabelsNeedAPrice()
    {
        QFETCH(PriceTable, table);
        QFETCH(QString, barcode);
        QFETCH(QString, message);
        Checkout c;
        c.addProduct({.code = 1, .name = QStringLiteral("QUEIJO"), .barcode = barcode, .price = "0,00", .stock = "50"});
        c.sale->start();
        c.sale->setPriceTable(table);
        QCOMPARE(
            refusal([&] { c.sale->scaleEntry(pos::scalePresets().at(0).layout, QStringLiteral("2123400012349")); }),
            message);
    }

    void removalReturnsItsStock()
    {
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.addProduct({.code = 6,
                      .name = QStringLiteral("FEIJAO"),
                      .barcode = QStringLiteral("790"),
                      .stock = "10",
                      .unit = "KG"});
        c.sale->start();
        const auto rice = c.sale->addItem(QStringLiteral("3"), QStringLiteral("789"), LookupKey::Barcode);
        c.sale->addItem(QStringLiteral("2,5"), QStringLiteral("790"), LookupKey::Barcode);
        // Removing the rice returns its 3 to the server; the beans keep their 2,5 reserved.
        c.sale->removeItem(rice->row);
        QCOMPARE(c.stock(c.server, 5), qty("10"));
        QCOMPARE(c.stock(c.server, 6), qty("7,5"));
        QCOMPARE(c.rows(), 1);
        // A row already removed cannot be removed again.
        QCOMPARE(refusal([&] { c.sale->removeItem(rice->row); }),
                 QStringLiteral("Nenhum item selecionado para exclusão!"));
    }

    void cancelReturnsAllStock()
    {
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.addProduct({.code = 6, .name = QStringLiteral("FEIJAO"), .barcode = QStringLiteral("790"), .stock = "10"});
        c.sale->start();
        c.sale->addItem(QStringLiteral("3"), QStringLiteral("789"), LookupKey::Barcode);
        c.sale->addItem(QStringLiteral("4"), QStringLiteral("790"), LookupKey::Barcode);
        // The third entry is added to the rice row (3 + 1).
        c.sale->addItem(QStringLiteral("1"), QStringLiteral("789"), LookupKey::Barcode);
        // Cancel returns every reservation, deletes all rows, closes the sale and removes the
        // nrVenda ini.
        c.sale->cancel();
        QCOMPARE(c.stock(c.server, 5), qty("10"));
        QCOMPARE(c.stock(c.server, 6), qty("10"));
        QCOMPARE(c.rows(), 0);
        QVERIFY(!c.sale->isOpen());
        QVERIFY(!QFile::exists(platform::InstallRoot(c.root.path()).nrVendaIni()));
    }

    // The program ended mid-sale: the next one takes the sale up with its
    // number and shift, and cancelling it returns the stock.
    void resumeAfterTheProgramEnded()
    {
        Checkout c;
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.local.execute(QStringLiteral("update NRVENDA set NRVENDA = 56"));
        c.sale->start();
        c.sale->addItem(QStringLiteral("4"), QStringLiteral("789"), LookupKey::Barcode);
        // Destroying the sale without cancelling leaves its rows and ini behind, as if the program
        // had ended.
        c.sale.reset();
        // A newer shift opens afterwards; the resumed sale must keep its own shift 41.
        c.cash.shiftOpened({.number = 99,
                            .cashRegister = QStringLiteral("CAIXA 01"),
                            .openingDate = {},
                            .openingTime = {},
                            .openedBy = {},
                            .openingBalance = {}});

        auto resumed = c.newSale();
        QVERIFY(resumed->resume());
        // The counter went from 56 to 57, after prefix 127: 12757.
        QCOMPARE(resumed->number(), 12757);
        QCOMPARE(resumed->shift(), 41);
        QCOMPARE(resumed->items().size(), 1);
        QCOMPARE(resumed->total(), money("4,00"));
        QCOMPARE(resumed->receiptStart(), QStringLiteral("10/03/2026 10:30:00"));
        resumed->cancel();
        QCOMPARE(c.stock(c.server, 5), qty("10"));
        // After the cancel nothing is left to resume.
        QVERIFY(!c.newSale()->resume());
    }

    // Offline, stock is reserved in the terminal's copy of the products and
    // given back there, whatever the connection state is by then.
    void offlineReservationsStayLocal()
    {
        Checkout c(platform::InstallationMode::Client);
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.online = false;
        c.sale->start();
        // Offline the 4 units come off the local copy only, and the item is marked as reserved
        // there.
        const auto added = c.sale->addItem(QStringLiteral("4"), QStringLiteral("789"), LookupKey::Barcode);
        QCOMPARE(c.stock(c.local, 5), qty("6"));
        QCOMPARE(c.stock(c.server, 5), qty("10"));
        QCOMPARE(c.sale->items().value(0).reservedIn, data::Role::Local);

        c.online = true;
        // Online again, the same product is reserved on the server and gets a row of its own
        // instead of joining the locally reserved one.
        const auto online = c.sale->addItem(QStringLiteral("1"), QStringLiteral("789"), LookupKey::Barcode);
        QVERIFY(online && !online->merged);
        QCOMPARE(c.stock(c.server, 5), qty("9"));
        // Removing the local row returns its 4 to the local copy; the server keeps its 1 held.
        c.sale->removeItem(added->row);
        QCOMPARE(c.stock(c.local, 5), qty("10"));
        QCOMPARE(c.stock(c.server, 5), qty("9"));
        c.sale->cancel();
        QCOMPARE(c.stock(c.server, 5), qty("10"));
    }

    // Stock held on the server cannot go back while the server is out of
    // reach: the item stays in the sale.
    void serverReservationsWaitForTheServer()
    {
        Checkout c(platform::InstallationMode::Client);
        c.addProduct({.code = 5, .name = QStringLiteral("ARROZ"), .barcode = QStringLiteral("789"), .stock = "10"});
        c.sale->start();
        // Still online, so this reservation is held on the server.
        c.sale->addItem(QStringLiteral("4"), QStringLiteral("789"), LookupKey::Barcode);
        c.online = false;
        c.server.close();
        // With the server out of reach, cancel is refused and the row stays; the local stock never
        // held anything.
        QCOMPARE(refusal([&] { c.sale->cancel(); }),
                 QStringLiteral("O estoque de \"ARROZ\" está reservado no Servidor, que não está acessível.\r\n"
                                "O item continua na venda: exclua-o ou cancele a venda quando a conexão voltar."));
        QCOMPARE(c.rows(), 1);
        QCOMPARE(c.stock(c.local, 5), qty("10"));
    }

    void startOnAClientThatLostTheServer()
    {
        Checkout c(platform::InstallationMode::Client);
        c.server.close();
        // A client that cannot reach the server refuses to start a sale.
        QCOMPARE(refusal([&] { c.sale->start(); }),
                 QStringLiteral(
                     "Não foi possível realizar esta operação.\r\nVerifique o status da conexão com o Servidor!"));
        QVERIFY(!c.sale->isOpen());
    }
};

QTEST_GUILESS_MAIN(TstSaleInProgress)
#include "tst_sale_in_progress.moc"
