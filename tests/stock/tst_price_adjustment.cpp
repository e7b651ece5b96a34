// The individual price adjustment: how the new values follow what is typed,
// what "Confirmar" refuses, the history row and the product written together
// whatever step fails; and what the price history means to sales: the sale
// that follows carries the new history row and books the profit at the
// price it was sold at, which its cancellation takes back.
#include "pos/recording_fixture.h"
#include "support/fault_sweep.h"

#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/testing/scripted_rights.h"
#include "returns/sale_cancellation.h"
#include "stock/price_adjustment.h"

#include <QTest>

using core::Money;
using data::FaultInjection;
using data::Role;
using data::Step;

namespace {

// A value of the new values by a short name: purchase, icms%, icms, iss%,
// iss, ipi%, ipi, other, total, priceN, profitN, percentN (N = 1 to 3).
std::optional<Money>& valueNamed(stock::NewPriceValues& v, const QString& name)
{
    const char* const taxes[] = {"icms", "iss", "ipi"};
    for (int t = 0; t < 3; ++t) {
        if (name == QLatin1String(taxes[t]) + QLatin1Char('%'))
            return v.taxPercent[t];
        if (name == QLatin1String(taxes[t]))
            return v.taxAmount[t];
    }
    if (name == QLatin1String("purchase"))
        return v.purchase;
    if (name == QLatin1String("other"))
        return v.otherCosts;
    if (name == QLatin1String("total"))
        return v.totalCost;
    const int table = name.right(1).toInt() - 1;
    if (name.startsWith(QLatin1String("price")))
        return v.tables[table].price;
    if (name.startsWith(QLatin1String("profit")))
        return v.tables[table].profit;
    return v.tables[table].percent;
}

// Types "name=value" into the sheet and leaves the field; the question of
// the last field left.
stock::ProfitQuestion type(stock::PriceAdjustmentSheet& sheet, const QString& step)
{
    const QString name = step.section(QLatin1Char('='), 0, 0);
    const QString text = step.section(QLatin1Char('='), 1);
    valueNamed(sheet.values, name) = text.isEmpty() ? std::nullopt : core::ptbr::parseMoney(text);
    if (name == QLatin1String("purchase"))
        sheet.purchaseLeft();
    else if (name.endsWith(QLatin1Char('%')))
        sheet.taxPercentLeft(name.startsWith(QLatin1String("icms"))  ? stock::Icms
                             : name.startsWith(QLatin1String("iss")) ? stock::Iss
                                                                     : stock::Ipi);
    else if (name == QLatin1String("other"))
        sheet.otherCostsLeft();
    else if (name.startsWith(QLatin1String("percent")))
        return sheet.percentLeft(name.right(1).toInt() - 1);
    else if (name.startsWith(QLatin1String("price")))
        return sheet.priceLeft(name.right(1).toInt() - 1);
    return stock::ProfitQuestion::None;
}

QString shown(const std::optional<Money>& v) { return v ? core::ptbr::money(v->roundedTo2()) : QString(); }

// Purchase 8,00 and other costs 2,00: total cost 10,00; table I at 15,00
// (50 %), table II at 13,00 (30 %), table III without a profit %.
stock::CostsAndPrices currentValues()
{
    stock::CostsAndPrices v;
    v.purchase = money("8");
    v.otherCosts = money("2");
    v.totalCost = money("10");
    v.tables[0] = {money("15"), money("5"), money("50")};
    v.tables[1] = {money("13"), money("3"), money("30")};
    v.tables[2] = {money("11"), money("1"), {}};
    return v;
}

// The recording shop with the price adjustment of its ARROZ (code 5):
// purchase and total cost 6,00, table I at 10,00 (profit 4,00, 50 %),
// tables II and III empty.
struct AdjustmentShop : RecordingShop {
    explicit AdjustmentShop(platform::InstallationMode mode = platform::InstallationMode::Server) : RecordingShop(mode)
    {
        session.setLogin(QStringLiteral("gerente"));
    }

    // An order "Confirmar" takes: purchase 9,00 (table I proposed at 13,50,
    // profit 4,50), table II at 11,00 and table III at 10,50.
    stock::PriceAdjustmentOrder order(int product = 5)
    {
        const stock::ProductPrices p = *adjustment.product(product);
        stock::PriceAdjustmentSheet sheet(p.values);
        for (const char* step : {"purchase=9", "price2=11", "price3=10,5"})
            type(sheet, QString::fromLatin1(step));
        return {p.code, p.values, sheet.values, std::nullopt};
    }

    // The product's costs and prices, its history link, and every history row.
    QStringList state()
    {
        return table(server,
                     QStringLiteral("select VLCOMPRA, VLTC, VLVENDA, VLPU, PCTLPU, VLVENDA2, VLPU2, PCTLPU2, "
                                    "VLVENDA3, VLPU3, PCTLPU3, CODHIST, TEMAJUSTE from PRODUTO where CODPROD = 5")) +
               table(server,
                     QStringLiteral("select CODCAD, CODPROD, VLCOMP_ANT, VLCT_ANT, VLV_TB1_ANT, VLCOMP_NV, VLCT_NV, "
                                    "VLV_TB1_NV from HISTPROD order by CODCAD"));
    }

    platform::testing::ScriptedRights rights;
    QDateTime adjustedAt{QDate(2026, 3, 9), QTime(18, 5, 7)};
    stock::PriceAdjustment adjustment{server, session, rights, [this] { return adjustedAt; }};
};

const QStringList Untouched{QStringLiteral("6,00|6,00|10,00|4,00|50,00|-|-|-|-|-|-|-|-")};

} // namespace

class TstPriceAdjustment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FaultInjection::disarm(); }

    // What leaving each new value does to the others, the question a zero or
    // negative profit asks, and what "Confirmar" then says.
    void newValuesFollowWhatIsTyped_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected"); // name=value as shown
        QTest::addColumn<QString>("question");     // of the last step: "", "ZERADO" or "NEGATIVO"
        QTest::addColumn<QString>("refusal");      // of "Confirmar", empty when it passes

        QTest::newRow("a total cost of 12,00 proposes table I at 18,00")
            << QStringList{"purchase=12"}
            << QStringList{"total=12,00",  "price1=18,00", "profit1=6,00", "percent1=50,00", "price2=15,60",
                           "profit2=3,60", "price3=",      "profit3=",     "percent3=0,00"}
            << ""
            << "Informe o novo valor de venda da TABELA 3!";
        QTest::newRow("taxes on the new purchase price")
            << QStringList{"purchase=10", "icms%=18", "ipi%=5", "other=1,5"}
            << QStringList{"icms=1,80", "ipi=0,50", "iss=0,00", "total=13,80", "price1=20,70", "profit1=6,90"} << ""
            << "Informe o novo valor de venda da TABELA 3!";
        QTest::newRow("a new purchase price clears the taxes typed")
            << QStringList{"purchase=10", "icms%=18", "iss%=2", "purchase=11"}
            << QStringList{"icms%=0,00", "icms=0,00", "iss%=0,00", "iss=0,00", "total=11,00", "price1=16,50"} << ""
            << "Informe o novo valor de venda da TABELA 3!";
        QTest::newRow("a profit % gives the price")
            << QStringList{"purchase=10", "percent3=20"} << QStringList{"price3=12,00", "profit3=2,00"} << ""
            << "";
        QTest::newRow("a price gives the profit and its %")
            << QStringList{"purchase=10", "price3=12,5"} << QStringList{"profit3=2,50", "percent3=25,00"} << ""
            << "";
        QTest::newRow("a price equal to the cost asks ZERADO and passes")
            << QStringList{"purchase=10", "price3=10"} << QStringList{"profit3=0,00", "percent3=0,00"} << "ZERADO"
            << "";
        QTest::newRow("a profit % of zero asks ZERADO") << QStringList{"purchase=10", "price3=11", "percent1=0"}
                                                        << QStringList{"price1=10,00", "profit1=0,00"} << "ZERADO"
                                                        << "";
        QTest::newRow("a price below the cost asks NEGATIVO and is refused")
            << QStringList{"purchase=10", "price3=11", "price2=9"} << QStringList{"profit2=-1,00", "percent2=-10,00"}
            << "NEGATIVO"
            << "O valor do Lucro por Unidade não pode ser negativo.\r\nCaso contrário, você terá prejuízos em "
               "cada unidade\r\nvendida deste produto!";
        QTest::newRow("a price typed before a cost change is kept, its profit over the new cost")
            << QStringList{"purchase=10", "price3=12", "other=3"}
            << QStringList{"total=13,00", "price3=12,00", "profit3=-1,00", "percent3=-7,69", "price1=19,50"} << ""
            << "O valor do Lucro por Unidade não pode ser negativo.\r\nCaso contrário, você terá prejuízos em "
               "cada unidade\r\nvendida deste produto!";
        QTest::newRow("no purchase price") << QStringList{"price3=11"} << QStringList{"percent3="} << ""
                                           << "Informe o novo valor de compra!";
    }
    void newValuesFollowWhatIsTyped()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QString, question);
        QFETCH(QString, refusal);
        stock::PriceAdjustmentSheet sheet(currentValues());
        stock::ProfitQuestion asked = stock::ProfitQuestion::None;
        for (const QString& step : steps)
            asked = type(sheet, step);
        for (const QString& e : expected)
            QCOMPARE(e.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') +
                         shown(valueNamed(sheet.values, e.section(QLatin1Char('='), 0, 0))),
                     e);
        QVERIFY2(question.isEmpty()
                     ? asked == stock::ProfitQuestion::None
                     : stock::profitQuestionText(asked).contains(QStringLiteral("está %1.").arg(question)),
                 qPrintable(stock::profitQuestionText(asked)));
        const std::optional<stock::AdjustmentProblem> problem = stock::checkAdjustment(true, sheet.values);
        QCOMPARE(problem ? problem->text : QString(), refusal);
    }

    // "Taxa de Variação": the change and its size in %; no % of a current
    // value of zero.
    void ratesOfChange_data()
    {
        QTest::addColumn<QString>("currentPurchase");
        QTest::addColumn<QString>("currentCost");
        QTest::addColumn<QString>("newPurchase");
        QTest::addColumn<QString>("purchase"); // amount|percent
        QTest::addColumn<QString>("cost");
        // A new purchase price clears the taxes and the new other costs are
        // empty: the new total cost is the new purchase price.
        QTest::newRow("a rise") << "8"
                                << "10"
                                << "10"
                                << "2,00|25,00"
                                << "0,00|0,00";
        QTest::newRow("a fall") << "8"
                                << "10"
                                << "6"
                                << "-2,00|25,00"
                                << "-4,00|40,00";
        QTest::newRow("no change") << "8"
                                   << "10"
                                   << "8"
                                   << "0,00|0,00"
                                   << "-2,00|20,00";
        QTest::newRow("from a purchase price of zero") << "0"
                                                       << "10"
                                                       << "5"
                                                       << "5,00|—"
                                                       << "-5,00|50,00";
        QTest::newRow("from no costs at all") << "0"
                                              << "0"
                                              << "5"
                                              << "5,00|—"
                                              << "5,00|—";
    }
    void ratesOfChange()
    {
        QFETCH(QString, currentPurchase);
        QFETCH(QString, currentCost);
        QFETCH(QString, newPurchase);
        QFETCH(QString, purchase);
        QFETCH(QString, cost);
        stock::CostsAndPrices current = currentValues();
        current.purchase = *core::ptbr::parseMoney(currentPurchase);
        current.totalCost = *core::ptbr::parseMoney(currentCost);
        stock::PriceAdjustmentSheet sheet(current);
        QVERIFY(!sheet.purchaseChange() && !sheet.totalCostChange());
        type(sheet, QStringLiteral("purchase=") + newPurchase);
        const auto text = [](const std::optional<stock::RateOfChange>& r) {
            return core::ptbr::money(r->amount) + QLatin1Char('|') +
                   (r->percent ? core::ptbr::money(r->percent->roundedTo2()) : QStringLiteral("—"));
        };
        QCOMPARE(text(sheet.purchaseChange()), purchase);
        QCOMPARE(text(sheet.totalCostChange()), cost);
    }

    // A confirmed adjustment writes one history row with every value before
    // and after, and the product's new values pointing at it.
    void confirmWritesTheHistoryRowAndTheProduct()
    {
        AdjustmentShop c;
        c.server.execute(
            QStringLiteral("update PRODUTO set PCTICMS = 5, VLICMS = 0.3, PCT_OUTROS_CUSTOS = 7 where CODPROD = 5"));
        stock::PriceAdjustmentOrder o = c.order();
        const qint64 first = c.adjustment.confirm(o);
        QCOMPARE(o.history, std::optional<qint64>(first));
        QCOMPARE(
            c.table(c.server, QStringLiteral("select * from HISTPROD")),
            QStringList{QString::number(first) +
                        QStringLiteral("|5|789|ARROZ|6,00|5,00|0,30|0,00|0,00|0,00|0,00|0,00|6,00|10,00|4,00|50,00|"
                                       "0,00|0,00|0,00|0,00|0,00|0,00|9,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|9,00|"
                                       "13,50|4,50|50,00|11,00|2,00|22,22|10,50|1,50|16,67|09/03/2026|18:05:07|"
                                       "gerente")});
        QCOMPARE(
            c.table(c.server, QStringLiteral("select VLCOMPRA, PCTICMS, VLICMS, VL_OUTROS_CUSTOS, PCT_OUTROS_CUSTOS, "
                                             "VLTC, VLVENDA, VLPU, PCTLPU, VLVENDA2, VLPU2, PCTLPU2, VLVENDA3, VLPU3, "
                                             "PCTLPU3, CODHIST, TEMAJUSTE from PRODUTO where CODPROD = 5")),
            QStringList{QStringLiteral("9,00|0,00|0,00|0,00|7,00|9,00|13,50|4,50|50,00|11,00|2,00|22,22|10,50|1,50|"
                                       "16,67|%1|1")
                            .arg(first)});

        // A second one: one more row, the product pointing at it.
        stock::PriceAdjustmentOrder again = c.order();
        again.after.tables[0].price = money("13");
        const qint64 second = c.adjustment.confirm(again);
        QVERIFY(second > first);
        QCOMPARE(
            c.table(c.server, QStringLiteral("select CODCAD, VLV_TB1_ANT, VLV_TB1_NV from HISTPROD order by CODCAD")),
            (QStringList{QStringLiteral("%1|10,00|13,50").arg(first), QStringLiteral("%1|13,50|13,00").arg(second)}));
        QCOMPARE(c.table(c.server, QStringLiteral("select CODHIST from PRODUTO where CODPROD = 5")),
                 QStringList{QString::number(second)});
    }

    // Refused with nothing written: a check of "Confirmar", the right, the
    // product changed or deleted since it was loaded.
    void refusesAndWritesNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("no new price of table II") << "no price"
                                                  << "Informe o novo valor de venda da TABELA 2!";
        QTest::newRow("no right") << "right"
                                  << "Acesso negado.\r\n\r\nDe acordo com as diretivas do Controle de Acesso de "
                                     "Usuários,\r\nvocê não possui permissão para esta opção.\r\n\r\nEntre em contato "
                                     "com o Administrador do sistema!";
        QTest::newRow("changed by another user") << "changed"
                                                 << "Os custos ou os preços deste produto foram alterados por outro "
                                                    "usuário.\r\nLocalize o produto novamente para reajustá-lo.";
        QTest::newRow("deleted since") << "deleted"
                                       << "Produto não localizado!";
    }
    void refusesAndWritesNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, text);
        AdjustmentShop c;
        stock::PriceAdjustmentOrder o = c.order();
        if (what == QLatin1String("no price"))
            o.after.tables[1].price.reset();
        else if (what == QLatin1String("right"))
            c.rights.refuse(platform::RightKind::Access);
        else if (what == QLatin1String("changed"))
            c.server.execute(QStringLiteral("update PRODUTO set VLVENDA = 10.5 where CODPROD = 5"));
        else if (what == QLatin1String("deleted"))
            o.product = 99;
        const QStringList before = c.state();
        QCOMPARE(failureOf([&] { c.adjustment.confirm(o); }), text);
        QCOMPARE(c.state(), before);
        if (what == QLatin1String("right"))
            QCOMPARE(c.rights.asked().last(), qMakePair(platform::RightKind::Access, QStringLiteral("FAlteraVlProd")));
    }

    // Every execute and commit of an adjustment fails in turn: the history
    // row and the product's new values are there together or not at all,
    // and confirming the same order again writes them once.
    void failureAtEveryStep_data() { addFaultSweepRows(); }
    void failureAtEveryStep()
    {
        sweepEveryOccurrence([](const FaultRound& round) {
            AdjustmentShop c;
            stock::PriceAdjustmentOrder o = c.order();
            const QString failed = round.attempt([&] { c.adjustment.confirm(o); });
            const auto complete = [](const QStringList& s) {
                return s.size() == 2 &&
                       s[0].startsWith(QStringLiteral("9,00|9,00|13,50|4,50|50,00|11,00|2,00|22,22|")) &&
                       s[0].endsWith(s[1].section(QLatin1Char('|'), 0, 0) + QStringLiteral("|1")) &&
                       s[1].endsWith(QStringLiteral("|5|6,00|6,00|10,00|9,00|9,00|13,50"));
            };
            const QStringList after = c.state();
            QVERIFY2(after == Untouched || complete(after),
                     round.where + " " + failed.toUtf8() + " " + after.join(QLatin1Char(' ')).toUtf8());

            // Confirmed again, as the operator would after the error.
            QCOMPARE(failureOf([&] { c.adjustment.confirm(o); }), QString());
            QVERIFY2(complete(c.state()), round.where);
        });
    }

    // A sale after a price change carries the history row the product points
    // at and books the profit at the price it was sold at; cancelling it
    // takes that profit back.
    void aSaleFollowsThePriceHistory_data()
    {
        QTest::addColumn<QString>("change");   // how the price changed
        QTest::addColumn<int>("table");        // the price table sold from
        QTest::addColumn<bool>("changeFirst"); // before the items were entered, else between entry and recording
        QTest::addColumn<QString>("soldAt");   // VLPROD
        QTest::addColumn<bool>("withHistory"); // the sale carries the newest history row
        QTest::addColumn<QString>("profit");   // VLLUCROVENDIDO after selling 10
        QTest::addColumn<bool>("client");      // recorded by a client terminal online

        QTest::newRow("adjusted, table I") << "adjustment" << 1 << true << "13,50" << true << "45,00" << false;
        QTest::newRow("adjusted, table II") << "adjustment" << 2 << true << "11,00" << true << "20,00" << false;
        QTest::newRow("adjusted, table III, client terminal")
            << "adjustment" << 3 << true << "10,50" << true << "15,00" << true;
        QTest::newRow("adjusted between entry and recording")
            << "adjustment" << 1 << false << "10,00" << false << "40,00" << false;
        QTest::newRow("registry change") << "registry" << 1 << true << "11,00" << true << "50,00" << false;
    }
    void aSaleFollowsThePriceHistory()
    {
        QFETCH(QString, change);
        QFETCH(int, table);
        QFETCH(bool, changeFirst);
        QFETCH(QString, soldAt);
        QFETCH(bool, withHistory);
        QFETCH(QString, profit);
        QFETCH(bool, client);
        AdjustmentShop c(client ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        const auto changePrice = [&] {
            if (change == QLatin1String("adjustment")) {
                stock::PriceAdjustmentOrder o = c.order();
                c.adjustment.confirm(o);
                return;
            }
            // The product registry: cost 6,00, table I at 11,00 (profit 5,00).
            stock::saveWithPriceHistory(c.server, 5, QStringLiteral("gerente"), c.adjustedAt, [&] {
                c.server.execute(QStringLiteral("update PRODUTO set VLVENDA = 11, VLPU = 5, PCTLPU = 83.33 "
                                                "where CODPROD = 5"));
            });
        };
        if (changeFirst)
            changePrice();
        c.sale = c.newSale();
        c.sale->setPriceTable(static_cast<pos::PriceTable>(table - 1));
        c.sell({QStringLiteral("10*789")});
        if (!changeFirst)
            changePrice();
        const Money total = (*core::ptbr::parseMoney(soldAt) * qty("10")).roundedTo2();
        const pos::FinishedSale f = c.finished({.kind = pos::PaymentKind::Cash,
                                                .total = total,
                                                .split = {total, {}, {}},
                                                .tendered = total,
                                                .customer = {},
                                                .credit = std::nullopt,
                                                .card = std::nullopt});
        c.newRecording()->record(f);

        const QString newest = c.table(c.server, QStringLiteral("select max(CODCAD) from HISTPROD")).value(0);
        QCOMPARE(c.table(c.server, QStringLiteral("select VLPROD, CODHIST from VENDAS where NRVENDA = ?"), {f.number}),
                 QStringList{soldAt + QLatin1Char('|') + (withHistory ? newest : QStringLiteral("-"))});
        QCOMPARE(c.table(c.server, QStringLiteral("select VLLUCROVENDIDO from PRODUTO where CODPROD = 5")),
                 QStringList{profit});

        returns::SaleCancellation cancellation(c.server, c.session, c.rights, c.cash, [] { return true; });
        returns::CancellationOrder order;
        order.sale = f.number;
        order.cash = returns::CashRefund{total, QStringLiteral("CANCELAMENTO DE VENDA")};
        cancellation.cancel(order);
        QCOMPARE(c.table(c.server, QStringLiteral("select QTDESTATU, QTDVENDIDA, VLLUCROVENDIDO from PRODUTO "
                                                  "where CODPROD = 5")),
                 QStringList{QStringLiteral("100,000|0,000|0,00")});
    }

    // The product registry's save: a change of costs or prices writes one
    // history row with the product's values before and after, in the same
    // transaction as the product; any other change writes none; a failure
    // leaves neither.
    void aRegistryChangeOfPricesIsRecorded_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("cost and price") << "set VLCOMPRA = 7, VLTC = 7, VLVENDA = 11, VLPU = 4"
                                        << QStringList{"5|789|ARROZ|6,00|6,00|10,00|4,00|7,00|7,00|11,00|4,00|gerente"};
        QTest::newRow("name only") << "set NMPROD = 'ARROZ TIPO 1'" << QStringList{};
        QTest::newRow("stock only") << "set QTDESTATU = QTDESTATU - 3" << QStringList{};
        QTest::newRow("failed after the history row") << "fail" << QStringList{};
    }
    void aRegistryChangeOfPricesIsRecorded()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, history);
        AdjustmentShop c;
        const QStringList before = c.state();
        const QString failed = failureOf([&] {
            stock::saveWithPriceHistory(c.server, 5, QStringLiteral("gerente"), c.adjustedAt, [&] {
                c.server.execute(
                    QStringLiteral("update PRODUTO %1 where CODPROD = 5")
                        .arg(change == QLatin1String("fail") ? QStringLiteral("set VLVENDA = 12") : change));
                if (change == QLatin1String("fail"))
                    FaultInjection::fail({.role = Role::Server,
                                          .step = Step::Commit,
                                          .occurrence = 1,
                                          .error = FaultInjection::Error::ConnectionLost});
            });
        });
        QCOMPARE(failed.isEmpty(), change != QLatin1String("fail"));
        QCOMPARE(
            c.table(c.server, QStringLiteral("select CODPROD, CODBARRAS, NMPROD, VLCOMP_ANT, VLCT_ANT, VLV_TB1_ANT, "
                                             "VLPU_TB1_ANT, VLCOMP_NV, VLCT_NV, VLV_TB1_NV, VLPU_TB1_NV, USUARIONV "
                                             "from HISTPROD")),
            history);
        if (change == QLatin1String("fail"))
            QCOMPARE(c.state(), before);
        const QString link =
            history.isEmpty()
                ? QStringLiteral("-|-")
                : c.table(c.server, QStringLiteral("select CODCAD from HISTPROD")).value(0) + QStringLiteral("|1");
        QCOMPARE(c.table(c.server, QStringLiteral("select CODHIST, TEMAJUSTE from PRODUTO where CODPROD = 5")),
                 QStringList{link});
    }
};

QTEST_MAIN(TstPriceAdjustment)
#include "tst_price_adjustment.moc"
