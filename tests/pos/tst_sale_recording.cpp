// Recording a finished sale: what each payment writes to the sales database,
// in one transaction, and what a refused sale leaves untouched.
#include "recording_fixture.h"

#include "pos/pix_receiver.h"
#include "pos/receipt_builder.h"
#include "pos/recorded_sale.h"

#include "platform/operation_error.h"

#include <QFile>
#include <QTest>

using pos::CardType;
using pos::PaymentKind;
using pos::SalePayment;

// Both are data-table columns, of splitSaleRecordsEveryPart and pixPaymentRefused, and are read
// back with QFETCH.
Q_DECLARE_METATYPE(pos::CardType)
Q_DECLARE_METATYPE(pos::SalePayment)

namespace {

// Runs fn and returns the text of an OperationError it throws, or "(gravada)" when it returns
// normally; any other exception propagates. preSale_data uses that sentinel as the outcome of a
// sale that records.
QString refusal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform::OperationError& e) {
        return e.text();
    }
    return QStringLiteral("(gravada)");
}

// A kind-3 payment of 100,00: 40,00 cash, 30,00 credit in 3 and 30,00 by card.
SalePayment splitPayment(CardType card)
{
    // The parts sum to the total, 40,00 + 30,00 + 30,00 = 100,00, and the 50,00 tendered covers
    // the 40,00 cash part. The credit plan of 30,00 in 3 gives the 10,00 installments checked in
    // splitSaleRecordsEveryPart.
    SalePayment p{.kind = PaymentKind::CashCreditCard,
                  .total = money("100,00"),
                  .split = {money("40,00"), money("30,00"), money("30,00")},
                  .tendered = money("50,00"),
                  .customer = {1, QStringLiteral("MARIA SILVA")},
                  .credit = plan("30,00", 3),
                  .card = std::nullopt};
    // Set after the aggregate because it depends on the card type: a debit card takes one
    // installment and any other type 2, which makes the two 15,00 card receivables.
    p.card = cardPayment(card, "30,00", card == CardType::Debit ? 1 : 2);
    return p;
}

// A row of pre-sale 88; takenBy: the sale of machine 12 it was loaded into.
void insertPreSale(data::Connection& c, int nrcad, const char* situation, const QVariant& saleNumber,
                   const QVariant& takenBy)
{
    // All rows belong to pre-sale 88 for product 5 and are told apart by nrcad. NRMAQ_VENDA is 12
    // only when takenBy is given; otherwise it and NRVENDA_ANDAMENTO are both null.
    c.execute(
        QStringLiteral("insert into PREVENDA (NRCAD, NRPREVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, SUBTOTAL, "
                       "VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, SITUACAO, NRDAVENDA, NRMAQ_VENDA, NRVENDA_ANDAMENTO) "
                       "values (?, 88, 5, 'ARROZ', 'UN', 1, 10, 10, 10, '2026-03-10', '09:00', 'adm', ?, ?, ?, ?)"),
        {nrcad, QString::fromLatin1(situation), saleNumber, takenBy.isValid() ? QVariant(12) : QVariant(), takenBy});
}

} // namespace

class TstSaleRecording : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tendered 50,00 on 37,20: the change is 12,80 and the cash entry holds
    // the cash part, not the tendered amount.
    void cashSaleBooksTheCashPart()
    {
        RecordingShop c;
        // Each entry is quantity*code: 789 sells product 5 at 10,00 and 790 sells product 6 at
        // 8,60, so 2 × 10,00 + 2 × 8,60 = 37,20.
        c.sell({QStringLiteral("2*789"), QStringLiteral("2*790")});
        const QString n = QString::number(c.sale->number());
        const SalePayment p{.kind = PaymentKind::Cash,
                            .total = money("37,20"),
                            .split = {money("37,20"), {}, {}},
                            .tendered = money("50,00"),
                            .customer = {},
                            .credit = std::nullopt,
                            .card = std::nullopt};
        // The change is the tendered amount less the cash part: 50,00 − 37,20.
        QCOMPARE(p.change(), money("12,80"));
        c.newRecording()->record(c.finished(p));

        // A single cash entry, made under the fixture's shift 41 and till, with the fixture's
        // clock and user.
        QCOMPARE(
            c.table(c.server, QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, HRCAD, USUARIO, "
                                             "NRAFCAIXA, NM_CADCAIXAS from CAIXA")),
            QStringList{
                QStringLiteral("Entrada|37,20|VENDA A VISTA|Nº da Venda|%1|10/03/2026|10:30:00|caixa|41|CAIXA 01")
                    .arg(n)});
        // VENDAS gets one row per item, and each row carries the payment columns of the whole
        // sale, so both show 37,20 in cash.
        QCOMPARE(
            c.table(c.server,
                    QStringLiteral("select NRVENDA, CODPROD, NMPROD, QTD, VLPROD, VLSUBTOTAL, VLTOTALCOBRADO, "
                                   "TPPGTO, NRAFCAIXA, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, VLPGCARTAODEB, "
                                   "USUARIO, DTCAD from VENDAS order by CODPROD")),
            (QStringList{
                QStringLiteral("%1|5|ARROZ|2,000|10,00|20,00|20,00|Dinheiro|41|37,20|0,00|0,00|0,00|caixa|10/03/2026")
                    .arg(n),
                QStringLiteral("%1|6|FEIJAO|2,000|8,60|17,20|17,20|Dinheiro|41|37,20|0,00|0,00|0,00|caixa|10/03/2026")
                    .arg(n)}));
        // Statistics grow, the stock reserved at entry stays taken.
        QCOMPARE(
            c.table(c.server, QStringLiteral("select CODPROD, QTDVENDIDA, VLVZSVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, "
                                             "VLLUCROVENDIDO, QTDESTATU from PRODUTO order by CODPROD")),
            (QStringList{QStringLiteral("5|2,000|20,00|0,00|0,00|8,00|98,000"),
                         QStringLiteral("6|2,000|17,20|0,00|0,00|7,20|98,000"),
                         QStringLiteral("7|0,000|0,00|0,00|0,00|0,00|100,000")}));
        // After recording, no items remain in progress and the journal is empty. A cash sale
        // creates no receivable in CAR, and customer 1, who is not in this sale, keeps its totals.
        QCOMPARE(c.rows(), 0);
        QVERIFY(c.journal().isEmpty());
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAR")).toInt(), 0);
        QCOMPARE(c.table(c.server, QStringLiteral("select VL_PG_EM_COMPRAS, CREDUS from CLIENTE where CODCLI = 1")),
                 QStringList{QStringLiteral("0,00|100,00")});
        // Finishing closes the sale and removes the file that kept its number.
        c.sale->finish();
        QVERIFY(!c.sale->isOpen());
        QVERIFY(!QFile::exists(platform::InstallRoot(c.root.path()).nrVendaIni()));
        // Opening the sale screen again finds nothing to take up, and settling
        // gives no stock back.
        auto again = c.newSale();
        // A new sale screen has nothing to resume. The stock of product 5 stays at 98, taken once
        // when the items were entered and not given back.
        QVERIFY(!again->resume());
        QCOMPARE(c.stock(c.server, 5), qty("98"));
    }

    // Kind 3 of 100,00: cash 40,00, credit 30,00 in 3, card 30,00; the card
    // part lands by the operator's type and only receivables made for the
    // customer raise the credit used.
    void splitSaleRecordsEveryPart_data()
    {
        // The credit-card row expects two 15,00 receivables. The debit row expects no card
        // receivable but a bank entry in LANCCB instead. A card of no type lands like a credit
        // card, but with null card columns in VENDAS.
        QTest::addColumn<CardType>("card");
        QTest::addColumn<QStringList>("cardRows");
        QTest::addColumn<QString>("saleCardColumns"); // VLPGCARTAO|VLPGCARTAODEB
        QTest::addColumn<QString>("credit");          // CREDUS|CREDREST
        QTest::addColumn<QString>("bankEntries");
        // %1 stays literal and is filled with the sale number later by row.arg(n); %2 is the
        // installment and %3 the due date. The multi-argument arg replaces all three at once, so
        // passing "%1" for the first keeps the placeholder.
        const QString visa =
            QStringLiteral("VENDA CARTÃO|Sim|%2|2|15,00|15,00|15,00|0,00|ABERTA|Nº da Venda|%1|1|MARIA SILVA|%3|"
                           "41|3|VISA|4111|AUT99|-");
        // Credit used grows by both receivable parts, 100,00 + 30,00 credit + 30,00 card = 160,00,
        // and CREDREST falls to 340,00. In both rows CREDUS and CREDREST sum to 500,00.
        QTest::newRow("credit card")
            << CardType::Credit
            << QStringList{visa.arg(QStringLiteral("%1"), QStringLiteral("1"), QStringLiteral("09/04/2026")),
                           visa.arg(QStringLiteral("%1"), QStringLiteral("2"), QStringLiteral("09/05/2026"))}
            << "30,00|0,00"
            << "160,00|340,00"
            << "";
        // A debit card makes no receivable for the customer, so only the credit part counts:
        // 100,00 + 30,00 = 130,00.
        QTest::newRow("debit card")
            << CardType::Debit << QStringList() << "0,00|30,00"
            << "130,00|370,00"
            << "Entrada|30,00|VENDA CARTÃO DÉBITO|Nº da Venda|%1|41|1|BANCO CENTRAL|1234-5|0001";
        // With no card type, the receivables name operator 5, and VENDAS leaves both card columns
        // null, shown as "-".
        QTest::newRow("card without a type")
            << CardType::Other
            << QStringList{QStringLiteral(
                               "VENDA CARTÃO|Sim|1|2|15,00|15,00|15,00|0,00|ABERTA|Nº da Venda|%1|1|MARIA SILVA|"
                               "09/04/2026|41|5|PIX CARD|4111|AUT99|-"),
                           QStringLiteral(
                               "VENDA CARTÃO|Sim|2|2|15,00|15,00|15,00|0,00|ABERTA|Nº da Venda|%1|1|MARIA SILVA|"
                               "09/05/2026|41|5|PIX CARD|4111|AUT99|-")}
            << "-|-"
            << "160,00|340,00"
            << "";
    }
    void splitSaleRecordsEveryPart()
    {
        QFETCH(CardType, card);
        QFETCH(QStringList, cardRows);
        QFETCH(QString, saleCardColumns);
        QFETCH(QString, credit);
        QFETCH(QString, bankEntries);
        RecordingShop c;
        // The two entries of 789 become one item of 10 (the single VENDAS row has QTD 10,000), and
        // the 791 item is removed next, so the sale is 10 × 10,00 = 100,00.
        c.sell({QStringLiteral("6*789"), QStringLiteral("4*789"), QStringLiteral("1*791")});
        // removeItem takes the item's row. Removing the item gives its stock back, so product 7
        // ends at 100.
        c.sale->removeItem(c.sale->items().last().row);
        const QString n = QString::number(c.sale->number());
        c.newRecording()->record(c.finished(splitPayment(card)));

        // Only the 40,00 cash part enters the till; the other parts go to CAR or LANCCB.
        QCOMPARE(c.table(c.server, QStringLiteral("select VLLANC from CAIXA")), QStringList{QStringLiteral("40,00")});
        // One column list serves both kinds of receivable, and the columns that a kind leaves
        // empty show as "-".
        const QString columns =
            QStringLiteral("DESCRCAR, PARCELADO, NRPARC, QTDPARC, VLCAR, VLCOBRADO, SLDDEV, VLPG, SITCAR, "
                           "TPDOC, NRDOC, CODCLI, NMCLI, DTVENC, NRAFCAIXA, CODBANDCARTAO, NMBANDCARTAO, "
                           "NRCARTAOCREDITO, NROPERACARTAO, TP_CARTAO");
        // 30,00 of credit in 3 installments of 10,00, one a month; %1 to %3 work as in the card
        // template.
        const QString credito =
            QStringLiteral("VENDA CREDIÁRIO|Sim|%2|3|10,00|10,00|10,00|0,00|ABERTA|Nº da Venda|%1|1|"
                           "MARIA SILVA|%3|41|-|-|-|-|-");
        QCOMPARE(
            c.table(
                c.server,
                QStringLiteral("select %1 from CAR where DESCRCAR = 'VENDA CREDIÁRIO' order by NRPARC").arg(columns)),
            (QStringList{credito.arg(n, QStringLiteral("1"), QStringLiteral("10/04/2026")),
                         credito.arg(n, QStringLiteral("2"), QStringLiteral("10/05/2026")),
                         credito.arg(n, QStringLiteral("3"), QStringLiteral("09/06/2026"))}));
        // The card rows kept %1 for the sale number, which is known only once the items are sold.
        QStringList expectedCard;
        for (const QString& row : cardRows)
            expectedCard << row.arg(n);
        QCOMPARE(
            c.table(c.server,
                    QStringLiteral("select %1 from CAR where DESCRCAR = 'VENDA CARTÃO' order by NRPARC").arg(columns)),
            expectedCard);
        // The first installment's note sums up the credit part: 30,00 with no surcharge or
        // discount.
        QCOMPARE(
            c.server.queryValue(QStringLiteral("select OBS from CAR where DESCRCAR = 'VENDA CREDIÁRIO' and NRPARC = 1"))
                .toString(),
            QStringLiteral(
                "Total da Venda: 30,00 Acréscimo: 0,00% / 0,00 Desconto: 0,00% / 0,00 Total Cobrado: 30,00"));
        // VL_PG_EM_COMPRAS goes from 0,00 to the sale's 100,00 whatever the card type.
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 1")),
                 QStringList{credit + QStringLiteral("|100,00")});
        // A bank entry is made only for a debit card, into account 1 of the fixture.
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, NRAFCAIXA, ID_CONTA, "
                                        "NM_BANCO, NR_CONTA, AGENCIA from LANCCB")),
                 bankEntries.isEmpty() ? QStringList() : QStringList{bankEntries.arg(n)});
        // One row per item, each with the payment of the whole sale.
        QCOMPARE(c.table(c.server, QStringLiteral("select CODPROD, QTD, TPPGTO, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, "
                                                  "VLPGCARTAODEB from VENDAS order by NRCAD")),
                 QStringList{QStringLiteral("5|10,000|Dinheiro, À Prazo, Cartão|40,00|30,00|") + saleCardColumns});
        // 100 − 10 for product 5.
        QCOMPARE(c.stock(c.server, 5), qty("90"));
        QCOMPARE(c.stock(c.server, 7), qty("100"));
        QVERIFY(c.journal().isEmpty());
        QCOMPARE(c.rows(), 0);
    }

    // The payment read back for "Encerrar" and for a reprint by a program
    // started afresh.
    void readBack()
    {
        RecordingShop c;
        c.sell({QStringLiteral("10*789")});
        const qint32 n = c.sale->number();
        // Nothing can be read before recording. Each newRecording call gives a fresh object, so
        // what is read back comes from the database alone, as it would in a program started
        // afresh.
        QVERIFY(!c.newRecording()->read(n));
        c.newRecording()->record(c.finished(splitPayment(CardType::Other)));
        const std::optional<pos::RecordedSale> sale = c.newRecording()->read(n);
        QVERIFY(sale);
        QCOMPARE(sale->kind, PaymentKind::CashCreditCard);
        QCOMPARE(sale->split, (pos::PaymentSplit{money("40"), money("30"), money("30")}));
        QCOMPARE(sale->total, money("100"));
        // The cash entry is the 40,00 part, not the 50,00 tendered.
        QCOMPARE(sale->cashEntry, money("40"));
        QCOMPARE(sale->items.size(), 1);
        QCOMPARE(sale->items[0].quantity, qty("10"));
        QCOMPARE(sale->customer.name, QStringLiteral("MARIA SILVA"));
        // Three credit installments and two card installments, since a card of no type takes 2.
        QCOMPARE(sale->credit.size(), 3);
        QCOMPARE(sale->credit[2].due, QDate(2026, 6, 9));
        QCOMPARE(sale->card.size(), 2);
        QCOMPARE(sale->cardOperator, QStringLiteral("PIX CARD"));
        QCOMPARE(sale->authorisation, QStringLiteral("AUT99"));
        // Only a debit card books a bank entry, so a card of no type leaves this false.
        QVERIFY(!sale->debitBooked);
        QVERIFY(c.newRecording()->isRecorded(n));
    }

    // A customer without a limit: nothing about the credit is checked, and
    // its empty totals start from zero.
    void customerWithoutLimit()
    {
        RecordingShop c;
        c.sell({QStringLiteral("1*791")});
        // checked() false means no credit limit applies, so exceedsCredit lets the sale through.
        const std::optional<pos::CustomerCredit> jose = c.newRecording()->customer(2);
        QVERIFY(jose && !jose->checked());
        const SalePayment p{.kind = PaymentKind::Credit,
                            .total = money("3,50"),
                            .split = {{}, money("3,50"), {}},
                            .tendered = {},
                            .customer = {2, QStringLiteral("JOSE COSTA")},
                            .credit = plan("3,50", 1),
                            .card = std::nullopt};
        QVERIFY(!pos::exceedsCredit(*jose, p.kind, p.total, p.split));
        c.newRecording()->record(c.finished(p));
        // The empty totals start from zero: CREDUS is 0 + 3,50 and CREDREST is 0 − 3,50 = −3,50.
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 2")),
                 QStringList{QStringLiteral("3,50|-3,50|3,50")});
        // A single installment is stored as not split, with PARCELADO "Não".
        QCOMPARE(c.table(c.server, QStringLiteral("select PARCELADO, VLCOBRADO from CAR")),
                 QStringList{QStringLiteral("Não|3,50")});
    }

    void preSale_data()
    {
        QTest::addColumn<QString>("before"); // taken, closed (by sale 555), free (not loaded into the sale)
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("preSaleAfter"); // SITUACAO|NRDAVENDA
        // The pre-sale was taken by this sale, so recording closes both rows with this sale's
        // number, which fills %1.
        QTest::newRow("pre-sale taken by the sale is closed")
            << "taken"
            << "(gravada)" << QStringList{QStringLiteral("FECHADA|%1"), QStringLiteral("FECHADA|%1")};
        // The pre-sale was closed by sale 555, so recording is refused and the rows keep that
        // number.
        QTest::newRow("pre-sale closed by another sale")
            << "closed"
            << "A pré-venda nº 88 já foi fechada pela venda nº 555!"
            << QStringList{QStringLiteral("FECHADA|555"), QStringLiteral("FECHADA|555")};
        // The pre-sale is open but not loaded into this sale, so recording is refused and the rows
        // stay open with no sale number.
        QTest::newRow("pre-sale no longer loaded into the sale")
            << "free"
            << "A pré-venda nº 88 não está mais carregada nesta venda.\r\nCancele a venda e carregue a pré-venda novamente."
            << QStringList{QStringLiteral("ABERTA|-"), QStringLiteral("ABERTA|-")};
    }
    void preSale()
    {
        QFETCH(QString, before);
        QFETCH(QString, outcome);
        QFETCH(QStringList, preSaleAfter);
        RecordingShop c;
        c.sell({QStringLiteral("1*789")});
        const QString n = QString::number(c.sale->number());
        // Two rows of pre-sale 88, both in the same state; "taken" gives them this sale's number
        // as the sale they were loaded into.
        for (int row : {1, 2}) {
            if (before == QLatin1String("closed"))
                insertPreSale(c.server, row, "FECHADA", 555, 555);
            else
                insertPreSale(c.server, row, "ABERTA", {},
                              before == QLatin1String("taken") ? QVariant(c.sale->number()) : QVariant());
        }
        // The sale is 1 × 10,00 of product 5, paid in cash.
        pos::FinishedSale sale = c.finished({.kind = PaymentKind::Cash,
                                             .total = money("10"),
                                             .split = {money("10"), {}, {}},
                                             .tendered = money("10"),
                                             .customer = {},
                                             .credit = std::nullopt,
                                             .card = std::nullopt});
        // Set after finished() builds the sale, so the recording has to check pre-sale 88.
        sale.preSale = 88;
        QCOMPARE(refusal([&] { c.newRecording()->record(sale); }), outcome);
        QStringList expected;
        for (const QString& row : preSaleAfter)
            expected << row.arg(n);
        QCOMPARE(c.table(c.server, QStringLiteral("select SITUACAO, NRDAVENDA from PREVENDA order by NRCAD")),
                 expected);
        // Only the taken case records. Otherwise VENDAS and CAIXA stay empty and the item is still
        // in progress.
        const bool recorded = before == QLatin1String("taken");
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), recorded ? 1 : 0);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAIXA")).toInt(), recorded ? 1 : 0);
        QCOMPARE(c.rows(), recorded ? 0 : 1);
    }

    // Refused sales leave both databases as they were and the items in
    // progress.
    void refusedSaleLeavesEverything_data()
    {
        // change picks what the valid credit sale of 100,00 gets wrong; client runs the same case
        // under a client installation.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("client");
        QTest::addColumn<QString>("message");
        const QString shiftClosed =
            QStringLiteral("O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser lançado nele. "
                           "Efetue a abertura do caixa para continuar.");
        QTest::newRow("customer unknown") << "customer" << false << "Cliente não localizado!";
        QTest::newRow("total differs from the items")
            << "total" << false
            << "O total dos itens da venda (100,00) difere do total a pagar (90,00)!\r\n"
               "Feche a finalização e abra-a novamente.";
        QTest::newRow("shift closed on another terminal") << "shift" << false << shiftClosed;
        QTest::newRow("kind 1 without customer") << "nocustomer" << false << "Você precisa informar um cliente!";
        // Refused by the server: the items are not left marked as sent.
        QTest::newRow("client, customer unknown") << "customer" << true << "Cliente não localizado!";
        QTest::newRow("client, shift closed on another terminal") << "shift" << true << shiftClosed;
    }
    void refusedSaleLeavesEverything()
    {
        QFETCH(QString, change);
        QFETCH(bool, client);
        QFETCH(QString, message);
        // In client mode the server is the one that refuses, which is the case the comment in the
        // data rows names.
        RecordingShop c(client ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        c.sell({QStringLiteral("10*789")});
        // A valid base sale: the credit kind, 100,00 in 2 installments for customer 1, matching
        // the 10 × 10,00 of items.
        SalePayment p{.kind = PaymentKind::Credit,
                      .total = money("100"),
                      .split = {{}, money("100"), {}},
                      .tendered = {},
                      .customer = {1, QStringLiteral("MARIA SILVA")},
                      .credit = plan("100", 2),
                      .card = std::nullopt};
        // Code 99 is not a customer of the fixture.
        if (change == QLatin1String("customer"))
            p.customer.code = 99;
        // The split and the plan move to 90 as well, so only the items' 100,00 disagrees with the
        // total.
        if (change == QLatin1String("total")) {
            p.total = money("90");
            p.split.credit = money("90");
            p.credit = plan("90", 2);
        }
        // Emptying AFCAIXA_TMP makes shift 41 read as closed, as if another terminal had closed
        // it.
        if (change == QLatin1String("shift"))
            c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        // A credit sale with an empty customer.
        if (change == QLatin1String("nocustomer"))
            p.customer = {};
        QCOMPARE(refusal([&] { c.newRecording()->record(c.finished(p)); }), message);
        // None of the three tables receives a row.
        for (const char* table : {"VENDAS", "CAIXA", "CAR"})
            QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(),
                     0);
        // Customer 1 keeps its totals.
        QCOMPARE(c.table(c.server, QStringLiteral("select VL_PG_EM_COMPRAS, CREDUS from CLIENTE where CODCLI = 1")),
                 QStringList{QStringLiteral("0,00|100,00")});
        // The item stays in progress.
        QCOMPARE(c.rows(), 1);
        // No item is left marked in GRAVANDO as sent.
        QCOMPARE(
            c.local.queryValue(QStringLiteral("select count(*) from VENDASTMP where GRAVANDO is not null")).toInt(), 0);
        // After the refusal, the journal must agree with what heldOnServer reports.
        QCOMPARE(c.journal(), c.heldOnServer());
        // The stock reserved when the items were entered stays taken: 100 − 10.
        QCOMPARE(c.stock(c.server, 5), qty("90"));
    }

    // Another terminal's sale under the same number (the number's digits run
    // together, so terminals can draw the same one) is not this sale recorded
    // already: recording is refused and the items stay, also at the next
    // opening of the sale screen; only this terminal's own rows count.
    void sameNumberOfAnotherTerminal_data()
    {
        // 99 stands for some other terminal; 12 is the NRMAQ this terminal's own sales carry.
        QTest::addColumn<int>("otherMachine");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("another terminal") << 99 << false;
        QTest::newRow("this terminal (answer lost)") << 12 << true;
    }
    void sameNumberOfAnotherTerminal()
    {
        QFETCH(int, otherMachine);
        QFETCH(bool, recorded);
        RecordingShop c(platform::InstallationMode::Client);
        c.sell({QStringLiteral("10*789")});
        const SalePayment p{.kind = PaymentKind::Cash,
                            .total = money("100"),
                            .split = {money("100"), {}, {}},
                            .tendered = money("100"),
                            .customer = {},
                            .credit = std::nullopt,
                            .card = std::nullopt};
        const pos::FinishedSale sale = c.finished(p);
        // Before recording, a VENDAS row is written under this sale's number for machine
        // otherMachine.
        c.server.execute(
            QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                           "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, NRMAQ) "
                           "values (900, ?, 6, 'OUTRO', 'UN', 1, 5, 5, 0, 5, '2026-03-10', '10:00:00', "
                           "'outro', 7, ?)"),
            {sale.number, otherMachine});
        // A row of this terminal means the sale was recorded and its answer lost, so recording
        // ends the items without writing again.
        if (recorded) {
            c.newRecording()->record(sale);
            QCOMPARE(c.rows(), 0);
        } else {
            // Refused, and the message quotes the sale's number.
            QCOMPARE(refusal([&] { c.newRecording()->record(sale); }),
                     QStringLiteral("O nº de venda %1 já foi usado por outro terminal.\r\n"
                                    "Cancele esta venda e registre os itens em uma nova venda.")
                         .arg(sale.number));
            // Nothing is cleared, since the row under that number belongs to another terminal.
            QCOMPARE(pos::clearRecordedLeftovers(c.databases), 0);
            QCOMPARE(c.rows(), 1);
            QCOMPARE(
                c.local.queryValue(QStringLiteral("select count(*) from VENDASTMP where GRAVANDO is not null")).toInt(),
                0);
        }
        // Either way, VENDAS holds only the inserted row and CAIXA has no sale entry.
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), 1);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAIXA where TPDOC = 'Nº da Venda'")).toInt(),
                 0);
    }

    // A client terminal without the server records the sale in its own
    // database; the server and its pre-sales are not touched.
    void offlineSaleStaysLocal()
    {
        RecordingShop c(platform::InstallationMode::Client);
        // The server is out of reach for this terminal.
        c.online = false;
        // A free pre-sale on the server, to show that recording offline leaves it open.
        insertPreSale(c.server, 1, "ABERTA", QVariant(), QVariant());
        // 3 × 8,60 = 25,80 of product 6.
        c.sell({QStringLiteral("3*790")});
        pos::FinishedSale sale = c.finished({.kind = PaymentKind::Credit,
                                             .total = money("25,80"),
                                             .split = {{}, money("25,80"), {}},
                                             .tendered = {},
                                             .customer = {1, QStringLiteral("MARIA SILVA")},
                                             .credit = plan("25,80", 2),
                                             .card = std::nullopt});
        // The sale points at pre-sale 88, yet offline the server's pre-sale is not closed.
        sale.preSale = 88;
        c.newRecording()->record(sale);
        // The sale goes into the terminal's own VENDAS, under shift 41.
        QCOMPARE(c.table(c.local, QStringLiteral("select CODPROD, QTD, TPPGTO, VLPGCREDIARIO, NRAFCAIXA from VENDAS")),
                 QStringList{QStringLiteral("6|3,000|À Prazo|25,80|41")});
        // What the hand-back to the server needs: where the stock was taken,
        // the terminal, and what the sale added to its customer.
        QCOMPARE(c.table(c.local, QStringLiteral("select RESERVA_ESTQ, ID_RESERVA, NRMAQ from VENDAS")),
                 QStringList{QStringLiteral("L|-|12")});
        // The sale's share of its customer's totals: 25,80 added to both CREDUS and
        // VL_PG_EM_COMPRAS.
        QCOMPARE(
            c.table(c.local, QStringLiteral("select NRVENDA, CODCLI, CREDUS, VL_PG_EM_COMPRAS from VENDAS_CLIENTE")),
            QStringList{QStringLiteral("%1|1|25,80|25,80").arg(sale.number)});
        QCOMPARE(c.table(c.local, QStringLiteral("select distinct TPDOC, NRDOC from CAR")),
                 QStringList{QStringLiteral("Nº da Venda|%1").arg(sale.number)});
        // 25,80 in 2 installments gives two open installments of 12,90.
        QCOMPARE(c.table(c.local, QStringLiteral("select VLCOBRADO, SITCAR from CAR order by NRPARC")),
                 (QStringList{QStringLiteral("12,90|ABERTA"), QStringLiteral("12,90|ABERTA")}));
        // In the terminal's copy, customer 1 goes from 100,00 to 125,80 used, and the amount sold
        // of product 6 rises by 3.
        QCOMPARE(c.table(c.local, QStringLiteral("select CREDUS, VL_PG_EM_COMPRAS, QTDVENDIDA from CLIENTE, PRODUTO "
                                                 "where CODCLI = 1 and CODPROD = 6")),
                 QStringList{QStringLiteral("125,80|25,80|3,000")});
        // Locally the stock is 97 = 100 − 3, while the server's product 6 stays at 100.
        QCOMPARE(c.stock(c.local, 6), qty("97"));
        QCOMPARE(c.rows(), 0);
        // Nothing reaches the server's VENDAS or CAR.
        for (const char* table : {"VENDAS", "CAR"})
            QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(),
                     0);
        QCOMPARE(c.table(c.server, QStringLiteral("select SITUACAO, NRDAVENDA from PREVENDA")),
                 QStringList{QStringLiteral("ABERTA|-")});
        QCOMPARE(c.stock(c.server, 6), qty("100"));
    }

    // Items sent to the server whose answer never came may be a recorded
    // sale there: without the server they are not recorded again; once it
    // answers, the sale is recorded once.
    void unansweredSaleWaitsForTheServer()
    {
        RecordingShop c(platform::InstallationMode::Client);
        c.sell({QStringLiteral("1*789")});
        const pos::FinishedSale sale = c.finished({.kind = PaymentKind::Cash,
                                                   .total = money("10"),
                                                   .split = {money("10"), {}, {}},
                                                   .tendered = money("10"),
                                                   .customer = {},
                                                   .credit = std::nullopt,
                                                   .card = std::nullopt});
        // Marks the items as sent, with no answer yet.
        c.local.execute(QStringLiteral("update VENDASTMP set GRAVANDO = 'S'"));
        c.online = false;
        // Without the server, the terminal cannot tell whether the sale went through, so it
        // refuses and writes nothing locally.
        QCOMPARE(refusal([&] { c.newRecording()->record(sale); }),
                 QStringLiteral("A venda nº %1 pode já ter sido gravada no Servidor.\r\n"
                                "Aguarde a conexão com o Servidor para concluí-la.")
                     .arg(sale.number));
        QCOMPARE(c.local.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), 0);
        c.online = true;
        // Back online, a new sale screen takes the sale up again.
        auto reopened = c.newSale();
        QVERIFY(reopened->resume());
        // Recording now writes the sale once on the server and clears the items.
        c.newRecording()->record(sale);
        QCOMPARE(
            c.server.queryValue(QStringLiteral("select count(*) from VENDAS where NRVENDA = ?"), {sale.number}).toInt(),
            1);
        QCOMPARE(c.rows(), 0);
    }

    // 60,00 cash and 40,00 by PIX: the PIX part goes to the shop's account in
    // the same recording, on the server or, offline, in the terminal's
    // database for the hand-back; recording again books nothing twice.
    void cashAndPixSale_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("online") << false;
        QTest::newRow("offline") << true;
    }
    void cashAndPixSale()
    {
        QFETCH(bool, offline);
        RecordingShop c(offline ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        c.online = !offline;
        // The connection the sale is written to: the terminal's own database offline, the server
        // online.
        data::Connection& sales = offline ? c.local : c.server;
        c.sell({QStringLiteral("10*789")});
        const qint32 n = c.sale->number();
        // 60,00 in cash and 40,00 by PIX, covering the 100,00 of 10 × 10,00.
        const SalePayment p = cashAndPix("60,00", "40,00");
        c.newRecording()->record(c.finished(p));

        // The till gets only the cash part.
        QCOMPARE(c.table(sales, QStringLiteral("select VLLANC, DESCRLANC from CAIXA")),
                 QStringList{QStringLiteral("60,00|VENDA A VISTA")});
        // The PIX part becomes one bank entry into account 1.
        QCOMPARE(
            c.table(sales, QStringLiteral("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, NRAFCAIXA, ID_CONTA, "
                                          "NM_BANCO, NR_CONTA, AGENCIA from LANCCB")),
            QStringList{
                QStringLiteral("Entrada|40,00|VENDA PIX|Nº da Venda|%1|41|1|BANCO CENTRAL|1234-5|0001").arg(n)});
        QCOMPARE(
            c.table(sales, QStringLiteral("select TPPGTO, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, VLPGCARTAODEB, VLPGPIX "
                                          "from VENDAS")),
            QStringList{QStringLiteral("Dinheiro, PIX|60,00|0,00|0,00|0,00|40,00")});
        // Offline, the server's LANCCB gets nothing.
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from LANCCB")).toInt(), offline ? 0 : 1);
        // Offline the server's balance waits for the hand-back.
        QCOMPARE(c.table(c.server, QStringLiteral("select SALDO from CB where ID_CONTA = 1")),
                 QStringList{offline ? QStringLiteral("0,00") : QStringLiteral("40,00")});
        // A cash and PIX sale makes no receivable.
        QCOMPARE(sales.queryValue(QStringLiteral("select count(*) from CAR")).toInt(), 0);

        const std::optional<pos::RecordedSale> sale = c.newRecording()->read(n);
        QVERIFY(sale);
        QCOMPARE(sale->kind, PaymentKind::CashPix);
        QCOMPARE(sale->split, (pos::PaymentSplit{.cash = money("60"), .credit = {}, .card = {}, .pix = money("40")}));
        // pixBooked says the bank entry was made; debitBooked stays false because there is no
        // card.
        QVERIFY(sale->pixBooked);
        QVERIFY(!sale->debitBooked);
        // The second receipt's payment lines.
        QCOMPARE(pos::receipt::recordedBody(*pos::readRecordedSale(sales, n)).mid(10),
                 (QStringList{QStringLiteral("Dinheiro................:          60,00"),
                              QStringLiteral("PIX.....................:          40,00")}));

        // Recording the same sale again finds it recorded and returns FoundRecorded, and LANCCB
        // keeps a single entry.
        QCOMPARE(c.newRecording()->record(c.finished(p)), pos::RecordingOutcome::FoundRecorded);
        QCOMPARE(sales.queryValue(QStringLiteral("select count(*) from LANCCB")).toInt(), 1);
    }

    // A PIX part is recorded only once the operator saw it arrive, with the
    // account it goes to; nothing is written otherwise.
    void pixPaymentRefused_data()
    {
        QTest::addColumn<SalePayment>("payment");
        QTest::addColumn<QString>("refused");
        SalePayment unconfirmed = cashAndPix("60,00", "40,00");
        // Without the pix part, the receipt of the PIX was never confirmed.
        unconfirmed.pix.reset();
        QTest::newRow("not confirmed") << unconfirmed << "Confirme o recebimento do PIX!";
        SalePayment noAccount = cashAndPix("60,00", "40,00");
        // An empty account where the PIX would go.
        noAccount.pix->account = {};
        QTest::newRow("no account") << noAccount << "Informe a conta bancária que recebe o PIX no cadastro da empresa!";
        SalePayment parts = cashAndPix("60,00", "40,00");
        // 60,00 + 30,00 falls short of 100,00, and the message lists both parts.
        parts.split.pix = money("30");
        QTest::newRow("parts short of the total")
            << parts
            << "Os valores do pagamento não conferem com o total a pagar!\r\nÀ Vista 60,00 + PIX 30,00 devem somar 100,00.";
        SalePayment pixOnCashKind = cashAndPix("60,00", "40,00");
        // For the Cash kind, the check sums only cash, credit and card, so the 40,00 PIX part is
        // left out: 60,00 + 0,00 + 0,00 against 100,00.
        pixOnCashKind.kind = PaymentKind::Cash;
        QTest::newRow("PIX on a cash kind") << pixOnCashKind
                                            << "Os valores do pagamento não conferem com o total a pagar!\r\n"
                                               "À Vista 60,00 + A Prazo 0,00 + Cartão 0,00 devem somar 100,00.";
    }
    void pixPaymentRefused()
    {
        QFETCH(SalePayment, payment);
        QFETCH(QString, refused);
        RecordingShop c;
        c.sell({QStringLiteral("10*789")});
        // Each of these refusals comes before any write: no VENDAS, no LANCCB, and the item still
        // in progress.
        QCOMPARE(refusal([&] { c.newRecording()->record(c.finished(payment)); }), refused);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), 0);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from LANCCB")).toInt(), 0);
        QCOMPARE(c.rows(), 1);
    }

    // The receiver the till builds the code for, from the company registry.
    void pixReceiver_data()
    {
        QTest::addColumn<QString>("keyType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<QString>("outcome"); // the code, or the refusal's first line
        // A CPF key written with dots and a dash is taken, and the expected code is compared as a
        // whole.
        QTest::newRow("complete")
            << "CPF"
            << "111.444.777-35" << QVariant(1)
            << "00020126330014br.gov.bcb.pix011111144477735520400005303986540512.505802BR5914Mercado Sao Ze6009Sao Paulo62100506VENDA7630494AE";
        // An empty key is refused as missing.
        QTest::newRow("no key") << ""
                                << "" << QVariant(1) << "O PIX não está configurado: falta a chave PIX.";
        // A key that does not fit its type, here the CNPJ type with a CPF-shaped key, is also
        // refused as missing.
        QTest::newRow("key not of its type")
            << "CNPJ"
            << "111.444.777-35" << QVariant(1) << "O PIX não está configurado: falta a chave PIX.";
        // No account, or an account that is not in the database, gives the account refusal.
        QTest::newRow("no account") << "CPF"
                                    << "11144477735" << QVariant()
                                    << "O PIX não está configurado: falta a conta bancária que recebe o PIX.";
        QTest::newRow("account gone") << "CPF"
                                      << "11144477735" << QVariant(9)
                                      << "O PIX não está configurado: falta a conta bancária que recebe o PIX.";
    }
    void pixReceiver()
    {
        QFETCH(QString, keyType);
        QFETCH(QString, key);
        QFETCH(QVariant, account);
        QFETCH(QString, outcome);
        RecordingShop c;
        // The company row supplies the key, the receiver's name and city, and the account the PIX
        // goes to.
        c.server.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, DTCAD, PIX_TPCHAVE, PIX_CHAVE, PIX_NOME, "
                                        "PIX_CIDADE, PIX_ID_CONTA) values (1, 'MERCADO', '2026-01-01', ?, ?, ?, ?, ?)"),
                         {keyType, key, QStringLiteral("Mercado São Zé"), QStringLiteral("São Paulo"), account});
        QString got;
        try {
            // readPixReceiver throws OperationError when something is missing; otherwise the
            // account must be the fixture's 1234-5.
            const pos::PixReceiver r = pos::readPixReceiver(c.server);
            QCOMPARE(r.account.number, QStringLiteral("1234-5"));
            got = r.code(money("12,50"), 7);
        } catch (const platform::OperationError& e) {
            // Only the first line of a refusal is compared; the rest follows after \r\n.
            got = e.text().section(QStringLiteral("\r\n"), 0, 0);
        }
        QCOMPARE(got, outcome);
    }

    // Offline, the debit card's bank entry waits in the terminal's LANCCB
    // with the sale for the hand-back; the server is not written.
    void offlineDebitCardBookedInTheTerminal()
    {
        RecordingShop c(platform::InstallationMode::Client);
        c.online = false;
        c.sell({QStringLiteral("10*789")});
        const qint32 n = c.sale->number();
        // The debit split: 40,00 cash, 30,00 credit and 30,00 by debit card.
        c.newRecording()->record(c.finished(splitPayment(CardType::Debit)));
        // The bank entry is written to the terminal's LANCCB with the fixture's clock, user and
        // shift.
        QCOMPARE(c.table(c.local,
                         QStringLiteral("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, DTCAD, HRCAD, USUARIO, "
                                        "NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA from LANCCB")),
                 QStringList{
                     QStringLiteral("Entrada|30,00|VENDA CARTÃO DÉBITO|Nº da Venda|%1|10/03/2026|10:30:00|caixa|41|1|"
                                    "BANCO CENTRAL|1234-5|0001")
                         .arg(n)});
        // VENDAS puts the card part under VLPGCARTAODEB and leaves VLPGCARTAO at 0,00.
        QCOMPARE(
            c.table(c.local, QStringLiteral("select VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, VLPGCARTAODEB from VENDAS")),
            QStringList{QStringLiteral("40,00|30,00|0,00|30,00")});
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from LANCCB")).toInt(), 0);
        QCOMPARE(c.rows(), 0);
        const std::optional<pos::RecordedSale> sale = c.newRecording()->read(n);
        // The sale read back reports the debit entry as booked.
        QVERIFY(sale && sale->debitBooked);
        // Recording it again books nothing twice.
        c.newRecording()->record(c.finished(splitPayment(CardType::Debit)));
        // There is still one LANCCB entry after the second recording.
        QCOMPARE(c.local.queryValue(QStringLiteral("select count(*) from LANCCB")).toInt(), 1);
    }
};

// Only database work, so no QApplication is needed.
QTEST_GUILESS_MAIN(TstSaleRecording)
#include "tst_sale_recording.moc"
