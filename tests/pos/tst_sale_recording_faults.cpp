// A sale is recorded exactly once, whatever step of its recording fails, and
// terminals recording at the same moment keep to their own sale.
#include "recording_fixture.h"

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/operation_error.h"
#include "pos/item_discount.h"
#include "pos/sale_discount.h"

#include <QTest>

#include <map>
#include <thread>
#include <tuple>

using data::FaultInjection;
using data::Role;
using data::Step;
using pos::PaymentKind;

// Registering these types lets QTest::addColumn and QFETCH carry a Role, a Step and a fault kind
// as columns of the data-driven tests below.
Q_DECLARE_METATYPE(data::Role)
Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)

namespace {

// 2 × 10,00 + 1 × 8,60 + 3 × 3,50 = 39,10: 20,00 on credit in 2, 19,10 by
// credit card in 2, for MARIA.
pos::SalePayment creditAndCard(int customer = 1, const QString& name = QStringLiteral("MARIA SILVA"))
{
    // The credit plan and the card each cover their own part of the split, 20,00 + 19,10 = 39,10,
    // the total. The customer defaults to 1 so the two-terminal test can give the second
    // terminal's sale to customer 2.
    return {.kind = PaymentKind::CreditCard,
            .total = money("39,10"),
            .split = {{}, money("20,00"), money("19,10")},
            .tendered = {},
            .customer = {customer, name},
            .credit = plan("20,00", 2),
            .card = cardPayment(pos::CardType::Credit, "19,10", 2)};
}

// The same 39,10: 19,10 in cash and 20,00 by PIX.
pos::SalePayment cashAndPixPart() { return cashAndPix("19,10", "20,00"); }

// Each entry is a quantity and a barcode for RecordingShop::sell, so one sale holds 2 + 1 + 3 = 6
// units: the figure failureAtEveryStep expects QTDVENDIDA to grow by.
const QStringList ThreeItems{QStringLiteral("2*789"), QStringLiteral("1*790"), QStringLiteral("3*791")};

// What one recorded sale adds, read for one sale number.
struct Totals {
    // VENDAS rows for the sale number: one per item, so 3 once the sale is recorded.
    int saleRows = 0;
    // CAR rows for the sale. A credit-and-card sale is expected to leave 4 of them (two
    // instalments on credit, two on the card), and a cash-and-PIX sale none.
    int receivables = 0;
    // Rows still in the terminal's VENDASTMP, read from the local database whichever database
    // records the sale.
    int inProgress = 0;
    // RESERVAS_ESTQ entries on the server for the sale. Online, each item has one while the sale
    // is in progress, and none once it is recorded.
    int journal = 0;
    int cashEntries = 0;
    int bankEntries = 0;
    // Customer 1's CREDUS in money units. It covers the whole table, so callers compare it as a
    // difference from a reading taken before.
    qint64 creditUsed = 0;
    qint64 purchases = 0;
    qint64 sold = 0;     // QTDVENDIDA of all products
    qint64 stockSum = 0; // QTDESTATU + sold + still in progress: constant

    // sales: where the sale is recorded (and its products kept).
    static Totals read(RecordingShop& c, data::Connection& sales, qint32 number)
    {
        Totals t;
        // Every count query yields one value, so its first column read as int is the count.
        const auto count = [](data::Connection& db, const char* sql, const QVariantList& params) {
            return db.queryValue(QString::fromUtf8(sql), params).toInt();
        };
        // A QVariant that is not valid reads as 0, so an empty or null result adds nothing to the
        // totals.
        const auto units = [](const QVariant& v) { return v.isValid() ? v.value<core::Money>().units() : 0; };
        const auto qunits = [](const QVariant& v) { return v.isValid() ? v.value<core::Quantity>().units() : 0; };
        t.saleRows = count(sales, "select count(*) from VENDAS where NRVENDA = ?", {number});
        // CAR, CAIXA and LANCCB key the sale by a text document number, so the number is passed as
        // a string. VENDAS and VENDASTMP take it as a number.
        t.receivables = count(sales, "select count(*) from CAR where NRDOC = ?", {QString::number(number)});
        t.cashEntries = count(sales, "select count(*) from CAIXA where NRDOC = ?", {QString::number(number)});
        t.bankEntries = count(sales, "select count(*) from LANCCB where NR_DOC = ?", {QString::number(number)});
        t.inProgress = count(c.local, "select count(*) from VENDASTMP where NRVENDA = ?", {number});
        // The journal is always read from the server, even when the sale is recorded in the local
        // database alone.
        t.journal = count(c.server, "select count(*) from RESERVAS_ESTQ where NRVENDA = ?", {number});
        t.creditUsed = units(sales.queryValue(QStringLiteral("select CREDUS from CLIENTE where CODCLI = 1")));
        t.purchases = units(sales.queryValue(QStringLiteral("select VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 1")));
        t.sold = qunits(sales.queryValue(QStringLiteral("select sum(QTDVENDIDA) from PRODUTO")));
        // The sums cover all products and all sales, not only this number. Stock only moves
        // between these columns, so the sum stays the same across every sale the test loop
        // records.
        t.stockSum = qunits(sales.queryValue(QStringLiteral("select sum(QTDESTATU) from PRODUTO"))) +
                     qunits(sales.queryValue(QStringLiteral("select sum(QTD) from VENDAS"))) +
                     qunits(c.local.queryValue(QStringLiteral("select sum(QTD) from VENDASTMP")));
        // Items of a recorded sale left for the next opening to clear.
        if (t.saleRows > 0)
            t.stockSum -= qunits(
                c.local.queryValue(QStringLiteral("select sum(QTD) from VENDASTMP where NRVENDA = ?"), {number}));
        return t;
    }
};

// A client terminal's sale whose recording got no answer: one item entered
// while the server was away (its stock taken from the terminal's copy), one
// while it was there (held on the server), finished for 28,60 in cash while
// the server's connection went with the commit (carried out or not) and did
// not come back for the check that follows.
struct UnansweredSale {
    // committed becomes the fault's afterStep, which decides whether the server's commit took
    // effect before the connection was lost.
    explicit UnansweredSale(bool committed) : committed(committed) {}

    // The sale left in progress with its items marked as sent.
    bool reach()
    {
        // Offline, the first item's stock is taken from the terminal's copy. Once back online, the
        // second item is held on the server.
        c.online = false;
        c.sale->start();
        c.sale->addItem(QStringLiteral("2"), QStringLiteral("789"), pos::LookupKey::Barcode);
        c.online = true;
        c.sale->addItem(QStringLiteral("1"), QStringLiteral("790"), pos::LookupKey::Barcode);
        // 2 × 10,00 + 1 × 8,60 = 28,60, paid in cash from 30 tendered.
        sale = c.finished({.kind = PaymentKind::Cash,
                           .total = money("28,60"),
                           .split = {money("28,60"), {}, {}},
                           .tendered = money("30"),
                           .customer = {},
                           .credit = std::nullopt,
                           .card = std::nullopt});
        // lasting keeps the connection lost after the commit, so the recording cannot check
        // afterwards whether the sale was written.
        FaultInjection::fail({.role = Role::Server,
                              .step = Step::Commit,
                              .occurrence = 1,
                              .error = FaultInjection::Error::ConnectionLost,
                              .afterStep = committed,
                              .lasting = true});
        // reach succeeds only if recording threw a DbError and both item rows are still in
        // VENDASTMP marked GRAVANDO = 'S'. The tests that call it rely on exactly that state.
        bool failed = false;
        try {
            c.newRecording()->record(sale);
        } catch (const data::DbError&) {
            failed = true;
        }
        // Disarmed before the check, so the later steps of each test start with no fault armed.
        FaultInjection::disarm();
        return failed &&
               c.local.queryValue(QStringLiteral("select count(*) from VENDASTMP where GRAVANDO = 'S'")).toInt() == 2;
    }
    // Finds the NRCAD of the item whose RESERVA_ESTQ equals the given mark. Callers pass "L" for
    // the item held in the terminal's copy and "S" for the one held on the server. toLongLong
    // yields 0 when no row matches.
    qint64 row(const char* heldIn)
    {
        return c.local
            .queryValue(QStringLiteral("select NRCAD from VENDASTMP where RESERVA_ESTQ = ?"),
                        {QString::fromLatin1(heldIn)})
            .toLongLong();
    }
    // Everything a change to the sale would touch, in both databases.
    QStringList state()
    {
        // A snapshot of rows as text. Comparing snapshots taken before and after an operation
        // shows that nothing in either database changed.
        return c.table(c.local, QStringLiteral("select NRCAD, NRVENDA, CODPROD, QTD, VLTOTALCOBRADO, VL_TOT_DESC, "
                                               "RESERVA_ESTQ, ID_RESERVA, GRAVANDO from VENDASTMP order by NRCAD")) +
               c.table(c.local, QStringLiteral("select 'local', CODPROD, QTDESTATU from PRODUTO order by CODPROD")) +
               c.table(c.server, QStringLiteral(
                                     "select 'server', CODPROD, QTDESTATU, QTDVENDIDA from PRODUTO order by CODPROD")) +
               c.table(c.server,
                       QStringLiteral(
                           "select 'journal', NRVENDA, ID_RESERVA, QTD from RESERVAS_ESTQ order by ID_RESERVA")) +
               c.table(c.server, QStringLiteral("select 'sold', count(*), sum(QTD) from VENDAS")) +
               c.table(c.server, QStringLiteral("select 'cash', count(*), sum(VLLANC) from CAIXA"));
    }

    // A client installation, so the sale spans the terminal's database and the server's.
    RecordingShop c{platform::InstallationMode::Client};
    bool committed;
    pos::FinishedSale sale;
};

// Returns the OperationError's text, or an empty string if fn ran through. A DbError's text gets a
// "failed: " prefix, so a plain database failure never equals an expected refusal message.
QString refusal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform::OperationError& e) {
        return e.text();
    } catch (const data::DbError& e) {
        return QStringLiteral("failed: ") + e.text();
    }
    return {};
}

} // namespace

class TstSaleRecordingFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A failing QCOMPARE returns from the test function before its own disarm. Disarming here
    // keeps a fault from leaking into the next row.
    void cleanup() { FaultInjection::disarm(); }

    // Each execute and commit of recording a three-item sale (on credit and
    // card, or in cash and by PIX) fails in turn. Afterwards either nothing of the sale is recorded and
    // its items are still in progress, or all of it is recorded once; the
    // program opened again then leads to exactly one recorded sale. A
    // recording that returns says whether it wrote the sale or found it
    // written by the attempt before.
    void failureAtEveryStep_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::addColumn<FaultInjection::Error>("error");
        QTest::addColumn<bool>("client"); // a client terminal, else the server machine
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("pix");
        // For each payment there are 3 offline rows plus 2 installations × 2 roles × 4 faults = 19
        // rows, which makes 38 in all.
        for (bool pix : {false, true}) {
            const char* paid = pix ? "cash and PIX" : "credit and card";
            // Without the server a client records in its own database alone.
            for (const auto& [what, step, afterStep] :
                 {std::tuple{"execute", Step::Execute, false}, std::tuple{"commit", Step::Commit, false},
                  std::tuple{"commit answer lost", Step::Commit, true}})
                QTest::addRow("%s, offline client, local %s", paid, what)
                    << Role::Local << step << afterStep << FaultInjection::Error::ConnectionLost << true << true << pix;
            for (bool client : {false, true}) {
                const char* install = client ? "client" : "server machine";
                for (Role role : {Role::Server, Role::Local}) {
                    const char* where = role == Role::Server ? "server" : "local";
                    const auto row = [&](const char* what, Step step, bool afterStep, FaultInjection::Error error) {
                        QTest::addRow("%s, %s, %s %s", paid, install, where, what)
                            << role << step << afterStep << error << client << false << pix;
                    };
                    row("execute, connection lost", Step::Execute, false, FaultInjection::Error::ConnectionLost);
                    row("execute, lock conflict", Step::Execute, false, FaultInjection::Error::LockConflict);
                    row("commit", Step::Commit, false, FaultInjection::Error::ConnectionLost);
                    row("commit answer lost", Step::Commit, true, FaultInjection::Error::ConnectionLost);
                }
            }
        }
    }
    // The fault moves one occurrence further each round, one fresh sale per round, until a round
    // in which it never fires. Every execute or commit of the chosen kind is then covered.
    void failureAtEveryStep()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        QFETCH(FaultInjection::Error, error);
        QFETCH(bool, client);
        QFETCH(bool, offline);
        QFETCH(bool, pix);
        RecordingShop c(client ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        c.online = !offline;
        // Offline, the client records the sale in its own database, so every total is read there.
        data::Connection& sales = offline ? c.local : c.server;
        // Three entries online, one per item of ThreeItems, which stay on the server while the
        // sale is in progress. Offline there are none.
        const int journal = offline ? 0 : 3; // the items' entries while in progress
        // Number 0 matches no sale, so no in-progress items are subtracted: this is the
        // whole-table stock sum that every later reading must equal.
        const qint64 stock = Totals::read(c, sales, 0).stockSum;
        for (int occurrence = 1;; ++occurrence) {
            // 200 is only a limit: reaching it means the recording kept firing the fault and never
            // completed a round.
            QVERIFY2(occurrence < 200, "the recording never ran through");
            c.sale = c.newSale();
            c.sell(ThreeItems);
            const pos::FinishedSale sale = c.finished(pix ? cashAndPixPart() : creditAndCard());
            // Earlier rounds leave recorded sales behind, so customer and product totals are
            // compared as differences from this reading.
            const Totals before = Totals::read(c, sales, sale.number);
            const QByteArray at = "occurrence " + QByteArray::number(occurrence);

            FaultInjection::fail(
                {.role = role, .step = step, .occurrence = occurrence, .error = error, .afterStep = afterStep});
            try {
                // If record returns despite the fault, it must report Recorded. A DbError is
                // swallowed, and the state checks below decide whether the sale was written.
                QCOMPARE(c.newRecording()->record(sale), pos::RecordingOutcome::Recorded);
            } catch (const data::DbError&) {
            }
            // Read before disarm. A round in which the fault did not fire ends the loop after its
            // checks.
            const bool fired = FaultInjection::fired();
            FaultInjection::disarm();

            // A sale recorded once has 3 sale rows and no journal left. Credit and card adds 4
            // receivables and 39,10 to customer 1's credit and purchases. Cash and PIX adds one
            // cash and one bank entry instead. Either way 6 units are sold.
            const auto recordedOnce = [&] {
                const Totals t = Totals::read(c, sales, sale.number);
                QVERIFY2(t.saleRows == 3 && t.receivables == (pix ? 0 : 4) && t.journal == 0, at);
                QVERIFY2(t.cashEntries == int(pix) && t.bankEntries == int(pix), at);
                QCOMPARE(t.creditUsed - before.creditUsed, pix ? 0 : money("39,10").units());
                QCOMPARE(t.purchases - before.purchases, pix ? 0 : money("39,10").units());
                QCOMPARE(t.sold - before.sold, qty("6").units());
                QCOMPARE(t.stockSum, stock);
            };
            const Totals after = Totals::read(c, sales, sale.number);
            // Not recorded means nothing at all was written, and the 3 items and their journal
            // entries are still in progress, with stock unchanged.
            if (after.saleRows == 0) {
                QVERIFY2(after.receivables == 0 && after.cashEntries == 0 && after.bankEntries == 0 &&
                             after.inProgress == 3 && after.journal == journal,
                         at);
                QCOMPARE(after.creditUsed, before.creditUsed);
                QCOMPARE(after.purchases, before.purchases);
                QCOMPARE(after.sold, before.sold);
                QCOMPARE(after.stockSum, stock);
            } else {
                recordedOnce();
            }

            // Opened again: the sale still in progress is finished once more.
            auto reopened = c.newSale();
            // resume finds the sale only if its items are still in the terminal's database.
            // Recording it again must report FoundRecorded if the failed attempt had already
            // written it, else Recorded.
            if (reopened->resume()) {
                QCOMPARE(reopened->number(), sale.number);
                QCOMPARE(c.newRecording()->record(sale),
                         after.saleRows > 0 ? pos::RecordingOutcome::FoundRecorded : pos::RecordingOutcome::Recorded);
            }
            // Whichever way the failure went, after reopening the sale is recorded exactly once
            // and nothing of it is left in progress.
            recordedOnce();
            QCOMPARE(Totals::read(c, sales, sale.number).inProgress, 0);
            if (!fired)
                break;
        }
    }

    // While the server may hold the sale and cannot say, nothing cancels or
    // alters it: not the items kept in the terminal's copy (whose stock
    // would go back there), nor those held on the server.
    void unansweredSaleIsNeitherCancelledNorAltered_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("offline"); // else the server is taken as online but does not answer
        // Six operations, each with the server away or not answering, make 12 rows.
        for (const char* operation : {"cancel", "remove item held here", "remove item held on the server", "add item",
                                      "item discount", "sale discount"})
            for (bool offline : {true, false})
                QTest::addRow("%s, %s", operation, offline ? "offline" : "server not answering")
                    << QString::fromLatin1(operation) << offline;
    }
    void unansweredSaleIsNeitherCancelledNorAltered()
    {
        QFETCH(QString, operation);
        QFETCH(bool, offline);
        // The commit took effect on the server, but the terminal never heard back.
        UnansweredSale u(true);
        QVERIFY(u.reach());
        RecordingShop& c = u.c;
        const QStringList before = u.state();
        const std::map<QString, std::function<void()>> operations{
            {QStringLiteral("cancel"), [&] { c.sale->cancel(); }},
            {QStringLiteral("remove item held here"), [&] { c.sale->removeItem(u.row("L")); }},
            {QStringLiteral("remove item held on the server"), [&] { c.sale->removeItem(u.row("S")); }},
            {QStringLiteral("add item"),
             [&] { c.sale->addItem(QStringLiteral("1"), QStringLiteral("791"), pos::LookupKey::Barcode); }},
            {QStringLiteral("item discount"),
             [&] { pos::ItemDiscount(c.databases).apply(u.row("L"), pos::DiscountUnit::Value, money("1")); }},
            {QStringLiteral("sale discount"), [&] { pos::SaleDiscount(*c.sale, c.local).byPercentage(money("10")); }},
        };

        // When online, every execute on the server fails and keeps failing. The terminal reaches
        // the server but can get no answer from it.
        c.online = !offline;
        if (!offline)
            FaultInjection::fail({.role = Role::Server,
                                  .step = Step::Execute,
                                  .occurrence = 1,
                                  .error = FaultInjection::Error::ConnectionLost,
                                  .lasting = true});
        // The operation must refuse with an OperationError. A DbError would come back with the
        // "failed: " prefix and not match the expected message.
        const QString text = refusal(operations.at(operation));
        FaultInjection::disarm();
        // The message names the sale number, and its last word differs between cancel and every
        // other operation.
        QCOMPARE(text, QStringLiteral("A venda nº %1 pode já ter sido gravada no Servidor.\r\n"
                                      "Aguarde a conexão com o Servidor para %2.")
                           .arg(u.sale.number)
                           .arg(operation == QLatin1String("cancel") ? QStringLiteral("cancelá-la")
                                                                     : QStringLiteral("alterá-la")));
        // Both databases are unchanged, and the sale stays open under the same number.
        QCOMPARE(u.state(), before);
        QVERIFY(c.sale->isOpen());
        QCOMPARE(c.sale->number(), u.sale.number);
    }

    // Once the server answers, on the cancel itself or when the sale screen
    // opens again, a sale it holds is found recorded (its items cleared, the
    // sale closed, nothing given back) and one it does not hold is cancelled
    // as any other.
    void serverAnswersAgain_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("reopened");
        // Two outcomes on the server times two moments of the retry make 4 rows.
        for (bool committed : {true, false})
            for (bool reopened : {false, true})
                QTest::addRow("%s, %s", committed ? "recorded" : "not recorded",
                              reopened ? "sale screen opened again" : "on cancelling")
                    << committed << reopened;
    }
    void serverAnswersAgain()
    {
        QFETCH(bool, committed);
        QFETCH(bool, reopened);
        UnansweredSale u(committed);
        QVERIFY(u.reach());
        RecordingShop& c = u.c;
        const qint32 number = u.sale.number;
        QString text;
        // When reopened, resume reaches the server. A sale found recorded is cleared and not
        // resumed, so resume returns false exactly when the commit took effect.
        if (reopened) {
            c.sale = c.newSale();
            QCOMPARE(c.sale->resume(), !committed);
        }
        // Only a sale still open is cancelled. In the reopened, committed case it is already
        // closed and the text stays empty.
        if (c.sale->isOpen())
            text = refusal([&] { c.sale->cancel(); });
        // In every case the sale ends closed, with no item rows and no journal entries left.
        QVERIFY(!c.sale->isOpen());
        QCOMPARE(c.rows(), 0);
        QCOMPARE(c.journal(), (QMap<qint64, qint64>()));
        if (committed) {
            // Cancelling a sale the server already holds is refused with the "already recorded"
            // message. When reopened, no cancel was tried.
            QCOMPARE(text, reopened ? QString()
                                    : QStringLiteral("A venda nº %1 já foi gravada no Servidor e não pode mais ser "
                                                     "cancelada nem alterada.\r\nO cupom pode ser impresso pela 2ª Via "
                                                     "de Cupom Não Fiscal.")
                                          .arg(number));
            // The recorded sale holds product 5 with 2 and product 6 with 1: the two items
            // entered, barcodes 789 and 790.
            QCOMPARE(c.table(c.server, QStringLiteral("select NRVENDA, CODPROD, QTD from VENDAS order by CODPROD")),
                     (QStringList{QStringLiteral("%1|5|2,000").arg(number), QStringLiteral("%1|6|1,000").arg(number)}));
            // The terminal's copy keeps what the item held here took.
            QCOMPARE(c.stock(c.local, 5), qty("98"));
            // From a start of 100, the server shows 100 − 2 = 98 for product 5 and 100 − 1 = 99
            // for product 6.
            QCOMPARE(c.stock(c.server, 5), qty("98"));
            QCOMPARE(c.stock(c.server, 6), qty("99"));
        } else {
            // A sale the server does not hold is cancelled without a message, and all stock is
            // back to 100 in both databases.
            QCOMPARE(text, QString());
            QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), 0);
            QCOMPARE(c.stock(c.local, 5), qty("100"));
            QCOMPARE(c.stock(c.server, 5), qty("100"));
            QCOMPARE(c.stock(c.server, 6), qty("100"));
        }
        // Product 6 was held on the server, so the terminal's copy of its stock never moved.
        QCOMPARE(c.stock(c.local, 6), qty("100"));
    }

    // Two terminals record credit sales for different customers at the same
    // moment, over and over: each sale gets only its own instalments.
    void twoTerminalsKeepTheirOwnInstalments()
    {
        // The first terminal. The second is assembled below on the same server database, with a
        // local database of its own.
        RecordingShop a(platform::InstallationMode::Client);
        // The second terminal: its own database, machine 13, "CAIXA 02".
        ScratchDatabase bLocalFile{ScratchDatabase::Schema::Local, QStringLiteral("local-b.fdb")};
        data::Connection bServer{Role::Server};
        data::Connection bLocal{Role::Local};
        bServer.open(a.serverFile.params());
        bLocal.open(bLocalFile.params());
        // The second terminal's cash register and its shift 42 must exist on the server for its
        // sales to be recorded there.
        a.server.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (8, 'CAIXA 02')"));
        a.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (42, 'CAIXA 02')"));
        platform::Session bSession;
        bSession.setInstallationMode(platform::InstallationMode::Client);
        bSession.setLogin(QStringLiteral("caixa2"));
        bSession.setCashRegisterName(QStringLiteral("CAIXA 02"));
        bSession.setMachineNumber(QStringLiteral("13"));
        // The second terminal's receivables are expected to carry shift 42, and the first
        // terminal's 41.
        cash::CashRegisterStatus bCash{bServer, bSession};
        bCash.shiftOpened({.number = 42,
                           .cashRegister = QStringLiteral("CAIXA 02"),
                           .openingDate = {},
                           .openingTime = {},
                           .openedBy = {},
                           .openingBalance = {}});
        pos::SaleDatabases bDatabases{bServer, bLocal, bSession, [] { return true; }};
        QTemporaryDir bRoot;
        // Both terminals read the same clock, so their sales bear the same moment.
        const QDateTime now = a.now;
        pos::SaleInProgress bSale{bDatabases, bSession, bCash, platform::InstallRoot(bRoot.path()),
                                  [now] { return now; }};
        pos::SaleRecording bRecording{bDatabases, bSession, bCash, [now] { return now; }};

        const int rounds = 8;
        QList<qint32> aSales;
        QList<qint32> bSales;
        for (int round = 0; round < rounds; ++round) {
            a.sell(ThreeItems);
            bSale.start();
            bSale.addItem(QStringLiteral("2"), QStringLiteral("789"), pos::LookupKey::Barcode);
            bSale.addItem(QStringLiteral("1"), QStringLiteral("790"), pos::LookupKey::Barcode);
            bSale.addItem(QStringLiteral("3"), QStringLiteral("791"), pos::LookupKey::Barcode);
            const pos::FinishedSale aSale = a.finished(creditAndCard());
            // Built by hand for the second terminal: its shift 42 and customer 2, with the same
            // 39,10 payment.
            const pos::FinishedSale bFinished{.number = bSale.number(),
                                              .shift = 42,
                                              .preSale = std::nullopt,
                                              .payment = creditAndCard(2, QStringLiteral("JOSE COSTA"))};
            aSales << aSale.number;
            bSales << bFinished.number;
            // Each thread increments ready and spins until both have, so the two recordings start
            // together.
            std::atomic<int> ready{0};
            QString aError;
            QString bError;
            // Any std::exception is kept as text and checked on the main thread after both threads
            // are joined.
            const auto run = [&ready](const std::function<void()>& fn, QString& failure) {
                ++ready;
                while (ready < 2) {
                }
                try {
                    fn();
                } catch (const std::exception& e) {
                    failure = QString::fromUtf8(e.what());
                }
            };
            // Created on the main thread before the threads start. The thread only calls record.
            auto aRecording = a.newRecording();
            std::thread ta(
                run, [&] { aRecording->record(aSale); }, std::ref(aError));
            std::thread tb(
                run, [&] { bRecording.record(bFinished); }, std::ref(bError));
            ta.join();
            tb.join();
            QVERIFY2(aError.isEmpty(), qPrintable(aError));
            QVERIFY2(bError.isEmpty(), qPrintable(bError));
        }
        // For each sale, one row with the receivable count, the lowest and highest customer, their
        // sum and the lowest and highest shift.
        const auto owners = [&](const QList<qint32>& sales) {
            QStringList rows;
            for (qint32 n : sales)
                rows << a.table(a.server,
                                QStringLiteral("select count(*), min(CODCLI), max(CODCLI), sum(VLCOBRADO), "
                                               "min(NRAFCAIXA), max(NRAFCAIXA) from CAR where NRDOC = ?"),
                                {QString::number(n)});
            return rows;
        };
        // Each of the 8 sales owns exactly 4 receivables, all for its own customer and shift,
        // summing to 39,10.
        QCOMPARE(owners(aSales), QStringList(rounds, QStringLiteral("4|1|1|39,10|41|41")));
        QCOMPARE(owners(bSales), QStringList(rounds, QStringLiteral("4|2|2|39,10|42|42")));
        // Customer 2's credit used is 8 × 39,10 = 312,80. Customer 1 is expected to end at 412,80.
        QCOMPARE(a.table(a.server, QStringLiteral("select CODCLI, CREDUS from CLIENTE order by CODCLI")),
                 (QStringList{QStringLiteral("1|412,80"), QStringLiteral("2|312,80")}));
        // 16 sales of 6 units each give 96 units sold.
        QCOMPARE(a.server.queryValue(QStringLiteral("select sum(QTDVENDIDA) from PRODUTO")).value<core::Quantity>(),
                 qty("96"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstSaleRecordingFaults)
#include "tst_sale_recording_faults.moc"
