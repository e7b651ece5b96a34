// A sale is recorded exactly once, whatever step of its recording fails, and
// terminals recording at the same moment keep to their own sale.
#include "recording_fixture.h"

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/operation_error.h"

#include <QTest>

#include <thread>
#include <tuple>

using data::FaultInjection;
using data::Role;
using data::Step;
using pos::PaymentKind;

Q_DECLARE_METATYPE(data::Role)
Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)

namespace {

// 2 × 10,00 + 1 × 8,60 + 3 × 3,50 = 39,10: 20,00 on credit in 2, 19,10 by
// credit card in 2, for MARIA.
pos::SalePayment creditAndCard(int customer = 1, const QString& name = QStringLiteral("MARIA SILVA"))
{
    return {.kind = PaymentKind::CreditCard, .total = money("39,10"), .split = {{}, money("20,00"), money("19,10")},
            .tendered = {}, .customer = {customer, name}, .credit = plan("20,00", 2),
            .card = cardPayment(pos::CardType::Credit, "19,10", 2)};
}

const QStringList ThreeItems{QStringLiteral("2*789"), QStringLiteral("1*790"), QStringLiteral("3*791")};

// What one recorded sale adds, read for one sale number.
struct Totals {
    int saleRows = 0;
    int receivables = 0;
    int inProgress = 0;
    int journal = 0;
    qint64 creditUsed = 0;
    qint64 purchases = 0;
    qint64 sold = 0;     // QTDVENDIDA of all products
    qint64 stockSum = 0; // QTDESTATU + sold + still in progress: constant

    // sales: where the sale is recorded (and its products kept).
    static Totals read(RecordingShop& c, data::Connection& sales, qint32 number)
    {
        Totals t;
        const auto count = [](data::Connection& db, const char* sql, const QVariantList& params) {
            return db.queryValue(QString::fromUtf8(sql), params).toInt();
        };
        const auto units = [](const QVariant& v) { return v.isValid() ? v.value<core::Money>().units() : 0; };
        const auto qunits = [](const QVariant& v) { return v.isValid() ? v.value<core::Quantity>().units() : 0; };
        t.saleRows = count(sales, "select count(*) from VENDAS where NRVENDA = ?", {number});
        t.receivables = count(sales, "select count(*) from CAR where NRDOC = ?", {QString::number(number)});
        t.inProgress = count(c.local, "select count(*) from VENDASTMP where NRVENDA = ?", {number});
        t.journal = count(c.server, "select count(*) from RESERVAS_ESTQ where NRVENDA = ?", {number});
        t.creditUsed = units(sales.queryValue(QStringLiteral("select CREDUS from CLIENTE where CODCLI = 1")));
        t.purchases = units(sales.queryValue(QStringLiteral("select VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 1")));
        t.sold = qunits(sales.queryValue(QStringLiteral("select sum(QTDVENDIDA) from PRODUTO")));
        t.stockSum = qunits(sales.queryValue(QStringLiteral("select sum(QTDESTATU) from PRODUTO"))) +
            qunits(sales.queryValue(QStringLiteral("select sum(QTD) from VENDAS"))) +
            qunits(c.local.queryValue(QStringLiteral("select sum(QTD) from VENDASTMP")));
        // Items of a recorded sale left for the next opening to clear.
        if (t.saleRows > 0)
            t.stockSum -= qunits(c.local.queryValue(QStringLiteral("select sum(QTD) from VENDASTMP where NRVENDA = ?"), {number}));
        return t;
    }
};

} // namespace

class TstSaleRecordingFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FaultInjection::disarm(); }

    // Each execute and commit of recording a three-item credit and card sale
    // fails in turn. Afterwards either nothing of the sale is recorded and
    // its items are still in progress, or all of it is recorded once; the
    // program opened again then leads to exactly one recorded sale.
    void failureAtEveryStep_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        QTest::addColumn<FaultInjection::Error>("error");
        QTest::addColumn<bool>("client"); // a client terminal, else the server machine
        QTest::addColumn<bool>("offline");
        // Without the server a client records in its own database alone.
        for (const auto& [what, step, afterStep] : {std::tuple{"execute", Step::Execute, false},
                                                    std::tuple{"commit", Step::Commit, false},
                                                    std::tuple{"commit answer lost", Step::Commit, true}})
            QTest::addRow("offline client, local %s", what)
                << Role::Local << step << afterStep << FaultInjection::Error::ConnectionLost << true << true;
        for (bool client : {false, true}) {
            const char* install = client ? "client" : "server machine";
            for (Role role : {Role::Server, Role::Local}) {
                const char* where = role == Role::Server ? "server" : "local";
                const auto row = [&](const char* what, Step step, bool afterStep, FaultInjection::Error error) {
                    QTest::addRow("%s, %s %s", install, where, what) << role << step << afterStep << error << client << false;
                };
                row("execute, connection lost", Step::Execute, false, FaultInjection::Error::ConnectionLost);
                row("execute, lock conflict", Step::Execute, false, FaultInjection::Error::LockConflict);
                row("commit", Step::Commit, false, FaultInjection::Error::ConnectionLost);
                row("commit answer lost", Step::Commit, true, FaultInjection::Error::ConnectionLost);
            }
        }
    }
    void failureAtEveryStep()
    {
        QFETCH(Role, role);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        QFETCH(FaultInjection::Error, error);
        QFETCH(bool, client);
        QFETCH(bool, offline);
        RecordingShop c(client ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        c.online = !offline;
        data::Connection& sales = offline ? c.local : c.server;
        const int journal = offline ? 0 : 3; // the items' entries while in progress
        const qint64 stock = Totals::read(c, sales, 0).stockSum;
        for (int occurrence = 1;; ++occurrence) {
            QVERIFY2(occurrence < 200, "the recording never ran through");
            c.sale = c.newSale();
            c.sell(ThreeItems);
            const pos::FinishedSale sale = c.finished(creditAndCard());
            const Totals before = Totals::read(c, sales, sale.number);
            const QByteArray at = "occurrence " + QByteArray::number(occurrence);

            FaultInjection::fail({.role = role, .step = step, .occurrence = occurrence, .error = error, .afterStep = afterStep});
            try {
                c.newRecording()->record(sale);
            } catch (const data::DbError&) {
            }
            const bool fired = FaultInjection::fired();
            FaultInjection::disarm();

            const auto recordedOnce = [&] {
                const Totals t = Totals::read(c, sales, sale.number);
                QVERIFY2(t.saleRows == 3 && t.receivables == 4 && t.journal == 0, at);
                QCOMPARE(t.creditUsed - before.creditUsed, money("39,10").units());
                QCOMPARE(t.purchases - before.purchases, money("39,10").units());
                QCOMPARE(t.sold - before.sold, qty("6").units());
                QCOMPARE(t.stockSum, stock);
            };
            const Totals after = Totals::read(c, sales, sale.number);
            if (after.saleRows == 0) {
                QVERIFY2(after.receivables == 0 && after.inProgress == 3 && after.journal == journal, at);
                QCOMPARE(after.creditUsed, before.creditUsed);
                QCOMPARE(after.purchases, before.purchases);
                QCOMPARE(after.sold, before.sold);
                QCOMPARE(after.stockSum, stock);
            } else {
                recordedOnce();
            }

            // Opened again: the sale still in progress is finished once more.
            auto reopened = c.newSale();
            if (reopened->resume()) {
                QCOMPARE(reopened->number(), sale.number);
                c.newRecording()->record(sale);
            }
            recordedOnce();
            QCOMPARE(Totals::read(c, sales, sale.number).inProgress, 0);
            if (!fired)
                break;
        }
    }

    // Two terminals record credit sales for different customers at the same
    // moment, over and over: each sale gets only its own instalments.
    void twoTerminalsKeepTheirOwnInstalments()
    {
        RecordingShop a(platform::InstallationMode::Client);
        // The second terminal: its own database, machine 13, "CAIXA 02".
        ScratchDatabase bLocalFile{ScratchDatabase::Schema::Local, QStringLiteral("local-b.fdb")};
        data::Connection bServer{Role::Server};
        data::Connection bLocal{Role::Local};
        bServer.open(a.serverFile.params());
        bLocal.open(bLocalFile.params());
        a.server.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (8, 'CAIXA 02')"));
        a.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (42, 'CAIXA 02')"));
        platform::Session bSession;
        bSession.setInstallationMode(platform::InstallationMode::Client);
        bSession.setLogin(QStringLiteral("caixa2"));
        bSession.setCashRegisterName(QStringLiteral("CAIXA 02"));
        bSession.setMachineNumber(QStringLiteral("13"));
        cash::CashRegisterStatus bCash{bServer, bSession};
        bCash.shiftOpened({.number = 42, .cashRegister = QStringLiteral("CAIXA 02"), .openingDate = {}, .openingTime = {},
                           .openedBy = {}, .openingBalance = {}});
        pos::SaleDatabases bDatabases{bServer, bLocal, bSession, [] { return true; }};
        QTemporaryDir bRoot;
        const QDateTime now = a.now;
        pos::SaleInProgress bSale{bDatabases, bSession, bCash, platform::InstallRoot(bRoot.path()), [now] { return now; }};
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
            const pos::FinishedSale bFinished{.number = bSale.number(), .shift = 42, .preSale = std::nullopt,
                                              .payment = creditAndCard(2, QStringLiteral("JOSE COSTA"))};
            aSales << aSale.number;
            bSales << bFinished.number;
            std::atomic<int> ready{0};
            QString aError;
            QString bError;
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
            auto aRecording = a.newRecording();
            std::thread ta(run, [&] { aRecording->record(aSale); }, std::ref(aError));
            std::thread tb(run, [&] { bRecording.record(bFinished); }, std::ref(bError));
            ta.join();
            tb.join();
            QVERIFY2(aError.isEmpty(), qPrintable(aError));
            QVERIFY2(bError.isEmpty(), qPrintable(bError));
        }
        const auto owners = [&](const QList<qint32>& sales) {
            QStringList rows;
            for (qint32 n : sales)
                rows << a.table(a.server, QStringLiteral("select count(*), min(CODCLI), max(CODCLI), sum(VLCOBRADO), "
                                                         "min(NRAFCAIXA), max(NRAFCAIXA) from CAR where NRDOC = ?"),
                                {QString::number(n)});
            return rows;
        };
        QCOMPARE(owners(aSales), QStringList(rounds, QStringLiteral("4|1|1|39,10|41|41")));
        QCOMPARE(owners(bSales), QStringList(rounds, QStringLiteral("4|2|2|39,10|42|42")));
        QCOMPARE(a.table(a.server, QStringLiteral("select CODCLI, CREDUS from CLIENTE order by CODCLI")),
                 (QStringList{QStringLiteral("1|412,80"), QStringLiteral("2|312,80")}));
        QCOMPARE(a.server.queryValue(QStringLiteral("select sum(QTDVENDIDA) from PRODUTO")).value<core::Quantity>(),
                 qty("96"));
    }
};

QTEST_GUILESS_MAIN(TstSaleRecordingFaults)
#include "tst_sale_recording_faults.moc"
