// The stock adjustment: the movement recorded and applied as typed, whole or
// not at all whatever step fails, never twice, and never at the expense of a
// checkout selling the same product at that moment.
#include "pos/recording_fixture.h"
#include "support/fault_sweep.h"

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/testing/scripted_rights.h"
#include "stock/stock_adjustment.h"

#include <QTest>

#include <atomic>
#include <thread>

using data::FaultInjection;
using data::Role;

namespace {

// The shop of the sales tests (ARROZ, code 5, barcode 789, 100 in stock)
// with its stock adjustment; adjustments are saved at 11:15:30.
struct AdjustmentShop : RecordingShop {
    // Builds a complete entry for ARROZ on 10/03/2026 with the given movement and typed quantity;
    // each test then clears or changes one field. Only the product code follows the `product`
    // argument: barcode and name stay ARROZ's, so product 99 stands for a product deleted after it
    // was chosen.
    stock::StockAdjustmentEntry entry(const QString& movement, const char* quantity, int product = 5) const
    {
        stock::StockAdjustmentEntry e;
        e.movement = movement;
        e.date = QDate(2026, 3, 10);
        e.product = product;
        e.barcode = QStringLiteral("789");
        e.productName = QStringLiteral("ARROZ");
        e.quantity = qty(quantity);
        e.reason = QStringLiteral("QUEBRA");
        e.remarks = QStringLiteral("PACOTE RASGADO");
        e.document = QStringLiteral("INV-7");
        return e;
    }

    // Stock as the server holds it, in the three-decimal Brazilian format the comparisons use,
    // e.g. "96,000".
    QString stockOf(int product = 5) { return core::ptbr::quantity(stock(server, product)); }
    // Every stored adjustment, one pipe-joined string per row in NRCAD order, so the list's size
    // is the number of rows written.
    QStringList adjustments()
    {
        return table(server, QStringLiteral("select DATA, HORA, TPMOV, CODPROD, CODBARRAS, QTD, NMPROD, TPDOC, NRDOC, "
                                            "MOTIVO, OBS from AJESTQ order by NRCAD"));
    }

    // Sells `quantity` of ARROZ in cash and records the sale.
    void sellArroz(const char* quantity)
    {
        // The sale is entered as "quantity*789", quantity times barcode. It is paid in cash for
        // exactly its total, 10,00 a unit rounded to cents (e.g. "1" gives 10,00), so recording it
        // must succeed.
        sale = newSale();
        sell({QString::fromLatin1(quantity) + QStringLiteral("*789")});
        const core::Money total = (money("10,00") * qty(quantity)).roundedTo2();
        newRecording()->record(finished({.kind = pos::PaymentKind::Cash,
                                         .total = total,
                                         .split = {total, {}, {}},
                                         .tendered = total,
                                         .customer = {},
                                         .credit = std::nullopt,
                                         .card = std::nullopt}));
    }

    platform::testing::ScriptedRights rights;
    // The fixed clock supplies the saved time, 11:15:30; the saved date comes from the entry
    // (10/03/2026), not from the clock.
    stock::StockAdjustment adjustment{server, rights, [] { return QDateTime(QDate(2026, 3, 10), QTime(11, 15, 30)); }};
};

} // namespace

class TstStockAdjustment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Disarms any fault left armed by a sweep round, so it cannot fail a later test function.
    void cleanup() { FaultInjection::disarm(); }

    // The quantity is applied as typed, sign included, by the movement;
    // the stock may go below zero.
    void appliesTheQuantityAsTyped_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("movement");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("after");
        // Entrada adds the typed quantity and Saída subtracts it: 10 + 2,5 = 12,500.
        QTest::newRow("Entrada of 2,500 on 10") << "10"
                                                << "Entrada"
                                                << "2,5"
                                                << "12,500";
        QTest::newRow("Saída of 12,500 on 12,500") << "12,5"
                                                   << "Saída"
                                                   << "12,5"
                                                   << "0,000";
        // Nothing stops the stock going negative: 3 − 5 = −2,000.
        QTest::newRow("Saída of 5 on 3") << "3"
                                         << "Saída"
                                         << "5"
                                         << "-2,000";
        // A negative quantity turns the movement round: Entrada of −1 takes 10 to 9, and Saída of
        // −1 takes it to 11.
        QTest::newRow("Entrada of -1 on 10") << "10"
                                             << "Entrada"
                                             << "-1"
                                             << "9,000";
        QTest::newRow("Saída of -1 on 10") << "10"
                                           << "Saída"
                                           << "-1"
                                           << "11,000";
    }
    void appliesTheQuantityAsTyped()
    {
        QFETCH(QString, before);
        QFETCH(QString, movement);
        QFETCH(QString, quantity);
        QFETCH(QString, after);
        AdjustmentShop c;
        // Sets ARROZ's stock to the row's "before" value.
        c.server.execute(QStringLiteral("update PRODUTO set QTDESTATU = ? where CODPROD = 5"),
                         {QVariant::fromValue(qty(qPrintable(before)))});
        stock::StockAdjustmentEntry e = c.entry(movement, qPrintable(quantity));
        // record also writes the new key into the entry it was given, so the caller's entry now
        // holds the stored row's key.
        const qint64 key = c.adjustment.record(e);
        QCOMPARE(e.key, std::optional<qint64>(key));
        QCOMPARE(c.stockOf(), after);
        // The stored row keeps the quantity as typed (e.g. "-1,000"), not its signed effect. The
        // time comes from the clock, and the document type, which the entry never sets, reads "-".
        QCOMPARE(c.adjustments(), QStringList{QStringLiteral("10/03/2026|11:15:30|%1|5|789|%2|ARROZ|-|INV-7|QUEBRA|"
                                                             "PACOTE RASGADO")
                                                  .arg(movement, core::ptbr::quantity(qty(qPrintable(quantity))))});
        QCOMPARE(c.stockOf(6), QStringLiteral("100,000")); // no other product moves
    }

    // Refused before anything is written: a missing value (naming the field
    // to correct), the right, a product deleted since it was chosen.
    void refusesAndWritesNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // All four missing-value rows give this same warning and differ only in the field that
        // missingField names.
        const QString required = QStringLiteral("Os campos em destaque são obrigatórios!");
        QTest::newRow("no movement") << "movement"
                                     << "TPMOV" << required;
        QTest::newRow("no date") << "date"
                                 << "DATA" << required;
        QTest::newRow("no product") << "product"
                                    << "NMPROD" << required;
        QTest::newRow("quantity of zero") << "zero"
                                          << "QTD" << required;
        // Missing rights is no missing value, so missingField names no field here; only record
        // refuses.
        QTest::newRow("no right to insert")
            << "right"
            << ""
            << "Acesso negado.\r\n\r\nDe acordo com as diretivas do Controle de Acesso "
               "de Usuários,\r\nvocê não possui permissão para esta opção.\r\n\r\nEntre "
               "em contato com o Administrador do sistema!";
        QTest::newRow("product deleted since") << "deleted"
                                               << ""
                                               << "Produto não localizado!";
    }
    void refusesAndWritesNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, field);
        QFETCH(QString, text);
        AdjustmentShop c;
        // A valid Entrada of 5; each row breaks exactly one thing before saving.
        stock::StockAdjustmentEntry e = c.entry(stock::movementIn(), "5");
        if (what == QLatin1String("movement"))
            e.movement.clear();
        else if (what == QLatin1String("date"))
            e.date.reset();
        else if (what == QLatin1String("product"))
            e.product.reset();
        else if (what == QLatin1String("zero"))
            e.quantity = {};
        else if (what == QLatin1String("right"))
            c.rights.refuse(platform::RightKind::Insert);
        else if (what == QLatin1String("deleted"))
            e.product = 99;
        // missingField is checked apart from record: it names the column to highlight, or nothing
        // when all values are present.
        QCOMPARE(stock::missingField(e).value_or(QString()), field);
        // failureOf gives the text of the failure record raised, compared word for word with the
        // message the user sees.
        QCOMPARE(failureOf([&] { c.adjustment.record(e); }), text);
        QCOMPARE(c.adjustments(), QStringList{});
        QCOMPARE(c.stockOf(), QStringLiteral("100,000"));
        // The last right asked for must be Insert on "FAjusEstq", which shows the refusal came
        // from that check.
        if (what == QLatin1String("right"))
            QCOMPARE(c.rights.asked().last(), qMakePair(platform::RightKind::Insert, QStringLiteral("FAjusEstq")));
    }

    // Every execute and commit of an adjustment fails in turn: the row and
    // the stock change are there together or not at all, and saving the
    // same entry again records it once.
    void failureAtEveryStep_data() { addFaultSweepRows(); }
    void failureAtEveryStep()
    {
        // Each round builds a fresh shop, so one round's partial writes never reach the next.
        sweepEveryOccurrence([](const FaultRound& round) {
            AdjustmentShop c;
            stock::StockAdjustmentEntry e = c.entry(stock::movementOut(), "4");
            const QString failed = round.attempt([&] { c.adjustment.record(e); });
            const int rows = int(c.adjustments().size());
            // Saída of 4 from 100: either nothing changed (100,000) or both the row and the stock
            // change are present (96,000). Any mix fails the round.
            QVERIFY2((rows == 0 && c.stockOf() == QStringLiteral("100,000")) ||
                         (rows == 1 && c.stockOf() == QStringLiteral("96,000")),
                     round.where + " " + failed.toUtf8());
            // Unless the fault struck after its step had taken effect, a stored row must mean
            // record reported no failure.
            if (rows == 1 && !round.afterStep)
                QVERIFY2(failed.isEmpty(), round.where); // complete only when it said so

            // Saved again, as the operator would after the error.
            QCOMPARE(failureOf([&] { c.adjustment.record(e); }), QString());
            QCOMPARE(c.adjustments().size(), 1);
            QCOMPARE(c.stockOf(), QStringLiteral("96,000"));
        });
    }

    // An adjustment on one terminal while another sells the same product:
    // both count, round after round.
    void adjustmentAndSaleAtOnce()
    {
        AdjustmentShop c;
        constexpr int Rounds = 12;
        for (int round = 0; round < Rounds; ++round) {
            // A spin barrier: each thread counts itself in and waits for the other, so the
            // adjustment and the sale start at nearly the same moment.
            std::atomic<int> ready{0};
            QString outcome[2];
            std::thread adjusting([&] {
                // The adjusting thread opens its own server connection to the same database file,
                // acting as a second terminal. The sale goes through the shop's own connection.
                data::Connection connection(Role::Server);
                connection.open(c.serverFile.params());
                platform::AllowAllRights rights;
                stock::StockAdjustment adjustment(connection, rights);
                stock::StockAdjustmentEntry e = c.entry(stock::movementIn(), "5");
                ++ready;
                while (ready < 2) {
                }
                // Each outcome slot is written by one thread only and read only after both joins.
                outcome[0] = failureOf([&] { adjustment.record(e); });
            });
            std::thread selling([&] {
                ++ready;
                while (ready < 2) {
                }
                outcome[1] = failureOf([&] { c.sellArroz("1"); });
            });
            adjusting.join();
            selling.join();
            QCOMPARE(outcome[0], QString());
            QCOMPARE(outcome[1], QString());
        }
        // Each round adds 5 and sells 1, so the net is +4 a round: 100 + 4 × 12 = 148.
        QCOMPARE(c.stockOf(), core::ptbr::quantity(qty("100") + qty("4") * Rounds));
        QCOMPARE(c.adjustments().size(), Rounds);
        // All twelve sales are recorded: twelve rows summing 12. QTDVENDIDA must also reach 12, so
        // no sold-quantity update was lost to the adjustments.
        QCOMPARE(c.table(c.server, QStringLiteral("select count(*), sum(QTD) from VENDAS where CODPROD = 5")),
                 QStringList{QStringLiteral("%1|%2").arg(Rounds).arg(core::ptbr::quantity(qty("1") * Rounds))});
        QCOMPARE(c.table(c.server, QStringLiteral("select QTDVENDIDA from PRODUTO where CODPROD = 5")),
                 QStringList{core::ptbr::quantity(qty("1") * Rounds)});
    }
};

QTEST_MAIN(TstStockAdjustment)
#include "tst_stock_adjustment.moc"
