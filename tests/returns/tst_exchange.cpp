// Exchanging goods: the rules of the items given back and the products
// taken, what recording writes whatever the payment, that it happens
// completely or not at all whatever step fails, and that two terminals
// never give back more than was sold.
#include "returns/exchange_fixture.h"
#include "support/fault_sweep.h"

#include "cash/shift_totals.h"
#include "returns/exchange_receipt.h"
#include "returns/sale_cancellation.h"

#include <QTest>

using returns::ExchangePaymentKind;

namespace {

// Ten of barcode 789, the 10,00 ARROZ, sold by most recording tests.
const QStringList TenRice{QStringLiteral("10*789")};

// Tendered equals the total, so the sale gives no change.
pos::SalePayment saleInCash(const char* total)
{
    return {.kind = pos::PaymentKind::Cash,
            .total = money(total),
            .split = {money(total), {}, {}},
            .tendered = money(total),
            .customer = {},
            .credit = std::nullopt,
            .card = std::nullopt};
}

// One sold row of ARROZ at 10,00 in sale 1. Quantity and exchanged are ptbr strings such as "5"
// and "2", where exchanged is what earlier exchanges already gave back.
returns::SoldItem soldRice(const char* quantity, const char* exchanged)
{
    returns::SoldItem i;
    i.row = 1;
    i.sale = 1;
    i.barcode = QStringLiteral("789");
    i.product = 5;
    i.name = QStringLiteral("ARROZ");
    i.unit = QStringLiteral("UN");
    i.quantity = qty(quantity);
    i.exchanged = qty(exchanged);
    i.price = money("10,00");
    return i;
}

// Builds an exchange in memory with sale 1 already chosen, so the item and finishing rules can be
// checked without a database.
returns::Exchange withSale(const QList<returns::SoldItem>& items)
{
    returns::Exchange x(1, 1271);
    x.chooseSale({.number = 1,
                  .total = {},
                  .payment = QStringLiteral("Dinheiro"),
                  .seller = QStringLiteral("caixa"),
                  .date = QDate(2026, 3, 10),
                  .items = items});
    return x;
}

// Only code and name are set; addTaken receives the price separately.
pos::SaleProduct product(int code, const QString& name)
{
    pos::SaleProduct p;
    p.code = code;
    p.name = name;
    return p;
}

// Gives the failure text that failureOf reports for work; the success rows expect an empty text.
QString said(const std::function<void()>& work) { return failureOf(work); }

} // namespace

class TstExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What may be given back of an item of the earlier sale.
    void returnRules_data()
    {
        QTest::addColumn<QString>("sold");      // quantity sold
        QTest::addColumn<QString>("exchanged"); // TROCADO
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 sold, 2 back earlier: 3 more") << "5"
                                                        << "2"
                                                        << "3" << QString();
        // 2 already back plus 4 now makes 6, more than the 5 sold, so the refusal states both
        // figures.
        QTest::newRow("5 sold, 2 back earlier: 4 refused")
            << "5"
            << "2"
            << "4"
            << "A QUATIDADE TOTAL DEVOLVIDA NÃO PODE SER MAIOR \r\nQUE A QUANTIDADE ORIGINAL DA VENDA\r\rEste produto ja "
               "teve 2,000 UN devolvida(s) anteriormente.\r\rQuantidade original da venda deste produto: 5,000 UN.";
        QTest::newRow("above the quantity sold") << "5"
                                                 << "0"
                                                 << "6"
                                                 << "A quantidade devolvida não pode ser maior \r\nque a quantidade "
                                                    "original da venda!";
        QTest::newRow("everything given back already") << "5"
                                                       << "5"
                                                       << "1"
                                                       << "Este item já foi devolvido!";
        // A zero quantity is refused before the quantities sold are compared.
        QTest::newRow("quantity 0") << "5"
                                    << "0"
                                    << "0"
                                    << "Informe a quantidade a ser devolvida!";
    }
    void returnRules()
    {
        QFETCH(QString, sold);
        QFETCH(QString, exchanged);
        QFETCH(QString, returned);
        QFETCH(QString, text);
        // soldRice and qty take char pointers, so the data strings pass through UTF-8.
        returns::Exchange x = withSale({soldRice(sold.toUtf8().constData(), exchanged.toUtf8().constData())});
        QCOMPARE(
            said([&] { x.addReturned(x.itemWithBarcode(QStringLiteral("789")), qty(returned.toUtf8().constData())); }),
            text);
        // A refused return adds nothing; an accepted one adds exactly one row.
        QCOMPARE(x.returned().size(), text.isEmpty() ? 1 : 0);
    }

    // The same product twice, a barcode not in the sale, no sale chosen, and
    // the sale that cannot change once an item is given back.
    void refusesOtherReturns()
    {
        // A fresh exchange has no sale, so anything requiring one is refused.
        returns::Exchange x(1, 1271);
        QCOMPARE(said([&] { x.requireSale(); }), QStringLiteral("O número da venda não foi informado!"));
        returns::SoldItem again = soldRice("5", "0");
        again.row = 2;
        // Two rows of the same barcode: giving back one row refuses the other as the same item.
        x = withSale({soldRice("5", "0"), again});
        QCOMPARE(said([&] { x.itemWithBarcode(QStringLiteral("111")); }), QStringLiteral("Item não localizado!"));
        x.addReturned(x.sale().items[0], qty("1"));
        QCOMPARE(said([&] { x.addReturned(x.sale().items[1], qty("1")); }),
                 QStringLiteral("Este item já foi adicionado!"));
        // A sale cannot be changed while any item is given back; removing the only returned row
        // allows it again.
        QVERIFY(!x.canChooseSale());
        x.removeReturned(0);
        QVERIFY(x.canChooseSale());
    }

    // "Finalizar (F7)": items on both sides, and no refund through an
    // exchange; equal totals charge 0.
    void finishChecks_data()
    {
        QTest::addColumn<QString>("returned"); // quantity of ARROZ 10,00 given back
        QTest::addColumn<QString>("taken");    // value of the product taken
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("charged");
        QTest::newRow("nothing given back") << ""
                                            << "10,00"
                                            << "Informe ao menos 1 item para devolução!"
                                            << "";
        QTest::newRow("nothing taken") << "1"
                                       << ""
                                       << "Informe ao menos 1 item a ser levado na troca!"
                                       << "";
        // 2 back at 10,00 is 20,00, and 19,99 taken is below it, so the exchange would be a
        // refund.
        QTest::newRow("taken below returned") << "2"
                                              << "19,99"
                                              << "O total a ser levado deve ser igual ou superior ao total devolvido!"
                                              << "";
        QTest::newRow("equal totals") << "2"
                                      << "20,00"
                                      << ""
                                      << "0,00";
        // 15,00 taken less 10,00 given back leaves 5,00 to pay.
        QTest::newRow("difference to pay") << "1"
                                           << "15,00"
                                           << ""
                                           << "5,00";
    }
    void finishChecks()
    {
        QFETCH(QString, returned);
        QFETCH(QString, taken);
        QFETCH(QString, text);
        QFETCH(QString, charged);
        returns::Exchange x = withSale({soldRice("5", "0")});
        // Rows with an empty column skip that side, so the refusal for a missing side can be
        // reached.
        if (!returned.isEmpty())
            x.addReturned(x.sale().items[0], qty(returned.toUtf8().constData()));
        if (!taken.isEmpty())
            x.addTaken(product(6, QStringLiteral("FEIJAO")), money(taken.toUtf8().constData()), qty("1"), {});
        QCOMPARE(said([&] { x.checkFinish(); }), text);
        if (text.isEmpty())
            QCOMPARE(core::ptbr::money(x.charge().charged), charged);
    }

    // A taken row's own discount, and the finishing's discount spread over
    // every taken product: the percentage with two decimals replaces the
    // typed one, and the items charge exactly the difference.
    void discounts()
    {
        returns::Exchange x = withSale({soldRice("10", "0")});
        // The typed 10 is a percentage: 10 % of 20,00 is a unit discount of 2,00, times 2 units is
        // 4,00, and 40,00 less 4,00 charges 36,00. addTaken returns the new row's id.
        const int typed = x.addTaken(product(6, QStringLiteral("FEIJAO")), money("20,00"), qty("2"), money("10"));
        const returns::TakenProduct& t = x.taken().first();
        QCOMPARE(core::ptbr::money(t.unitDiscount()), QStringLiteral("2,00"));
        QCOMPARE(core::ptbr::money(t.totalDiscount()), QStringLiteral("4,00"));
        QCOMPARE(core::ptbr::money(t.charged()), QStringLiteral("36,00"));
        // Rows are removed by their id, not by their position in the list.
        x.removeTaken(typed);

        // 150,00 taken, 100,00 given back: 50,00 to pay, 66,67 %.
        x.addReturned(x.sale().items[0], qty("10"));
        x.addTaken(product(6, QStringLiteral("FEIJAO")), money("20,00"), qty("3"), money("10"));
        x.addTaken(product(7, QStringLiteral("MILHO")), money("30,00"), qty("3"), {});
        const returns::ExchangeCharge charge = x.charge();
        // FEIJAO 3 × 20,00 = 60,00 less 10 % is 54,00; with MILHO 3 × 30,00 = 90,00 that makes
        // 144,00.
        QCOMPARE(core::ptbr::money(charge.account), QStringLiteral("144,00")); // the typed 10 % still counted
        // Removes the first FEIJAO by its id and adds another, so the list now holds MILHO
        // followed by a new FEIJAO.
        x.removeTaken(x.taken().first().id);
        x.addTaken(product(6, QStringLiteral("FEIJAO")), money("20,00"), qty("3"), money("10"));
        const int last = x.taken().last().id;
        // The new row must have its own id; if ids were reused, the wrong row would be removed and
        // the checks below would fail.
        x.removeTaken(last); // removes its own row, not the first FEIJAO
        QCOMPARE(x.taken().size(), 1);
        QCOMPARE(x.taken().first().product.code, 7);
        // Without its own discount: 60,00 + 90,00 = 150,00 taken against 100,00 given back, so
        // 50,00 is charged and 100 / 150 gives 66,67 % off.
        x.addTaken(product(6, QStringLiteral("FEIJAO")), money("20,00"), qty("3"), {});
        const returns::ExchangeCharge fifty = x.charge();
        // The percentage is rounded to two decimals, and it replaces the discount typed on the
        // taken rows.
        QCOMPARE(core::ptbr::money(fifty.discountPercent), QStringLiteral("66,67"));
        QCOMPARE(core::ptbr::money(fifty.charged), QStringLiteral("50,00"));
        const QList<returns::NewSaleItem> items = returns::spreadDiscount(x.taken(), fifty);
        core::Money sum;
        for (const returns::NewSaleItem& i : items) {
            QCOMPARE(core::ptbr::money(i.discountPercent), QStringLiteral("66,67"));
            // Each item's unit discount uses the rounded 66,67, not the exact ratio.
            QCOMPARE(i.unitDiscount, i.taken->price * money("66,67") / money("100"));
            sum += i.charged;
        }
        // The items must still add up to exactly the 50,00 charged, whatever the rounding of each
        // unit discount.
        QCOMPARE(core::ptbr::money(sum), QStringLiteral("50,00"));
    }

    // The receipt's totals block and the return note: the values start in
    // one column whatever their width, and the TOTAL line ends in column 40.
    void receiptTexts()
    {
        returns::Exchange x = withSale({soldRice("10", "0")});
        x.addReturned(x.sale().items[0], qty("10"));
        pos::SaleProduct milho = product(7, QStringLiteral("MILHO"));
        milho.barcode = QStringLiteral("791");
        x.addTaken(milho, money("30,00"), qty("5"), {});
        // 10 × 10,00 back and 5 × 30,00 taken give 150,00, a 100,00 discount and 50,00 to pay. The
        // labels "SUB-TOTAL " and "*DESCONTO " are 10 wide and "TOTAL " is 6 wide, so 25 + 10 and
        // 29 + 6 spaces start every value after column 35; 29 + 11 characters end the TOTAL line
        // in column 40.
        QCOMPARE(
            returns::exchange_receipt::totals(x, QStringLiteral("caixa")),
            (QStringList{
                QString(42, QLatin1Char('-')), QString(25, QLatin1Char(' ')) + QStringLiteral("SUB-TOTAL 150,00"),
                QString(25, QLatin1Char(' ')) + QStringLiteral("*DESCONTO 100,00"),
                QString(29, QLatin1Char(' ')) + QStringLiteral("TOTAL 50,00"), QString(42, QLatin1Char('-')),
                QStringLiteral("VENDEDOR: caixa"), QString(42, QLatin1Char('-')), QStringLiteral("  Balcora       "),
                QStringLiteral("            www.balcora.com.br"), QString(42, QLatin1Char('-')),
                QStringLiteral("       Documento sem valor fiscal.        "), QString(42, QLatin1Char('-')),
                QStringLiteral("* Desconto referente à Troca 1"), QString(42, QLatin1Char('-'))}));
        // Two lines for each taken product: its position, barcode and name, then quantity × price,
        // the code shown, and the item total.
        QCOMPARE(returns::exchange_receipt::takenBlocks(x.taken()),
                 (QStringList{QStringLiteral("001   791           MILHO"),
                              QStringLiteral("       5,000 x 30,00         I1   150,00")}));
        pos::ReceiptCompany shop{QStringLiteral("MERCADO BOM PRECO"),
                                 QStringLiteral("RUA A"),
                                 QStringLiteral("10"),
                                 QStringLiteral("CENTRO"),
                                 QStringLiteral("12.345.678/0001-95"),
                                 QStringLiteral("ISENTO"),
                                 QStringLiteral("(11) 5555-0000")};
        const QStringList note = returns::exchange_receipt::returnNote(shop, x, QStringLiteral("11/03/2026 16:20:05"),
                                                                       QStringLiteral("caixa"));
        // The first 12 lines are the shop header, the exchange number with its time stamp, an
        // empty customer, the original sale and the column headings.
        QCOMPARE(note.mid(0, 12),
                 (QStringList{
                     QStringLiteral("MERCADO BOM PRECO"), QStringLiteral("RUA A, 10-CENTRO"),
                     QStringLiteral("CNPJ: 12.345.678/0001-95  I.E: ISENTO"), QStringLiteral("Tel.: (11) 5555-0000"),
                     QStringLiteral("  COMPROVANTE DE DEVOLUÇÃO"), QStringLiteral("TROCA Nº: 1 11/03/2026 16:20:05"),
                     QStringLiteral("CLIENTE: "), QStringLiteral("VENDA ORIGINAL: 1"), QString(42, QLatin1Char('-')),
                     QStringLiteral("ITEM  CÓDIGO           DESCRIÇÃO"),
                     QStringLiteral("      QTD.UN.VL UNI(R$) DESC VL ITEM(R$)"), QString(42, QLatin1Char('-'))}));
        // The given-back item, then its total: 10 × 10,00 = 100,00, with 28 + 12 characters ending
        // the line in column 40.
        QCOMPARE(note.mid(12, 4),
                 (QStringList{QStringLiteral("001   789           ARROZ"),
                              QStringLiteral("      10,000 x 10,00         I1   100,00"), QString(42, QLatin1Char('-')),
                              QString(28, QLatin1Char(' ')) + QStringLiteral("TOTAL 100,00")}));
        QCOMPARE(note.last(), QString(42, QLatin1Char('-')));
        // setCustomer fills the third line of a header built without the optional first argument.
        QStringList receipt =
            returns::exchange_receipt::header(std::nullopt, 1271, QStringLiteral("11/03/2026 16:20:05"));
        returns::exchange_receipt::setCustomer(receipt, QStringLiteral("1-MARIA SILVA"));
        QCOMPARE(receipt.mid(0, 3), (QStringList{QStringLiteral("      CUPOM NÃO FISCAL"),
                                                 QStringLiteral("VENDA Nº: 1271 11/03/2026 16:20:05"),
                                                 QStringLiteral("CLIENTE: 1-MARIA SILVA")}));
    }

    // The taken-product field takes a barcode or, with the terminal's scale
    // layout, a scale label and the quantity it carries.
    void takenByBarcodeOrScaleLabel_data()
    {
        // Index into scalePresets(); preset 0 reads a price label and preset 1 a weight label.
        QTest::addColumn<int>("preset"); // -1: no scale layout
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found"); // "name|quantity", "" for nothing, else the refusal
        QTest::newRow("barcode") << 0 << "790"
                                 << "FEIJAO|-";
        // The quantity comes from the value the label carries and the product's price, 12,34 ÷
        // 2,00 = 6,170 KG.
        QTest::newRow("price label: 12,34 at 2,00") << 0 << "2123400012349"
                                                    << "QUEIJO|6,170";
        QTest::newRow("weight label") << 1 << "2123400012345"
                                      << "QUEIJO|1,234";
        // Without a scale layout the label is looked up as a plain barcode; nothing is found and
        // nothing is refused.
        QTest::newRow("label without a scale layout") << -1 << "2123400012349"
                                                      << "";
        QTest::newRow("unknown code") << 0 << "111"
                                      << "";
        // A label the scale layout reads, but of a product that does not exist, is refused instead
        // of ignored.
        QTest::newRow("price label of an unknown product") << 0 << "2999900012349"
                                                           << "Item não localizado!";
    }
    void takenByBarcodeOrScaleLabel()
    {
        QFETCH(int, preset);
        QFETCH(QString, code);
        QFETCH(QString, found);
        ExchangeShop s;
        s.addProduct({.code = 8,
                      .name = QStringLiteral("QUEIJO"),
                      .barcode = QStringLiteral("1234"),
                      .price = "2,00",
                      .stock = "50",
                      .unit = "KG"});
        // The product takes the chosen preset's layout, or no layout at all.
        const std::optional<pos::ScaleLayout> layout =
            preset < 0 ? std::nullopt : std::optional(pos::scalePresets().at(preset).layout);
        std::optional<returns::ExchangeDesk::Taken> taken;
        const QString refused = said([&] { taken = s.desk.findTaken(code, pos::PriceTable::I, layout); });
        // When nothing is found, the text compared is the refusal, which is empty for codes that
        // were simply not found.
        if (!taken)
            QCOMPARE(refused, found);
        else
            QCOMPARE(taken->product.name + QLatin1Char('|') +
                         (taken->quantity ? core::ptbr::quantity(*taken->quantity) : QStringLiteral("-")),
                     found);
    }

    // What recording writes for each way of paying: stock back and out,
    // TROCADO, the new sale, the cash entry or the receivables; recording
    // again (the finishing closed after "Ok" and "Finalizar (F7)" pressed
    // again) finds it recorded and writes nothing.
    void recordsTheExchange_data()
    {
        QTest::addColumn<ExchangePaymentKind>("kind");
        QTest::addColumn<QString>("taken"); // FEIJAO 8,60
        QTest::addColumn<QStringList>("sale");
        QTest::addColumn<QStringList>("money"); // CAIXA or CAR rows of the new sale
        QTest::addColumn<QStringList>("maria"); // CREDUS, CREDREST
        // Customer 1's CREDUS and CREDREST as they stand before any exchange.
        const QStringList untouched{QStringLiteral("100,00|400,00")};
        // 3 ARROZ back (30,00), 5 FEIJAO taken (43,00): 13,00 to pay, 69,77 % off.
        QTest::newRow("cash") << ExchangePaymentKind::Cash << "5"
                              << QStringList{QStringLiteral("6|5,000|0,000|13,00|Dinheiro|13,00|0,00|0,00")}
                              << QStringList{QStringLiteral("Entrada|13,00|Diferença referente à troca nº 1")}
                              << untouched;
        // 13,00 in 3 instalments is 4,34 + 4,33 + 4,33, with the first instalment taking the
        // leftover cent. The customer's used credit rises by 13,00, from 100,00 to 113,00, and the
        // rest falls from 400,00 to 387,00.
        QTest::newRow("credit in 3") << ExchangePaymentKind::Credit << "5"
                                     << QStringList{QStringLiteral("6|5,000|0,000|13,00|À Prazo|0,00|13,00|0,00")}
                                     << QStringList{QStringLiteral("1|4,34|0,00|VENDA CREDIÁRIO"),
                                                    QStringLiteral("2|4,33|0,00|VENDA CREDIÁRIO"),
                                                    QStringLiteral("3|4,33|0,00|VENDA CREDIÁRIO")}
                                     << QStringList{QStringLiteral("113,00|387,00")};
        // The card payment has no customer, so the customer's credit stays as it was.
        QTest::newRow("card in 3, no customer")
            << ExchangePaymentKind::Card << "5"
            << QStringList{QStringLiteral("6|5,000|0,000|13,00|Cartão|0,00|0,00|13,00")}
            << QStringList{QStringLiteral("1|4,34|3,50|VENDA CARTÃO"), QStringLiteral("2|4,33|3,50|VENDA CARTÃO"),
                           QStringLiteral("3|4,33|3,50|VENDA CARTÃO")}
            << untouched;
        // 3 ARROZ back, 3 ARROZ taken: nothing to pay, no cash entry.
        QTest::newRow("equal totals in cash")
            << ExchangePaymentKind::Cash << ""
            << QStringList{QStringLiteral("5|3,000|0,000|0,00|Dinheiro|0,00|0,00|0,00")} << QStringList{} << untouched;
    }
    void recordsTheExchange()
    {
        QFETCH(ExchangePaymentKind, kind);
        QFETCH(QString, taken);
        QFETCH(QStringList, sale);
        QFETCH(QStringList, money);
        QFETCH(QStringList, maria);
        ExchangeShop s;
        const qint32 sold = s.recordSale(TenRice, saleInCash("100,00"));
        // Gives back 3 of barcode 789 and takes either 5 of barcode 790 or, when taken is empty,
        // the same 3 of barcode 789.
        const returns::Exchange x =
            s.exchange(sold, {QStringLiteral("3*789")},
                       {taken.isEmpty() ? QStringLiteral("3*789") : taken + QStringLiteral("*790")});
        // Cash pays 20,00 against the 13,00 difference, or 0 when the totals are equal; the other
        // kinds pay 13,00 in 3 instalments.
        const returns::ExchangePayment payment = kind == ExchangePaymentKind::Cash
                                                     ? paidInCash(taken.isEmpty() ? "0" : "20,00")
                                                     : inInstalments(kind, "13,00", 3);
        // The first recording must really write.
        QCOMPARE(s.desk.record(x, payment), pos::RecordingOutcome::Recorded);

        QCOMPARE(s.table(s.server,
                         QStringLiteral("select CODPROD, QTD, coalesce(TROCADO, 0), VLTOTALCOBRADO, TPPGTO, VLPGDIN, "
                                        "VLPGCREDIARIO, VLPGCARTAO from VENDAS where NRVENDA = ?"),
                         {x.saleNumber()}),
                 sale);
        // The earlier sale keeps its 10 sold, and TROCADO records the 3 given back.
        QCOMPARE(s.table(s.server, QStringLiteral("select QTD, TROCADO from VENDAS where NRVENDA = ?"), {sold}),
                 QStringList{QStringLiteral("10,000|3,000")});
        const QString document = QString::number(x.saleNumber());
        // Cash and receivable rows are keyed by the new sale's number as text in NRDOC.
        if (kind == ExchangePaymentKind::Cash)
            QCOMPARE(
                s.table(s.server, QStringLiteral("select TPLANC, VLLANC, OBS from CAIXA where NRDOC = ?"), {document}),
                money);
        else
            QCOMPARE(s.table(s.server,
                             QStringLiteral("select NRPARC, VLCOBRADO, PCTDESC, DESCRCAR from CAR where NRDOC = ? "
                                            "order by NRPARC"),
                             {document}),
                     money);
        // The product check below lists products 5 and 6. When the totals are equal, 3 ARROZ come
        // back and 3 go out again, so both products read as they did right after the sale.
        QCOMPARE(s.table(s.server, QStringLiteral("select CREDUS, CREDREST from CLIENTE where CODCLI = 1")), maria);
        // ARROZ: 10 sold (stock 90), 3 back; FEIJAO taken out.
        QCOMPARE(s.table(s.server, QStringLiteral("select QTDESTATU, QTDVENDIDA from PRODUTO where CODPROD in (5, 6) "
                                                  "order by CODPROD")),
                 taken.isEmpty() ? (QStringList{QStringLiteral("90,000|10,000"), QStringLiteral("100,000|0,000")})
                                 : (QStringList{QStringLiteral("93,000|7,000"), QStringLiteral("95,000|5,000")}));
        // One DEVOLUCOES row for the item given back, 3 × 10,00, stamped with the fixture's clock
        // and the session login.
        QCOMPARE(s.table(s.server,
                         QStringLiteral("select NRTROCA, NRVENDA, CODPROD, QTD, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO "
                                        "from DEVOLUCOES")),
                 QStringList{QStringLiteral("1|%1|5|3,000|30,00|11/03/2026|16:20:05|caixa").arg(sold)});
        // TROCA links the earlier sale to the new one and holds the quantity taken: 5 FEIJAO, or
        // the 3 ARROZ taken again.
        QCOMPARE(
            s.table(s.server, QStringLiteral("select NRTROCA, NRVENDA_ORIG, NRVENDA_TROCA, QTD_TROCA from TROCA")),
            QStringList{
                QStringLiteral("1|%1|%2|%3").arg(sold).arg(x.saleNumber()).arg(taken.isEmpty() ? "3,000" : "5,000")});

        // A snapshot of what recording wrote, to prove that the second call adds nothing.
        const QStringList recorded = s.state();
        // Recording the same exchange again must find it already recorded and change nothing.
        QCOMPARE(s.desk.record(x, payment), pos::RecordingOutcome::FoundRecorded);
        QCOMPARE(s.state(), recorded);
        QVERIFY(s.desk.isRecorded(x.number()));
    }

    // Refused before anything is written.
    void refusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("tendered below the difference") << "tendered"
                                                       << "Valor informado menor que valor cobrado!";
        QTest::newRow("no tendered cash") << "no cash"
                                          << "Dinheiro não informado!";
        QTest::newRow("credit without customer") << "no customer"
                                                 << "Informe o cliente!";
        QTest::newRow("card without operator") << "no operator"
                                               << "Bandeira não informada!";
        QTest::newRow("instalments of another total") << "other total"
                                                      << "A soma das parcelas (12,00) difere do total cobrado (13,00)!";
        QTest::newRow("no open shift") << "shift closed"
                                       << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser lançado nele. "
                                          "Efetue a abertura do caixa para continuar.";
        QTest::newRow("sold item cancelled meanwhile")
            << "cancelled"
            << "O item \"ARROZ\" da venda nº %1 foi devolvido ou cancelado por outro terminal enquanto esta troca era "
               "feita.\r\nA troca não foi gravada: localize a venda novamente.";
        QTest::newRow("client without the server")
            << "offline"
            << "Sem conexão com o Servidor.\r\nAs trocas só podem ser feitas com "
               "o Servidor conectado.";
    }
    void refusesAndChangesNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, text);
        // Only the offline row runs as a client installation, and it also marks the server
        // unreachable below.
        ExchangeShop s(what == QLatin1String("offline") ? platform::InstallationMode::Client
                                                        : platform::InstallationMode::Server);
        const qint32 sold = s.recordSale(TenRice, saleInCash("100,00"));
        const returns::Exchange x = s.exchange(sold, {QStringLiteral("3*789")}, {QStringLiteral("5*790")});
        returns::ExchangePayment p = paidInCash("13,00");
        if (what == QLatin1String("tendered"))
            p.tendered = money("12,99");
        else if (what == QLatin1String("no cash"))
            p.tendered = {};
        else if (what == QLatin1String("no customer"))
            p = inInstalments(ExchangePaymentKind::Credit, "13,00", 3), p.customer = {};
        else if (what == QLatin1String("no operator"))
            p = inInstalments(ExchangePaymentKind::Card, "13,00", 3), p.cardOperator.reset();
        else if (what == QLatin1String("other total"))
            p = inInstalments(ExchangePaymentKind::Credit, "12,00", 3);
        else if (what == QLatin1String("shift closed"))
            s.server.execute(QStringLiteral("delete from AFCAIXA_TMP where COD_AFCAIXA = 41"));
        else if (what == QLatin1String("cancelled"))
            s.server.execute(QStringLiteral("update VENDAS set CANCELADO = 1 where NRVENDA = ?"), {sold});
        else if (what == QLatin1String("offline"))
            s.online = false;
        const QStringList before = s.state();
        // Refusals that name the sale get its number filled in.
        QCOMPARE(said([&] { s.desk.record(x, p); }), text.contains(QLatin1String("%1")) ? text.arg(sold) : text);
        // Every refusal must come before anything is written.
        QCOMPARE(s.state(), before);
    }

    // An instalment count of 0 is refused when the plan is built.
    void refusesNoInstalments()
    {
        // The refusal comes from plan itself, before any exchange or recording.
        QCOMPARE(said([] { plan("13,00", 0); }), QStringLiteral("Número de parcelas não pode ser igual a 0."));
    }

    // Every execute and commit of an exchange paid in cash, and of one on
    // credit in 3 instalments, fails in turn: the database is left untouched
    // or with the exchange complete, and running it again records it once.
    void failureAtEveryStep_data()
    {
        QTest::addColumn<ExchangePaymentKind>("kind");
        using data::FaultInjection;
        using data::Step;
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::addColumn<FaultInjection::Error>("error");
        // Each payment kind gets one row for each failure point below.
        for (ExchangePaymentKind kind : {ExchangePaymentKind::Cash, ExchangePaymentKind::Credit}) {
            const QByteArray name = kind == ExchangePaymentKind::Cash ? "cash, " : "credit in 3, ";
            QTest::newRow(name + "execute, connection lost")
                << kind << Step::Execute << false << FaultInjection::Error::ConnectionLost;
            QTest::newRow(name + "execute, lock conflict")
                << kind << Step::Execute << false << FaultInjection::Error::LockConflict;
            QTest::newRow(name + "commit") << kind << Step::Commit << false << FaultInjection::Error::ConnectionLost;
            // afterStep true fails once the commit has been applied, so the database holds the
            // complete exchange while the caller sees an error.
            QTest::newRow(name + "commit answer lost")
                << kind << Step::Commit << true << FaultInjection::Error::ConnectionLost;
        }
    }
    void failureAtEveryStep()
    {
        QFETCH(ExchangePaymentKind, kind);
        const returns::ExchangePayment payment =
            kind == ExchangePaymentKind::Cash ? paidInCash("20,00") : inInstalments(kind, "13,00", 3);
        // The state of a fault-free recording in a fresh shop, the only state other than the
        // untouched one that a failed attempt may leave.
        QStringList complete;
        {
            ExchangeShop s;
            const qint32 sold = s.recordSale(TenRice, saleInCash("100,00"));
            s.desk.record(s.exchange(sold, {QStringLiteral("3*789")}, {QStringLiteral("5*790")}), payment);
            complete = s.state();
        }
        // Runs the body once for each occurrence of the step, with the fault injected at that
        // occurrence; round.where names which one it was.
        sweepEveryOccurrence([&](const FaultRound& round) {
            ExchangeShop s;
            const qint32 sold = s.recordSale(TenRice, saleInCash("100,00"));
            const returns::Exchange x = s.exchange(sold, {QStringLiteral("3*789")}, {QStringLiteral("5*790")});
            // The state before recording, which a failed attempt must leave untouched unless it
            // completed.
            const QStringList untouched = s.state();
            round.attempt([&] { s.desk.record(x, payment); });
            const QStringList after = s.state();
            // A failure may leave the exchange absent or complete, never half written.
            QVERIFY2(after == untouched || after == complete, round.where);
            // Run again, as the operator would after the error.
            const pos::RecordingOutcome again = s.desk.record(x, payment);
            // A completed attempt is found recorded; an untouched one is recorded now.
            QCOMPARE(again, after == complete ? pos::RecordingOutcome::FoundRecorded : pos::RecordingOutcome::Recorded);
            QVERIFY2(s.state() == complete, round.where);
        });
    }

    // Two terminals give back 6 of the same 10 sold at the same moment: one
    // exchange is recorded, the other refused; never more back than sold.
    void twoTerminalsReturnTheSameItem()
    {
        ExchangeShop s;
        // Several rounds, each on a new sale, so the two terminals meet in varied interleavings.
        constexpr int Rounds = 8;
        for (int round = 0; round < Rounds; ++round) {
            const qint32 sold = s.recordSale(TenRice, saleInCash("100,00"));
            const returns::Exchange first = s.exchange(sold, {QStringLiteral("6*789")}, {QStringLiteral("7*790")});
            const returns::Exchange second = s.exchange(sold, {QStringLiteral("6*789")}, {QStringLiteral("7*790")});
            // Both terminals increment it concurrently; the atomic increment hands the first
            // exchange to one thread and the second to the other.
            std::atomic<int> turn{0};
            const QStringList outcomes = s.atOnceOnTwoTerminals(
                [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                    const returns::Exchange& mine = turn++ == 0 ? first : second;
                    // Each terminal records through its own server connection, cash status and
                    // rights, sharing the local database and the session.
                    pos::SaleDatabases databases(connection, s.local, s.session, [] { return true; });
                    // 7 × 8,60 = 60,20 taken against 6 × 10,00 = 60,00 given back leaves 0,20 to
                    // pay in cash.
                    returns::ExchangeDesk(databases, s.session, rights, status, [&s] {
                        return s.exchangedAt;
                    }).record(mine, paidInCash("0,20"));
                });
            // One terminal succeeds with an empty text, and the other is refused because the 6
            // already given back leave only 4 of the 10.
            QCOMPARE(outcomes,
                     (QStringList{QString(), QStringLiteral("O item \"ARROZ\" da venda nº %1 foi devolvido ou "
                                                            "cancelado por outro terminal enquanto esta troca "
                                                            "era feita.\r\nA troca não foi gravada: localize a "
                                                            "venda novamente.")
                                                 .arg(sold)}));
            // TROCADO holds only the 6 of the exchange that was recorded.
            QCOMPARE(s.table(s.server, QStringLiteral("select TROCADO from VENDAS where NRVENDA = ?"), {sold}),
                     QStringList{QStringLiteral("6,000")});
        }
        // Exactly one exchange per round was recorded.
        QCOMPARE(s.table(s.server, QStringLiteral("select count(distinct NRTROCA) from DEVOLUCOES")),
                 QStringList{QString::number(Rounds)});
    }

    // The closing of the shift counts the new sale at the difference paid,
    // and its cash entry; a cancellation of the earlier sale (cash only)
    // gives back only what was not exchanged.
    void closingAndCancellationCountTheExchange()
    {
        ExchangeShop s;
        const qint32 sold = s.recordSale(TenRice, saleInCash("100,00"));
        s.desk.record(s.exchange(sold, {QStringLiteral("3*789")}, {QStringLiteral("5*790")}), paidInCash("20,00"));
        // Shift 41's totals: 100,00 of the earlier sale plus the 13,00 difference paid on the new
        // sale give 113,00 in cash sales and in entries.
        const cash::ShiftTotals totals = cash::readShiftTotals(s.server, 41, {});
        QCOMPARE(totals.cashSales, money("113,00"));
        QCOMPARE(totals.entries, money("113,00"));

        returns::SaleCancellation cancellation(s.server, s.session, s.rights, s.cash, {},
                                               [&s] { return s.exchangedAt; });
        // The earlier sale is found with 3 × 10,00 = 30,00 already exchanged.
        const returns::SaleForCancellation found = *cancellation.find(sold);
        QCOMPARE(core::ptbr::money(found.exchanged), QStringLiteral("30,00"));
        // The cash refund proposed is 100,00 less the 30,00 exchanged, 70,00.
        QCOMPARE(core::ptbr::money(returns::refundPresets(found).cash), QStringLiteral("70,00"));
        // The partly exchanged sale may still start a cancellation; a refusal here would fail the
        // test.
        cancellation.checkStart(found);
    }
};

QTEST_MAIN(TstExchange)
#include "tst_exchange.moc"
