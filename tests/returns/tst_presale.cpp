// Pre-sales: taking the items, and turning a pre-sale into a sale at the
// till exactly once, whatever fails on the way.
#include "../pos/recording_fixture.h"

#include "data/fault_injection.h"
#include "platform/access_rights.h"
#include "platform/testing/scripted_rights.h"
#include "pos/entry_pair.h"
#include "pos/presale_discount.h"
#include "returns/presale.h"
#include "support/fault_sweep.h"

#include <QTest>

#include <atomic>
#include <thread>

using data::FaultInjection;
using data::Role;
using data::Step;
using pos::LookupKey;
using pos::PaymentKind;
using pos::PriceTable;
using returns::PreSaleCustomer;
using returns::PreSales;

// Tests pre-sales from the counter to the till. A Counter wraps PreSales on the shop's server
// connection to take items. The shop's sale, and in one test a second terminal's sale on the same
// server file, then loads, records or cancels the pre-sale. Assertions read PREVENDA, VENDAS,
// stock and the journal directly. The fault tests arm one failing execute or commit at a rising
// occurrence, run the load or recording, disarm, and check that the outcome is all or nothing and
// that a retry closes the pre-sale once. The macro lets Role serve as a QTest data column.
Q_DECLARE_METATYPE(data::Role)

namespace {

// Customer code 1: the itemEntry rows expect CODCLI 1 for her, and a loaded sale's terms expect
// customerCode 1.
const PreSaleCustomer Maria{1, QStringLiteral("MARIA SILVA"), {}};

// The shop's counter: pre-sales taken on the server connection.
struct Counter {
    // The clock lambda captures the shop by reference and reads shop.now on each call, so the shop
    // must outlive the Counter.
    explicit Counter(RecordingShop& shop) : presales(shop.server, shop.session, rights, [&shop] { return shop.now; }) {}
    // A pre-sale for MARIA in cash of "quantity*barcode" entries.
    qint32 take(const QStringList& entries, const QString& kind = QStringLiteral("Dinheiro"),
                PreSaleCustomer customer = Maria)
    {
        // Each pre-sale gets a new number before its first item. take only suits entries known to
        // be accepted, because the result of itemFromEntry is dereferenced without a check.
        const qint32 number = presales.newNumber();
        // The last argument is false. The rights test passes true for adding to an existing
        // pre-sale, which is the case the Change right guards.
        for (const QString& e : entries)
            presales.confirm(number, customer, kind, *presales.itemFromEntry(e, LookupKey::Barcode, PriceTable::I),
                             false);
        return number;
    }
    // Declared before presales, so it is constructed before the constructor passes it to PreSales.
    // Moving it below presales would hand over an unconstructed object.
    platform::testing::ScriptedRights rights;
    PreSales presales;
};

// Returns one "SITUACAO|NRDAVENDA|NRMAQ_VENDA|NRVENDA_ANDAMENTO" string per item row, in NRCAD
// order, with "-" for an empty column. An untaken pre-sale reads "ABERTA|-|-|-". A sale 7 recorded
// on machine 12 reads "FECHADA|7|12|7".
QStringList preSaleState(RecordingShop& c, qint32 number)
{
    return c.table(
        c.server,
        QStringLiteral("select SITUACAO, NRDAVENDA, NRMAQ_VENDA, NRVENDA_ANDAMENTO from PREVENDA where NRPREVENDA = ? "
                       "order by NRCAD"),
        {number});
}

// The whole total goes into the first split slot and is also the amount tendered, so no change is
// due.
pos::SalePayment cashPayment(const char* total)
{
    return {.kind = PaymentKind::Cash,
            .total = money(total),
            .split = {money(total), {}, {}},
            .tendered = money(total),
            .customer = {},
            .credit = std::nullopt,
            .card = std::nullopt};
}

// A second checkout terminal (machine 13) of the same shop, with its own
// database and its own server connection.
struct OtherTerminal {
    // Only the server file is shared with the shop. The local database is a separate scratch file,
    // so each terminal's sale in progress stays apart. The shift is registered before the sale is
    // built in the members' initialisers and used.
    explicit OtherTerminal(RecordingShop& shop)
    {
        server.open(shop.serverFile.params());
        local.open(localFile.params());
        session.setInstallationMode(platform::InstallationMode::Server);
        session.setLogin(QStringLiteral("caixa2"));
        session.setCashRegisterName(QStringLiteral("CAIXA 01"));
        session.setMachineNumber(QStringLiteral("13"));
        // A cash register row with the same name as the session's register, in this terminal's
        // local database.
        local.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (7, 'CAIXA 01')"));
        cash.shiftOpened({.number = 41,
                          .cashRegister = QStringLiteral("CAIXA 01"),
                          .openingDate = {},
                          .openingTime = {},
                          .openedBy = {},
                          .openingBalance = {}});
    }
    ScratchDatabase localFile{ScratchDatabase::Schema::Local, QStringLiteral("local2.fdb")};
    data::Connection server{Role::Server};
    data::Connection local{Role::Local};
    platform::Session session;
    QTemporaryDir root;
    cash::CashRegisterStatus cash{server, session};
    pos::SaleDatabases databases{server, local, session, [] { return true; }};
    // The sale's clock is fixed, so times recorded by this terminal do not depend on when the test
    // runs.
    pos::SaleInProgress sale{databases, session, cash, platform::InstallRoot(root.path()),
                             [] { return QDateTime(QDate(2026, 3, 10), QTime(10, 31)); }};
};

// Every execute and commit of either database, and a commit whose answer is
// lost: the columns "role", "step" and "afterStep".
void addStepsOfBothDatabases()
{
    // Six rows in all: each of the two roles gives a failing execute, a failing commit, and a
    // commit that succeeds but whose answer is lost (afterStep).
    QTest::addColumn<Role>("role");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("afterStep");
    for (Role role : {Role::Server, Role::Local}) {
        const char* where = role == Role::Server ? "server" : "local";
        QTest::addRow("%s execute", where) << role << Step::Execute << false;
        QTest::addRow("%s commit", where) << role << Step::Commit << false;
        QTest::addRow("%s commit answer lost", where) << role << Step::Commit << true;
    }
}

} // namespace

class TstPreSale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a fault left armed by a failing QVERIFY cannot fire in
    // the next test.
    void cleanup() { FaultInjection::disarm(); }

    // What the counter's item entry and confirmation take and refuse; a
    // refused entry saves nothing.
    void itemEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("customer");
        QTest::addColumn<QString>("said");
        // Strings are joined with "|", and "-" stands for an empty column.
        QTest::addColumn<QStringList>("saved"); // CODPROD|QTD|VLPROD|SUBTOTAL|VLTOTALCOBRADO|TPPGTO|CODCLI|SITUACAO
        const QString dinheiro = QStringLiteral("Dinheiro");
        QTest::newRow("3*789") << "3*789" << dinheiro << 1 << QString()
                               << QStringList{QStringLiteral("5|3,000|10,00|30,00|30,00|Dinheiro|1|ABERTA")};
        QTest::newRow("code alone") << "790" << dinheiro << 1 << QString()
                                    << QStringList{QStringLiteral("6|1,000|8,60|8,60|8,60|Dinheiro|1|ABERTA")};
        // A card pre-sale may have no customer, while cash and credit refuse one. The quantity 2,5
        // times the price 3,50 gives the subtotal 8,75.
        QTest::newRow("card without customer") << "2,5*791" << QStringLiteral("Cartão") << 0 << QString()
                                               << QStringList{QStringLiteral("7|2,500|3,50|8,75|8,75|Cartão|-|ABERTA")};
        QTest::newRow("cash without customer") << "1*789" << dinheiro << 0 << "Cliente não informado!" << QStringList{};
        QTest::newRow("credit without customer")
            << "1*789" << QStringLiteral("À Prazo") << 0 << "Cliente não informado!" << QStringList{};
        QTest::newRow("no payment kind") << "1*789" << QString() << 1 << "Informe a forma de pagamento!"
                                         << QStringList{};
        QTest::newRow("*789") << "*789" << dinheiro << 1
                              << pos::entryPairError(pos::EntryResult::QuantityMissing).text() << QStringList{};
        QTest::newRow("3*") << "3*" << dinheiro << 1 << pos::entryPairError(pos::EntryResult::CodeMissing).text()
                            << QStringList{};
        QTest::newRow("2*3*4") << "2*3*4" << dinheiro << 1
                               << pos::entryPairError(pos::EntryResult::MalformedStars).text() << QStringList{};
        QTest::newRow("unreadable quantity") << "2x*789" << dinheiro << 1 << "Quantidade inválida!" << QStringList{};
        QTest::newRow("zero quantity") << "0*789" << dinheiro << 1 << "Quantidade inválida!" << QStringList{};
        QTest::newRow("unknown code") << "1*999" << dinheiro << 1 << "Item não localizado!" << QStringList{};
        // The row shows that item 789 starts with 100 in stock, so 101 is refused and the message
        // gives both quantities.
        QTest::newRow("more than the stock")
            << "101*789" << dinheiro << 1
            << "Este item não possui quantidade suficiente no estoque!\r\r789-ARROZ\r\rQuantidade atual no estoque: 100\r"
               "Quantidade solicitada: 101"
            << QStringList{};
    }
    void itemEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(int, customer);
        QFETCH(QString, said);
        QFETCH(QStringList, saved);
        RecordingShop c;
        Counter counter(c);
        const qint32 number = counter.presales.newNumber();
        // customer 0 selects an empty PreSaleCustomer, which is how the no-customer rows are
        // produced.
        const PreSaleCustomer who = customer ? Maria : PreSaleCustomer{};
        // The dereference of itemFromEntry is inside failureOf, so an entry refused by
        // itemFromEntry or by confirm gives the same expected message.
        QCOMPARE(failureOf([&] {
                     counter.presales.confirm(number, who, kind,
                                              *counter.presales.itemFromEntry(entry, LookupKey::Barcode, PriceTable::I),
                                              false);
                 }),
                 said);
        QCOMPARE(
            c.table(c.server, QStringLiteral("select CODPROD, QTD, VLPROD, SUBTOTAL, VLTOTALCOBRADO, TPPGTO, CODCLI, "
                                             "SITUACAO from PREVENDA")),
            saved);
        // Stock is compared, never taken.
        QCOMPARE(c.stock(c.server, 5), qty("100"));
    }

    // Numbers come from a generator: one per pre-sale, a deleted one is not
    // given again, and the counter row follows.
    void numbers()
    {
        RecordingShop c;
        Counter counter(c);
        const qint32 first = counter.take({QStringLiteral("1*789")});
        // The number of the deleted pre-sale is not given out again. The next one is first + 1,
        // and the NRPREVENDA table holds that last number.
        counter.presales.remove(first, platform::RightKind::Delete);
        const qint32 second = counter.presales.newNumber();
        QCOMPARE(second, first + 1);
        QCOMPARE(c.server.queryValue(QStringLiteral("select NRPREVENDA from NRPREVENDA")).toInt(), second);
    }

    // Starting, changing and deleting a pre-sale each need their right.
    void rights_data()
    {
        QTest::addColumn<int>("refused"); // platform::RightKind
        QTest::addColumn<QString>("work");
        QTest::newRow("start") << int(platform::RightKind::Insert) << "start";
        QTest::newRow("add while changing") << int(platform::RightKind::Change) << "change";
        QTest::newRow("delete") << int(platform::RightKind::Delete) << "delete";
    }
    void rights()
    {
        QFETCH(int, refused);
        QFETCH(QString, work);
        RecordingShop c;
        Counter counter(c);
        const qint32 number = counter.take({QStringLiteral("1*789")});
        // Refuses the right only after take, so the one existing row was saved with every right
        // granted.
        counter.rights.refuse(platform::RightKind(refused));
        const auto item = *counter.presales.itemFromEntry(QStringLiteral("1*790"), LookupKey::Barcode, PriceTable::I);
        const QString said = failureOf([&] {
            if (work == QLatin1String("start"))
                counter.presales.newNumber();
            else if (work == QLatin1String("change"))
                counter.presales.confirm(number, Maria, QStringLiteral("Dinheiro"), item, true);
            else
                counter.presales.remove(number, platform::RightKind::Delete);
        });
        // The message text is not checked, only that there is one. The single row saved by take
        // shows that the refused work changed nothing.
        QVERIFY(!said.isEmpty());
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from PREVENDA")).toInt(), 1);
    }

    // A closed pre-sale cannot be changed, discounted or sold again, but
    // can be deleted; deleting the last item is refused.
    void closedPreSale()
    {
        RecordingShop c;
        Counter counter(c);
        const qint32 number = counter.take({QStringLiteral("1*789"), QStringLiteral("1*790")});
        // Closes every row directly in SQL with a sale number, the same state a recording leaves
        // behind.
        c.server.execute(QStringLiteral("update PREVENDA set SITUACAO = 'FECHADA', NRDAVENDA = 555"));
        const QString closed = QStringLiteral("Não é permitida a alteração de pré-vendas fechadas!");
        const auto item = *counter.presales.itemFromEntry(QStringLiteral("1*791"), LookupKey::Barcode, PriceTable::I);
        QCOMPARE(failureOf([&] { counter.presales.confirm(number, Maria, QStringLiteral("Dinheiro"), item, true); }),
                 closed);
        QCOMPARE(failureOf([&] { counter.presales.setTerms(number, Maria, QStringLiteral("Cartão")); }), closed);
        // The lowest NRCAD is the first item. Its removal is refused only because the pre-sale is
        // closed, since a second item remains.
        const qint64 row = c.server.queryValue(QStringLiteral("select min(NRCAD) from PREVENDA")).toLongLong();
        QCOMPARE(failureOf([&] { counter.presales.removeItem(number, row); }), closed);
        QCOMPARE(failureOf(
                     [&] { pos::PreSaleDiscount(c.server).apply(number, pos::DiscountUnit::Percentage, money("10")); }),
                 closed);
        // The till uses its own message for a closed pre-sale. The sale is not opened, and no row
        // reaches the local sale table.
        QCOMPARE(failureOf([&] { c.sale->loadPreSale(number); }), "Não é possível selecionar uma pré-venda fechada!");
        QVERIFY(!c.sale->isOpen());
        QCOMPARE(c.rows(), 0);
        counter.presales.remove(number, platform::RightKind::Delete);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from PREVENDA")).toInt(), 0);

        // A fresh open pre-sale with one item. Removing its only item is refused, even though it
        // is open.
        const qint32 single = counter.take({QStringLiteral("1*789")});
        const qint64 only = c.server.queryValue(QStringLiteral("select NRCAD from PREVENDA")).toLongLong();
        QVERIFY(!failureOf([&] { counter.presales.removeItem(single, only); }).isEmpty());
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from PREVENDA")).toInt(), 1);
    }

    // Removing an item spreads the discount again: the rows still add up to
    // the total to pay.
    void removalKeepsTheDiscount()
    {
        RecordingShop c;
        Counter counter(c);
        // The items are 10,00 + 8,60 + 3×3,50 = 29,10, and 10% off is taken.
        const qint32 number = counter.take({QStringLiteral("1*789"), QStringLiteral("1*790"), QStringLiteral("3*791")});
        pos::PreSaleDiscount(c.server).apply(number, pos::DiscountUnit::Percentage, money("10"));
        // CODPROD 6 is barcode 790. Removing it leaves 10,00 + 10,50 = 20,50. Ten percent of that
        // is 2,05, so 18,45 is left to pay, and the percentage stays at 10.
        const qint64 second =
            c.server.queryValue(QStringLiteral("select NRCAD from PREVENDA where CODPROD = 6")).toLongLong();
        const returns::PreSaleTotals t = counter.presales.removeItem(number, second);
        QCOMPARE(t.subtotal, money("20,50"));
        QCOMPARE(t.percent, money("10"));
        QCOMPARE(t.total, money("18,45"));
        QCOMPARE(t.discount, money("2,05"));
    }

    // Loaded at the till: the items go into the sale with the pre-sale's
    // prices and discounts, their stock taken then; recorded, the pre-sale
    // is closed by that sale, once.
    void loadedSoldRecordedClosedOnce()
    {
        RecordingShop c;
        Counter counter(c);
        const qint32 number = counter.take({QStringLiteral("2*789"), QStringLiteral("1*790")});
        pos::PreSaleDiscount(c.server).apply(number, pos::DiscountUnit::Percentage, money("10"));
        c.sale->loadPreSale(number);
        const qint32 sale = c.sale->number();
        QVERIFY(sale != 0);
        // RESERVA_ESTQ is S on each row: stock was reserved at loading. 10% of 20,00 is 2,00, and
        // 10% of 8,60 is 0,86. The sale total is 18,00 + 7,74 = 25,74.
        QCOMPARE(
            c.table(c.local, QStringLiteral("select CODPROD, QTD, VLPROD, VLSUBTOTAL, VL_TOT_DESC, VLTOTALCOBRADO, "
                                            "RESERVA_ESTQ from VENDASTMP order by NRCAD")),
            (QStringList{QStringLiteral("5|2,000|10,00|20,00|2,00|18,00|S"),
                         QStringLiteral("6|1,000|8,60|8,60|0,86|7,74|S")}));
        QCOMPARE(c.sale->total(), money("25,74"));
        QCOMPARE(c.stock(c.server, 5), qty("98"));
        // What the local journal holds must match what the server holds for this sale.
        QCOMPARE(c.journal(), c.heldOnServer());
        const auto terms = c.sale->preSale();
        QVERIFY(terms);
        QCOMPARE(terms->number, number);
        QCOMPARE(terms->paymentKind, QStringLiteral("Dinheiro"));
        QCOMPARE(terms->customerCode, 1);
        // Taken: neither changed at the counter nor loaded again.
        QCOMPARE(failureOf([&] { counter.presales.setTerms(number, Maria, QStringLiteral("Cartão")); }),
                 pos::preSaleInSale(number).text());

        pos::FinishedSale finished = c.finished(cashPayment("25,74"));
        // Setting preSale links the recording to the pre-sale, so recording it closes the
        // pre-sale.
        finished.preSale = number;
        QCOMPARE(c.newRecording()->record(finished), pos::RecordingOutcome::Recorded);
        c.sale->finish();
        // Machine 12 is this shop's terminal. The same sale number fills both NRDAVENDA and
        // NRVENDA_ANDAMENTO on each of the two rows.
        const QString closed = QStringLiteral("FECHADA|%1|12|%1").arg(sale);
        QCOMPARE(preSaleState(c, number), (QStringList{closed, closed}));
        // The same FinishedSale recorded again is found as already recorded. It adds no rows:
        // VENDAS keeps its two item rows, and the stock is not taken a second time.
        QCOMPARE(c.newRecording()->record(finished), pos::RecordingOutcome::FoundRecorded);
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), 2);
        QCOMPARE(c.stock(c.server, 5), qty("98"));
        QCOMPARE(failureOf([&] { c.sale->loadPreSale(number); }), "Não é possível selecionar uma pré-venda fechada!");
    }

    // A sale cancelled at the till gives the stock back and frees the
    // pre-sale; a recording for a pre-sale the sale no longer holds is
    // refused.
    void cancelledSaleFreesThePreSale()
    {
        RecordingShop c;
        Counter counter(c);
        const qint32 number = counter.take({QStringLiteral("2*789")});
        c.sale->loadPreSale(number);
        // Built while the first load still holds the pre-sale, so it carries that load's state
        // into the later check.
        const pos::FinishedSale stale = [&] {
            pos::FinishedSale f = c.finished(cashPayment("20"));
            f.preSale = number;
            return f;
        }();
        c.sale->cancel();
        // After the cancel, the single row is open and free again, the 2 units are back in stock,
        // and the journal is empty.
        QCOMPARE(preSaleState(c, number), QStringList{QStringLiteral("ABERTA|-|-|-")});
        QCOMPARE(c.stock(c.server, 5), qty("100"));
        QVERIFY(c.journal().isEmpty());
        // A second load takes the stock again from 100 down to 98.
        c.sale->loadPreSale(number);
        QCOMPARE(c.rows(), 1);
        QCOMPARE(c.stock(c.server, 5), qty("98"));
        // The stale recording fails, and VENDAS stays empty, so the reloaded sale is not recorded
        // through it.
        QVERIFY(!failureOf([&] { c.newRecording()->record(stale); }).isEmpty());
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(), 0);
    }

    // Offline, F10 is refused before anything changes.
    void offlineTerminalCannotLoad()
    {
        // A client-mode shop. Setting online to false makes the load fail before the sale opens or
        // the pre-sale is marked.
        RecordingShop c(platform::InstallationMode::Client);
        Counter counter(c);
        const qint32 number = counter.take({QStringLiteral("2*789")});
        c.online = false;
        QCOMPARE(failureOf([&] { c.sale->loadPreSale(number); }), "Opção indisponível no momento!");
        QVERIFY(!c.sale->isOpen());
        QCOMPARE(c.rows(), 0);
        QCOMPARE(preSaleState(c, number), QStringList{QStringLiteral("ABERTA|-|-|-")});
    }

    // Two terminals loading the same pre-sale at the same moment: one gets
    // it, the other is told, and its stock is taken once.
    void twoTerminalsLoadTheSamePreSale()
    {
        // Five rounds, each with fresh databases, give more chances for the two loads to overlap.
        for (int round = 0; round < 5; ++round) {
            RecordingShop c;
            Counter counter(c);
            const qint32 number = counter.take({QStringLiteral("2*789"), QStringLiteral("1*790")});
            OtherTerminal other(c);
            std::atomic<int> ready{0};
            QString said[2];
            // Each thread bumps ready and spins until both have arrived, so the two loadPreSale
            // calls start as close together as possible.
            const auto load = [&](int n, pos::SaleInProgress& sale) {
                ++ready;
                while (ready < 2) {
                }
                said[n] = failureOf([&] { sale.loadPreSale(number); });
            };
            std::thread first(load, 0, std::ref(*c.sale));
            std::thread second(load, 1, std::ref(other.sale));
            first.join();
            second.join();
            // Exactly one message is empty: one terminal loaded the pre-sale, and the other was
            // refused with the "A pré-venda nº" message.
            QCOMPARE(int(said[0].isEmpty()) + int(said[1].isEmpty()), 1);
            QVERIFY2(said[0].startsWith(QStringLiteral("A pré-venda nº")) ||
                         said[1].startsWith(QStringLiteral("A pré-venda nº")),
                     qPrintable(said[0] + said[1]));
            QCOMPARE(c.stock(c.server, 5), qty("98"));
            // Two reservations, one per item, show that only the winning load reserved stock.
            // Product 5 is down by its 2 units, once.
            QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from RESERVAS_ESTQ")).toInt(), 2);
            // The winner's machine, 12 for the shop or 13 for the other terminal, must be on both
            // PREVENDA rows.
            const int machine = said[0].isEmpty() ? 12 : 13;
            QCOMPARE(
                c.server.queryValue(QStringLiteral("select count(*) from PREVENDA where NRMAQ_VENDA = ?"), {machine})
                    .toInt(),
                2);
        }
    }

    // Every execute and commit of loading the pre-sale fails in turn on
    // either database (and a commit's answer is lost): once the terminal
    // settled as at its next opening, the sale holds the whole pre-sale with
    // its stock and the pre-sale is taken, or nothing changed at all.
    void interruptedLoad_data() { addStepsOfBothDatabases(); }
    void interruptedLoad()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        RecordingShop c;
        Counter counter(c);
        const qint32 number = counter.take({QStringLiteral("2*789"), QStringLiteral("1*790")});
        // occurrence picks which matching execute or commit fails. It rises until the load no
        // longer reaches that occurrence, which ends the test through the return below.
        for (int occurrence = 1; occurrence < 100; ++occurrence) {
            const QByteArray where = "occurrence " + QByteArray::number(occurrence);
            FaultInjection::fail({.role = role,
                                  .step = step,
                                  .occurrence = occurrence,
                                  .error = FaultInjection::Error::ConnectionLost,
                                  .afterStep = afterStep});
            const QString said = failureOf([&] { c.sale->loadPreSale(number); });
            const bool fired = FaultInjection::fired();
            FaultInjection::disarm();
            // A message must be reported exactly when the armed fault fired. A silent failure and
            // a spurious message both fail here.
            QVERIFY2(said.isEmpty() != fired, where);
            // As the sale screen opening again would.
            auto reopened = c.newSale();
            // resume on a new sale object decides what the interrupted load left behind. If it
            // loaded, everything must be there.
            const bool loaded = reopened->resume();
            if (loaded) {
                QCOMPARE(c.rows(), 2);
                QCOMPARE(c.stock(c.server, 5), qty("98"));
                // Product 6 is barcode 790, with one unit taken. Both rows are marked by machine
                // 12 with the resumed sale's number.
                QCOMPARE(c.stock(c.server, 6), qty("99"));
                QCOMPARE(c.journal(), c.heldOnServer());
                const QString taken = QStringLiteral("ABERTA|-|12|%1").arg(reopened->number());
                QCOMPARE(preSaleState(c, number), (QStringList{taken, taken}));
                // Cancelling the resumed sale lets the checks below apply to both outcomes.
                reopened->cancel();
            }
            // With or without a resume, the terminal must now be back at the start: no sale rows,
            // full stock, empty journal, and both rows open and free.
            QVERIFY2(c.rows() == 0, where);
            QCOMPARE(c.stock(c.server, 5), qty("100"));
            QCOMPARE(c.stock(c.server, 6), qty("100"));
            QVERIFY(c.journal().isEmpty());
            QCOMPARE(preSaleState(c, number),
                     (QStringList{QStringLiteral("ABERTA|-|-|-"), QStringLiteral("ABERTA|-|-|-")}));
            if (!fired)
                return;
            // Each next occurrence starts from a new sale object, as the reopened one did.
            c.sale = c.newSale();
        }
        QFAIL("the load never ran through");
    }

    // Every execute and commit of recording the loaded sale fails in turn on
    // either database (and a commit's answer is lost), then it is recorded
    // again: the pre-sale is closed exactly when its sale is recorded, and
    // the sale is recorded once.
    void interruptedRecordingClosesOnce_data() { addStepsOfBothDatabases(); }
    void interruptedRecordingClosesOnce()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        // Each occurrence builds a fresh shop and loads the pre-sale again, so every recording
        // attempt starts from the same state.
        for (int occurrence = 1; occurrence < 100; ++occurrence) {
            const QByteArray where = "occurrence " + QByteArray::number(occurrence);
            RecordingShop c;
            Counter counter(c);
            const qint32 number = counter.take({QStringLiteral("2*789"), QStringLiteral("1*790")});
            c.sale->loadPreSale(number);
            const qint32 sale = c.sale->number();
            // No discount here: 2×10,00 + 8,60 = 28,60.
            pos::FinishedSale finished = c.finished(cashPayment("28,60"));
            finished.preSale = c.sale->preSale()->number;
            FaultInjection::fail({.role = role,
                                  .step = step,
                                  .occurrence = occurrence,
                                  .error = FaultInjection::Error::ConnectionLost,
                                  .afterStep = afterStep});
            const QString said = failureOf([&] { c.newRecording()->record(finished); });
            const bool fired = FaultInjection::fired();
            FaultInjection::disarm();
            // Counting distinct sale numbers shows whether the failed attempt still committed the
            // sale, as with a lost commit answer.
            const int recorded =
                c.server.queryValue(QStringLiteral("select count(distinct NRVENDA) from VENDAS")).toInt();
            const QStringList state = preSaleState(c, number);
            const QString closed = QStringLiteral("FECHADA|%1|12|%1").arg(sale);
            // The pre-sale must be closed exactly when the sale is in VENDAS. Otherwise it is
            // still held by machine 12 under this sale's number.
            QVERIFY2(state == (recorded ? QStringList{closed, closed}
                                        : QStringList{QStringLiteral("ABERTA|-|12|%1").arg(sale),
                                                      QStringLiteral("ABERTA|-|12|%1").arg(sale)}),
                     where);
            // The operator confirms again.
            if (fired)
                c.newRecording()->record(finished);
            // After the retry, the sale has its two item rows once, the pre-sale is closed, the
            // stock was taken only at loading, and CAIXA has one row.
            QCOMPARE(
                c.server.queryValue(QStringLiteral("select count(*) from VENDAS where NRVENDA = ?"), {sale}).toInt(),
                2);
            QCOMPARE(preSaleState(c, number), (QStringList{closed, closed}));
            QCOMPARE(c.stock(c.server, 5), qty("98"));
            QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAIXA")).toInt(), 1);
            // A recording the fault never reached means every smaller occurrence has been covered.
            if (!fired)
                return;
        }
        QFAIL("the recording never ran through");
    }
};

QTEST_GUILESS_MAIN(TstPreSale)
#include "tst_presale.moc"
