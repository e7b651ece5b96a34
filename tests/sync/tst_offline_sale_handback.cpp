// A sale finished on a client terminal while the server was away, recorded
// in the terminal's database by the sale recording and handed back to the
// server: everything it wrote reaches the server once, its customer's totals
// and its products' stock change once, and its stock reservations end.
#include "../pos/recording_fixture.h"

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "sync/offline_handback.h"
#include "sync/sync_progress.h"

#include <QTest>

using data::FaultInjection;
using data::Role;
using data::Step;
using pos::CardType;
using pos::PaymentKind;
using pos::SalePayment;

namespace {

// How a sale of `total` is paid ("split": 30,00 on credit in 3, 30,00 by
// credit card in 2, the rest in cash).
SalePayment payment(const QString& kind, core::Money total = money("100"))
{
    // Customer 1. The cash branch sends no customer; every other branch written out here attaches
    // her.
    const pos::SaleCustomer maria{1, QStringLiteral("MARIA SILVA")};
    // Only the final branch uses `total`; every other branch is fixed at 100,00.
    if (kind == QLatin1String("cash"))
        return {.kind = PaymentKind::Cash,
                .total = money("100"),
                .split = {money("100"), {}, {}},
                .tendered = money("100"),
                .customer = {},
                .credit = std::nullopt,
                .card = std::nullopt};
    // 100,00 on her credit in two instalments.
    if (kind == QLatin1String("credit"))
        return {.kind = PaymentKind::Credit,
                .total = money("100"),
                .split = {{}, money("100"), {}},
                .tendered = {},
                .customer = maria,
                .credit = plan("100", 2),
                .card = std::nullopt};
    // 100,00 by credit card in two instalments.
    if (kind == QLatin1String("credit card"))
        return {.kind = PaymentKind::Card,
                .total = money("100"),
                .split = {{}, {}, money("100")},
                .tendered = {},
                .customer = maria,
                .credit = std::nullopt,
                .card = cardPayment(CardType::Credit, "100", 2)};
    // 100,00 by debit card in one instalment.
    if (kind == QLatin1String("debit card"))
        return {.kind = PaymentKind::Card,
                .total = money("100"),
                .split = {{}, {}, money("100")},
                .tendered = {},
                .customer = maria,
                .credit = std::nullopt,
                .card = cardPayment(CardType::Debit, "100", 1)};
    // Built by cashAndPix as 60,00 cash and 40,00 PIX.
    if (kind == QLatin1String("cash and PIX"))
        return cashAndPix("60", "40");
    // A card of type Other for 40,00 in one instalment, beside 60,00 cash.
    if (kind == QLatin1String("cash and untyped card"))
        return {.kind = PaymentKind::CashCard,
                .total = money("100"),
                .split = {money("60"), {}, money("40")},
                .tendered = money("60"),
                .customer = maria,
                .credit = std::nullopt,
                .card = cardPayment(CardType::Other, "40", 1)};
    // cash, credit and credit card
    return {.kind = PaymentKind::CashCreditCard,
            .total = total,
            .split = {total - money("60"), money("30"), money("30")},
            .tendered = total,
            .customer = maria,
            .credit = plan("30", 3),
            .card = cardPayment(CardType::Credit, "30", 2)};
}

// The columns of each handed-back table compared between the terminal's
// rows before the hand-back and the server's after it (keys apart).
const QString SaleColumns = QStringLiteral(
    "NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, CODFABR, NMFABR, QTD, VLPROD, VLSUBTOTAL, "
    "VL_UNIT_ACRES, VL_TOT_ACRES, PCT_ACRES, VL_UNIT_DESC, VL_TOT_DESC, PCTDESC, VLTOTALCOBRADO, CODHIST, DTCAD, HRCAD, "
    "USUARIO, TPPGTO, NRAFCAIXA, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, VLPGCARTAODEB, VLPGPIX");
// CODLANCCAIXA is among these columns, so a receivable's cash link must match on both sides.
const QString ReceivableColumns = QStringLiteral(
    "PARCELADO, NRPARC, QTDPARC, VLCAR, PCTDESC, VLDESC, PCTACRES, VLACRES, VLCOBRADO, VLPG, SLDDEV, DESCRCAR, TPDOC, "
    "NRDOC, CODCLI, NMCLI, SITCAR, CODLANCCAIXA, DTVENC, OBS, DTCAD, HRCAD, USUARIO, NRAFCAIXA, CODBANDCARTAO, "
    "NMBANDCARTAO, NRCARTAOCREDITO, NROPERACARTAO, TP_CARTAO");
// CODLANC, the key the server assigns anew, is left out.
const QString CashColumns =
    QStringLiteral("TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS");
// ID_LANC, the bank entry's key, is left out.
const QString BankColumns = QStringLiteral("TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, OBS, DTCAD, HRCAD, USUARIO, "
                                           "NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA");

// Renders each handed-back table row by row, in a fixed order, on either connection. This lets the
// terminal's rows taken before the hand-back be compared list for list with the server's rows
// after it.
struct Snapshot {
    QStringList sales;
    QStringList receivables;
    QStringList cash;
    QStringList bank;
    static Snapshot of(data::Connection& c)
    {
        // CAR is also ordered by DESCRCAR, so that receivables of one sale with equal NRPARC, such
        // as a split sale's credit and card instalments, keep a fixed order.
        return {
            RecordingShop::table(c, QStringLiteral("select %1 from VENDAS order by NRVENDA, NRCAD").arg(SaleColumns)),
            RecordingShop::table(
                c, QStringLiteral("select %1 from CAR order by NRDOC, DESCRCAR, NRPARC").arg(ReceivableColumns)),
            RecordingShop::table(c, QStringLiteral("select %1 from CAIXA order by NRDOC").arg(CashColumns)),
            RecordingShop::table(c, QStringLiteral("select %1 from LANCCB order by NR_DOC").arg(BankColumns))};
    }
};

synchronization::OfflineHandback::Result handBack(RecordingShop& c)
{
    synchronization::SilentProgress silent;
    // Hands back as terminal 12.
    return synchronization::OfflineHandback(c.server, c.local, 12, silent).run();
}

QString productRow(RecordingShop& c, int code)
{
    // Gives one "QTDESTATU|QTDVENDIDA" line as RecordingShop::table renders it, with comma
    // decimals. QList::value(0) yields an empty string if the product does not exist.
    return RecordingShop::table(c.server, QStringLiteral("select QTDESTATU, QTDVENDIDA from PRODUTO where CODPROD = ?"),
                                {code})
        .value(0);
}

void expectLocalEmpty(RecordingShop& c)
{
    // VENDASTMP is checked too, so no unfinished item may remain on the terminal.
    for (const char* table : {"VENDAS", "CAR", "CAIXA", "VENDAS_CLIENTE", "VENDASTMP", "LANCCB"})
        QVERIFY2(c.local.queryValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt() == 0,
                 table);
}

} // namespace

class TstOfflineSaleHandback : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FaultInjection::disarm(); }

    // Items entered while the server answered (their stock held on the
    // server), the sale finished without it, the server changed meanwhile by
    // other terminals, then the sale screen opened again online and the
    // offline work handed back.
    void offlineSaleReachesTheServerOnce_data()
    {
        // A name understood by payment().
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("customer");    // MARIA's CREDUS|CREDREST|VL_PG_EM_COMPRAS on the server afterwards
        QTest::addColumn<QStringList>("payment"); // TPPGTO|VLPGDIN|VLPGCREDIARIO|VLPGCARTAO|VLPGCARTAODEB|VLPGPIX
        QTest::addColumn<QString>("bank"); // VL_LANC|ID_CONTA|NR_CONTA|DESCR_LANC of the debit card's or PIX entry
        // MARIA had 100,00 used and nothing bought; another terminal adds
        // 7,00 and 3,00 while this one is offline.
        QTest::newRow("cash") << "cash"
                              << "107,00|393,00|3,00"
                              << QStringList{QStringLiteral("Dinheiro|100,00|0,00|0,00|0,00|0,00")} << "";
        // Credit of 100,00 adds to used credit and to purchases: 107 + 100 = 207, 393 − 100 = 293,
        // and 3 + 100 = 103.
        QTest::newRow("credit") << "credit"
                                << "207,00|293,00|103,00"
                                << QStringList{QStringLiteral("À Prazo|0,00|100,00|0,00|0,00|0,00")} << "";
        // A credit card counts against her credit the same way.
        QTest::newRow("credit card") << "credit card"
                                     << "207,00|293,00|103,00"
                                     << QStringList{QStringLiteral("Cartão|0,00|0,00|100,00|0,00|0,00")} << "";
        // A debit card only raises purchases, 3 + 100 = 103, and it makes a bank entry for the
        // full 100,00.
        QTest::newRow("debit card") << "debit card"
                                    << "107,00|393,00|103,00"
                                    << QStringList{QStringLiteral("Cartão|0,00|0,00|0,00|100,00|0,00")}
                                    << "100,00|1|1234-5|VENDA CARTÃO DÉBITO";
        // The customer changes only by the other terminal's amounts; the 40,00 PIX part makes a
        // bank entry.
        QTest::newRow("cash and PIX") << "cash and PIX"
                                      << "107,00|393,00|3,00"
                                      << QStringList{QStringLiteral("Dinheiro, PIX|60,00|0,00|0,00|0,00|40,00")}
                                      << "40,00|1|1234-5|VENDA PIX";
        // The untyped card's 40,00 counts against credit (147, 353) while purchases rise by the
        // full 100,00. VLPGCARTAO and VLPGCARTAODEB read back as "-".
        QTest::newRow("cash and untyped card")
            << "cash and untyped card"
            << "147,00|353,00|103,00" << QStringList{QStringLiteral("Dinheiro, Cartão|60,00|0,00|-|-|0,00")} << "";
        // 30,00 credit plus 30,00 credit card count against credit: 107 + 60 = 167 and 393 − 60 =
        // 333. The 40,00 cash is the rest of 100,00.
        QTest::newRow("cash, credit and credit card")
            << "split"
            << "167,00|333,00|103,00"
            << QStringList{QStringLiteral("Dinheiro, À Prazo, Cartão|40,00|30,00|30,00|0,00|0,00")} << "";
    }
    void offlineSaleReachesTheServerOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, customer);
        QFETCH(QStringList, payment);
        QFETCH(QString, bank);
        // c.online decides below whether the fixture lets sale code reach the server.
        RecordingShop c(platform::InstallationMode::Client);
        // Entered online, so the server already holds the stock: 100 − 3 = 97 for product 5, with
        // nothing counted as sold yet.
        c.sell({QStringLiteral("3*789"), QStringLiteral("20*791")});
        QCOMPARE(productRow(c, 5), QStringLiteral("97,000|0,000"));
        c.online = false;
        // Finished and recorded while the server is away, so the recording goes to the terminal's
        // database.
        const pos::FinishedSale sale = c.finished(::payment(kind));
        c.newRecording()->record(sale);
        const Snapshot offline = Snapshot::of(c.local);
        // One row per item.
        QCOMPARE(offline.sales.size(), 2);

        // Another terminal adds 7,00 to MARIA's used credit and 3,00 to her purchases, and takes 2
        // of product 5. The hand-back has to add to these values, not overwrite them.
        c.server.execute(QStringLiteral("update CLIENTE set CREDUS = CREDUS + 7, CREDREST = CREDREST - 7, "
                                        "VL_PG_EM_COMPRAS = VL_PG_EM_COMPRAS + 3 where CODCLI = 1"));
        c.server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - 2 where CODPROD = 5"));

        c.online = true;
        auto reopened = c.newSale();
        // resume finds no sale to continue, because the sale was already recorded.
        QVERIFY(!reopened->resume());
        reopened->settle();
        // Still held for the sale, not given back to be taken again.
        QCOMPARE(productRow(c, 5), QStringLiteral("95,000|0,000"));
        QCOMPARE(productRow(c, 7), QStringLiteral("80,000|0,000"));
        // The two entries must be gone once the hand-back has run.
        QCOMPARE(c.journal().size(), 2);

        const auto result = handBack(c);
        QCOMPARE(result.sales, 1);
        // Only the debit card and PIX rows make a bank entry.
        QCOMPARE(result.bankEntries, bank.isEmpty() ? 0 : 1);
        QVERIFY(result.closedShifts.isEmpty());

        const Snapshot server = Snapshot::of(c.server);
        QCOMPARE(server.sales, offline.sales);
        QCOMPARE(server.receivables, offline.receivables);
        QCOMPARE(server.cash, offline.cash);
        QCOMPARE(server.bank, offline.bank);
        // The bank entry's NR_DOC is the sale number.
        QCOMPARE(
            c.table(c.server, QStringLiteral("select VL_LANC, ID_CONTA, NR_CONTA, DESCR_LANC, NR_DOC from LANCCB")),
            bank.isEmpty() ? QStringList() : QStringList{bank + QStringLiteral("|%1").arg(sale.number)});
        // What the receipt and the reprint read back on the server.
        const std::optional<pos::RecordedSale> recorded = c.newRecording()->read(sale.number);
        // debitBooked is set only for the debit entry, and pixBooked only for the PIX one.
        QCOMPARE(recorded->debitBooked, bank.endsWith(QStringLiteral("DÉBITO")));
        QCOMPARE(recorded->pixBooked, bank.endsWith(QStringLiteral("PIX")));
        // distinct collapses the two item rows, so both items must carry the same payment columns.
        QCOMPARE(c.table(c.server, QStringLiteral("select distinct TPPGTO, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, "
                                                  "VLPGCARTAODEB, VLPGPIX from VENDAS")),
                 payment);
        // The receivables are unpaid: no cash entry settled them.
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAR where CODLANCCAIXA is not null")).toInt(),
                 0);
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 1")),
                 QStringList{customer});
        // Sold counts now rise, by 3 for product 5 and 20 for product 7, while stock stays where
        // the server already held it.
        QCOMPARE(productRow(c, 5), QStringLiteral("95,000|3,000"));
        QCOMPARE(productRow(c, 7), QStringLiteral("80,000|20,000"));
        QCOMPARE(
            c.table(c.server, QStringLiteral("select VLVZSVENDIDO, VLLUCROVENDIDO from PRODUTO where CODPROD = 7")),
            QStringList{QStringLiteral("70,00|30,00")});
        // The hand-back emptied the journal.
        QVERIFY(c.journal().isEmpty());
        expectLocalEmpty(c);

        // Nothing left to move, nothing left to settle.
        QCOMPARE(handBack(c).sales, 0);
        // Settling after the hand-back changes neither the sales nor the stock.
        c.newSale()->settle();
        QCOMPARE(Snapshot::of(c.server).sales, offline.sales);
        QCOMPARE(productRow(c, 5), QStringLiteral("95,000|3,000"));
    }

    // Where the stock of each item was taken before the sale was finished:
    // on the server (entered online), in the terminal's copy only (entered
    // offline), or both; the sale finished offline or, for items entered
    // offline, after the server came back. Server stock ends lowered once by
    // what was sold and no reservation is left.
    void stockAcrossTheOutage_data()
    {
        QTest::addColumn<QStringList>("online");     // items entered while the server answered
        QTest::addColumn<QStringList>("offline");    // items entered without it
        QTest::addColumn<bool>("recordedOnline");    // the sale finished once the server was back
        QTest::addColumn<bool>("settledFirst");      // the sale screen opened online before the hand-back
        QTest::addColumn<QString>("beforeHandback"); // server stock of 5 and 6 before the hand-back
        // 789 and 790 are products 5 and 6, each starting at 100.
        const QStringList both{QStringLiteral("3*789"), QStringLiteral("2*790")};
        // Held on the server: 100 − 3 and 100 − 2 before the hand-back.
        QTest::newRow("reserved on server") << both << QStringList() << false << false << "97,000|98,000";
        QTest::newRow("reserved on server, settled first") << both << QStringList() << false << true << "97,000|98,000";
        // Held only in the terminal's copy, so the server is untouched until the hand-back.
        QTest::newRow("reserved locally") << QStringList() << both << false << false << "100,000|100,000";
        QTest::newRow("reserved locally, settled first") << QStringList() << both << false << true << "100,000|100,000";
        QTest::newRow("mixed") << QStringList{QStringLiteral("3*789")} << QStringList{QStringLiteral("2*790")} << false
                               << true << "97,000|100,000";
        // Product 5 has 1 unit entered online and 2 offline, so the server holds only 1 (99);
        // product 6's 2 were entered online (98).
        QTest::newRow("same product both ways")
            << QStringList{QStringLiteral("1*789"), QStringLiteral("2*790")} << QStringList{QStringLiteral("2*789")}
            << false << true << "99,000|98,000";
        // Finished with the server back, so all the stock is taken on the server before the
        // hand-back.
        QTest::newRow("reserved locally, finished online") << QStringList() << both << true << true << "97,000|98,000";
        QTest::newRow("mixed, finished online")
            << QStringList{QStringLiteral("3*789")} << QStringList{QStringLiteral("2*790")} << true << true
            << "97,000|98,000";
    }
    void stockAcrossTheOutage()
    {
        QFETCH(QStringList, online);
        QFETCH(QStringList, offline);
        QFETCH(bool, recordedOnline);
        QFETCH(bool, settledFirst);
        QFETCH(QString, beforeHandback);
        RecordingShop c(platform::InstallationMode::Client);
        c.sale->start();
        // Splits each "quantity*barcode" entry and adds it as an item looked up by barcode.
        const auto enter = [&](const QStringList& entries) {
            for (const QString& e : entries) {
                const QStringList parts = e.split(QLatin1Char('*'));
                c.sale->addItem(parts[0], parts[1], pos::LookupKey::Barcode);
            }
        };
        enter(online);
        c.online = false;
        enter(offline);
        // 47,20 paid in cash, with 50,00 tendered.
        const pos::FinishedSale sale = c.finished({.kind = PaymentKind::Cash,
                                                   .total = money("47,20"),
                                                   .split = {money("47,20"), {}, {}},
                                                   .tendered = money("50"),
                                                   .customer = {},
                                                   .credit = std::nullopt,
                                                   .card = std::nullopt});
        // Only with recordedOnline does the recording reach the server.
        c.online = recordedOnline;
        c.newRecording()->record(sale);
        c.online = true;
        if (settledFirst) {
            auto reopened = c.newSale();
            QVERIFY(!reopened->resume());
            reopened->settle();
        }
        // Compares only the stock column of products 5 and 6.
        QCOMPARE(productRow(c, 5).section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') +
                     productRow(c, 6).section(QLatin1Char('|'), 0, 0),
                 beforeHandback);

        handBack(c);
        // A settle after the hand-back must not change the outcome.
        c.newSale()->settle();
        // Every row ends at 97/3 and 98/2, so stock was lowered once and the sold count rose once.
        QCOMPARE(productRow(c, 5), QStringLiteral("97,000|3,000"));
        QCOMPARE(productRow(c, 6), QStringLiteral("98,000|2,000"));
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from RESERVAS_ESTQ")).toInt(), 0);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(distinct NRVENDA) from VENDAS")).toInt(), 1);
        QCOMPARE(c.server.queryValue(QStringLiteral("select sum(VLTOTALCOBRADO) from VENDAS")).value<core::Money>(),
                 money("47,20"));
        expectLocalEmpty(c);
    }

    // A pre-sale finished offline is not closed on the server by the
    // terminal, nor by the hand-back.
    void preSaleFinishedOfflineStaysOpenOnTheServer()
    {
        RecordingShop c(platform::InstallationMode::Client);
        // Open pre-sale 88 on the server: 10 of product 5 for 100,00.
        c.server.execute(
            QStringLiteral("insert into PREVENDA (NRCAD, NRPREVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                           "SUBTOTAL, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, SITUACAO) values "
                           "(1, 88, 5, 'ARROZ', 'UN', 10, 10, 100, 100, '2026-03-10', '09:00', 'adm', 'ABERTA')"));
        c.sell({QStringLiteral("10*789")});
        c.online = false;
        pos::FinishedSale sale = c.finished(payment(QStringLiteral("cash")));
        // The finished sale names pre-sale 88.
        sale.preSale = 88;
        c.newRecording()->record(sale);
        c.online = true;
        handBack(c);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), 1);
        // SITUACAO keeps its value and NRDAVENDA stays empty.
        QCOMPARE(c.table(c.server, QStringLiteral("select SITUACAO, NRDAVENDA from PREVENDA")),
                 QStringList{QStringLiteral("ABERTA|-")});
    }

    // The hand-back of two recorded offline sales (cash entry, receivables,
    // customer totals, a debit card's bank entry, items held on the server
    // and locally) failed at every statement, fetch and commit of either
    // database, then run again: the server holds each once and its stock and
    // customer changed once.
    void interruptedHandbackOfARecordedSale_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::newRow("server statement") << Role::Server << Step::Execute << false;
        QTest::newRow("server fetch") << Role::Server << Step::Fetch << false;
        QTest::newRow("server commit") << Role::Server << Step::Commit << false;
        QTest::newRow("server commit answer lost") << Role::Server << Step::Commit << true;
        QTest::newRow("local statement") << Role::Local << Step::Execute << false;
        QTest::newRow("local fetch") << Role::Local << Step::Fetch << false;
        QTest::newRow("local commit") << Role::Local << Step::Commit << false;
        QTest::newRow("local commit answer lost") << Role::Local << Step::Commit << true;
    }
    void interruptedHandbackOfARecordedSale()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        // 6 ARROZ held on the server, 4 FEIJAO taken offline; 94,40 paid
        // 34,40 / 30,00 in 3 / 30,00 by card in 2. Then 2 MILHO taken
        // offline, paid by JOSE by debit card.
        const auto recordOffline = [](RecordingShop& c) {
            c.sell({QStringLiteral("6*789")});
            c.online = false;
            c.sale->addItem(QStringLiteral("4"), QStringLiteral("790"), pos::LookupKey::Barcode);
            // Split payment of 94,40: 34,40 cash, 30,00 on credit in 3, and 30,00 by credit card
            // in 2.
            c.newRecording()->record(c.finished(payment(QStringLiteral("split"), money("94,40"))));
            c.sale->finish();
            // c.online is still false, so this sale's 2 units are taken offline.
            c.sell({QStringLiteral("2*791")});
            c.newRecording()->record(c.finished({.kind = PaymentKind::Card,
                                                 .total = money("7"),
                                                 .split = {{}, {}, money("7")},
                                                 .tendered = {},
                                                 .customer = {2, QStringLiteral("JOSE COSTA")},
                                                 .credit = std::nullopt,
                                                 .card = cardPayment(CardType::Debit, "7", 1)}));
            c.online = true;
        };
        // First pass: a clean run counts how often the chosen role and step occur.
        int steps = 0;
        {
            RecordingShop c(platform::InstallationMode::Client);
            recordOffline(c);
            FaultInjection::resetCounts();
            handBack(c);
            steps = FaultInjection::count(role, step);
        }
        QVERIFY(steps > 0);
        for (int occurrence = 1; occurrence <= steps; ++occurrence) {
            RecordingShop c(platform::InstallationMode::Client);
            recordOffline(c);
            // Taken before the faulted run, as the reference for the server's rows.
            const Snapshot offline = Snapshot::of(c.local);
            FaultInjection::fail({.role = role,
                                  .step = step,
                                  .occurrence = occurrence,
                                  .error = FaultInjection::Error::ConnectionLost,
                                  .afterStep = afterStep});
            bool failed = false;
            try {
                handBack(c);
            } catch (const data::DbError&) {
                failed = true;
            }
            const QString at = QStringLiteral("failed at step %1").arg(occurrence);
            QVERIFY2(failed && FaultInjection::fired(), qPrintable(at));
            FaultInjection::disarm();
            // Settles before running again, as a reopened sale screen would after the failed
            // attempt.
            c.newSale()->settle();
            handBack(c);

            const Snapshot server = Snapshot::of(c.server);
            QVERIFY2(server.sales == offline.sales, qPrintable(at));
            QVERIFY2(server.receivables == offline.receivables, qPrintable(at));
            QVERIFY2(server.cash == offline.cash, qPrintable(at));
            // Exactly one bank entry: JOSE's debit.
            QVERIFY2(server.bank == offline.bank && server.bank.size() == 1, qPrintable(at));
            // The failure message includes the product's actual row.
            QVERIFY2(productRow(c, 5) == QStringLiteral("94,000|6,000"),
                     qPrintable(at + QLatin1Char(' ') + productRow(c, 5)));
            QVERIFY2(productRow(c, 6) == QStringLiteral("96,000|4,000"),
                     qPrintable(at + QLatin1Char(' ') + productRow(c, 6)));
            QVERIFY2(productRow(c, 7) == QStringLiteral("98,000|2,000"),
                     qPrintable(at + QLatin1Char(' ') + productRow(c, 7)));
            QVERIFY2(c.table(c.server, QStringLiteral("select CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE "
                                                      "where CODCLI = 1")) ==
                         QStringList{QStringLiteral("160,00|340,00|94,40")},
                     qPrintable(at));
            QVERIFY2(c.table(c.server, QStringLiteral("select VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 2")) ==
                         QStringList{QStringLiteral("7,00")},
                     qPrintable(at));
            QVERIFY2(c.journal().isEmpty(), qPrintable(at));
            expectLocalEmpty(c);
        }
    }
};

QTEST_GUILESS_MAIN(TstOfflineSaleHandback)
#include "tst_offline_sale_handback.moc"
