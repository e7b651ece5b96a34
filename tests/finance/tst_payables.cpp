// Payables: registered and split into monthly instalments, prepared in an
// instalment plan that belongs to one screen, paid in cash or from a bank
// account, whole or in part, once, whatever step fails or however many
// terminals try; the reminders and the shift closing see what was paid.
#include "pos/recording_fixture.h"

#include "cash/shift_totals.h"
#include "support/fault_sweep.h"
#include "finance/payable_plan.h"
#include "finance/payable_settlement.h"
#include "finance/payables.h"
#include "shop/reminders.h"

#include <QTest>

using finance::PaymentOrder;
using finance::SettlementKind;
using finance::SettlementTarget;

namespace {

// Any supplier other than 7 is given the name of supplier 8.
finance::PayableInput account(const char* value, int instalments, QDate due, int supplier = 7)
{
    finance::PayableInput in;
    in.supplier = supplier;
    in.supplierName = supplier == 7 ? QStringLiteral("DISTRIBUIDORA SUL") : QStringLiteral("ATACADO NORTE");
    in.history = QStringLiteral("COMPRA DE MERCADORIAS");
    in.value = money(value);
    in.documentKind = QStringLiteral("Duplicata");
    in.documentNumber = QStringLiteral("NF 881");
    in.due = due;
    in.instalments = instalments;
    return in;
}

// Only the rights of one module.
struct ModuleRights final : platform::Rights {
    QString module;
    // Unlike the screens' rights, an empty module here allows nothing. The kind of right is
    // ignored.
    bool allowed(platform::RightKind, const QString& screen) override { return screen == module; }
};

// The shop with shift 41 open and the bank account 1; today is 10/03/2026.
struct PayablesShop : RecordingShop {
    // The shared registry and settlement get every right. Checks on rights build their own objects
    // over narrower rights.
    platform::AllowAllRights rights;
    // Both work on the fixture's server connection. The online callback lets a test take a client
    // installation off the server.
    finance::Payables payables{server, session, rights, cash, [this] { return now; }, [this] { return online; }};
    finance::PayableSettlement settlement{
        server, session, rights, cash, [this] { return now; }, [this] { return online; }};

    QList<qint64> keys()
    {
        QList<qint64> list;
        // Keys are read in code order, the order in which the rows were written.
        data::Statement st(server.readTransaction(), QStringLiteral("select CODCAP from CAP order by CODCAP"));
        st.execute();
        while (st.next())
            list << st.value(0).toLongLong();
        return list;
    }
    QStringList rows(const char* columns)
    {
        return table(server, QStringLiteral("select %1 from CAP order by CODCAP").arg(QLatin1String(columns)));
    }
    // Everything a payment writes.
    QStringList state()
    {
        // The CAP payment columns, the cash and bank entries and the bank balances. Comparing two
        // snapshots proves whether a payment wrote anything at all.
        return rows("CODCAP, VLPG, SLDDEV, SITCAP, DTPGTO, CODLANCCAIXA") +
               table(server,
                     QStringLiteral(
                         "select CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, NRAFCAIXA from CAIXA")) +
               table(server,
                     QStringLiteral(
                         "select ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, ID_CONTA from LANCCB")) +
               table(server, QStringLiteral("select ID_CONTA, SALDO from CB"));
    }
    // Returns the first value of the query as an int.
    int count(const char* sql) { return server.queryValue(QString::fromLatin1(sql)).toInt(); }
};

PaymentOrder order(QList<qint64> payables, SettlementTarget target = SettlementTarget::CashRegister,
                   std::optional<core::Money> partial = std::nullopt)
{
    PaymentOrder o;
    o.payables = std::move(payables);
    o.target = target;
    // Giving an amount makes the payment partial. Without one it is a total payment of a zero
    // amount.
    o.kind = partial ? SettlementKind::Partial : SettlementKind::Total;
    o.amount = partial.value_or(core::Money());
    // A bank payment uses account 1 by default. Tests reset it to check the missing-account
    // refusal.
    if (target == SettlementTarget::BankAccount)
        o.account = 1;
    return o;
}

finance::PayablePlanTerms planTerms(const char* instalmentValue, int instalments, int supplier = 7)
{
    finance::PayablePlanTerms t;
    t.supplier = supplier;
    t.supplierName = supplier == 7 ? QStringLiteral("DISTRIBUIDORA SUL") : QStringLiteral("ATACADO NORTE");
    // The document number is 500 plus the supplier: 507 for supplier 7, 508 for supplier 8.
    t.documentNumber = QString::number(500 + supplier);
    t.instalmentValue = money(instalmentValue);
    t.instalments = instalments;
    t.issue = QDate(2026, 3, 10);
    return t;
}

} // namespace

class TstPayables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One account, or one split into monthly instalments that keep the day
    // or take the month's last day, in the open shift.
    void registersAndSplits_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("instalments");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>(
            "rows"); // PARCELADO, NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, SLDDEV, VLPG, DTVENC, OBS, SITCAP
        // An account that is not split has no PARCELADO mark and no notes.
        QTest::newRow("one account") << "100,00" << 1 << QDate(2026, 4, 10) << ""
                                     << QStringList{"-|1|1|100,00|100,00|100,00|0,00|10/04/2026|-|ABERTA"};
        // 100,00 / 3 = 33,33 each. The day 31 becomes the month's last day, 28/02, and returns for
        // March. The original value is noted on every instalment.
        QTest::newRow("100,00 in 3 from 31 January")
            << "100,00" << 3 << QDate(2026, 1, 31) << ""
            << QStringList{"Sim|1|3|33,33|33,33|33,33|0,00|31/01/2026|Valor Original da Conta: 100,00|ABERTA",
                           "Sim|2|3|33,33|33,33|33,33|0,00|28/02/2026|Valor Original da Conta: 100,00|ABERTA",
                           "Sim|3|3|33,33|33,33|33,33|0,00|31/03/2026|Valor Original da Conta: 100,00|ABERTA"};
        // Notes given are kept, followed by a separator line and the original value. The day 15 is
        // kept in each month.
        QTest::newRow("notes kept above the original value")
            << "50,00" << 2 << QDate(2026, 3, 15) << "ENTREGA PARCIAL"
            << QStringList{
                   "Sim|1|2|25,00|25,00|25,00|0,00|15/03/2026|ENTREGA PARCIAL\r\n=========================\r\nValor Original da Conta: 50,00|ABERTA",
                   "Sim|2|2|25,00|25,00|25,00|0,00|15/04/2026|ENTREGA PARCIAL\r\n=========================\r\nValor Original da Conta: 50,00|ABERTA"};
    }
    void registersAndSplits()
    {
        QFETCH(QString, value);
        QFETCH(int, instalments);
        QFETCH(QDate, due);
        QFETCH(QString, notes);
        QFETCH(QStringList, rows);
        PayablesShop c;
        finance::PayableInput in = account(value.toLatin1().constData(), instalments, due);
        in.notes = notes;
        // add returns the code of the first instalment written.
        const qint64 first = c.payables.add(in);
        QCOMPARE(c.keys().first(), first);
        QCOMPARE(c.rows("PARCELADO, NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, SLDDEV, VLPG, DTVENC, OBS, SITCAP"), rows);
        // Every instalment shares the open shift 41, the user, the registration moment from the
        // clock, the supplier and the document, and none has a payment date.
        QCOMPARE(
            c.table(c.server, QStringLiteral("select distinct NRAFCAIXA, USUARIO, DTCAD, HRCAD, CODFORN, NMFANTFORN, "
                                             "TPDOC, NRDOC, DTPGTO from CAP")),
            QStringList{QStringLiteral("41|caixa|10/03/2026|10:30:00|7|DISTRIBUIDORA SUL|Duplicata|NF 881|-")});
    }

    // The save's checks, in their order; a refused save writes nothing.
    void refusesAnIncompletePayable_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("text");
        QTest::newRow("supplier code") << "supplier"
                                       << "Código do Fornecedor não informado!";
        QTest::newRow("supplier name") << "name"
                                       << "Nome do Fornecedor não informado!";
        QTest::newRow("document kind") << "kind"
                                       << "Tipo de Documento não informado!";
        QTest::newRow("document number") << "number"
                                         << "Número do Documento não informado!";
        QTest::newRow("value") << "value"
                               << "Valor da Conta não informado!";
        QTest::newRow("due date") << "due"
                                  << "Data de Vencimento não informada!";
        QTest::newRow("instalment count") << "instalments"
                                          << "Total de Parcelas não informado!";
        QTest::newRow("history") << "history"
                                 << "Informe a descrição da conta!";
        // A client installation that is off the server is refused before anything is written.
        QTest::newRow("client without the server") << "server"
                                                   << "Sem conexão com o Servidor.\r\nAguarde a conexão com o "
                                                      "Servidor para registrar contas.";
        // The shift is closed by emptying AFCAIXA_TMP.
        QTest::newRow("shift closed") << "shift"
                                      << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser lançado "
                                         "nele. Efetue a abertura do caixa para continuar.";
    }
    void refusesAnIncompletePayable()
    {
        QFETCH(QString, missing);
        QFETCH(QString, text);
        PayablesShop c;
        finance::PayableInput in = account("10,00", 2, QDate(2026, 4, 1));
        if (missing == QLatin1String("supplier"))
            in.supplier = 0;
        else if (missing == QLatin1String("name"))
            in.supplierName = QStringLiteral(" ");
        else if (missing == QLatin1String("kind"))
            in.documentKind.clear();
        else if (missing == QLatin1String("number"))
            in.documentNumber.clear();
        else if (missing == QLatin1String("value"))
            in.value = money("0,004");
        else if (missing == QLatin1String("due"))
            in.due.reset();
        else if (missing == QLatin1String("instalments"))
            in.instalments = 0;
        else if (missing == QLatin1String("history"))
            in.history = QStringLiteral(" ");
        else if (missing == QLatin1String("server")) {
            c.session.setInstallationMode(platform::InstallationMode::Client);
            c.online = false;
        } else {
            c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        }
        // failureOf yields the text the add failed with.
        QCOMPARE(failureOf([&] { c.payables.add(in); }), text);
        // Whatever check refused, no row was written.
        QVERIFY(c.keys().isEmpty());
    }

    // A change recomputes the row as one instalment and keeps what was paid;
    // a paid payable is not changed; deleting takes the registry's own right.
    void changesAndDeletes()
    {
        PayablesShop c;
        c.payables.add(account("90,00", 3, QDate(2026, 4, 10)));
        const QList<qint64> codes = c.keys();
        // 10,00 is paid on the first instalment before it is changed.
        c.settlement.pay(order({codes[0]}, SettlementTarget::CashRegister, money("10,00")));
        finance::PayableInput in = account("40,00", 3, QDate(2026, 5, 2));
        in.surcharge = money("2,00");
        c.payables.change(codes[0], in);
        // The changed row is recomputed as one instalment: 40,00 + 2,00 = 42,00 charged, less the
        // 10,00 paid, leaves 32,00. The count stays 3.
        QCOMPARE(c.rows("VLCAP, VLACRES, VLCOBRADO, VLPG, SLDDEV, DTVENC, TOTPARC").first(),
                 QStringLiteral("40,00|2,00|42,00|10,00|32,00|02/05/2026|3"));
        // The second instalment is paid in full, so it can no longer be changed.
        c.settlement.pay(order({codes[1]}));
        QCOMPARE(failureOf([&] { c.payables.change(codes[1], in); }), QStringLiteral("Esta conta já foi paga!"));

        ModuleRights settlementOnly;
        settlementOnly.module = QStringLiteral("FBxCAP");
        // Built without a clock, since removing needs none here.
        finance::Payables withoutRegistry(c.server, c.session, settlementOnly, c.cash);
        QCOMPARE(failureOf([&] { withoutRegistry.remove(codes[2]); }), platform::accessDeniedText());
        ModuleRights registryOnly;
        registryOnly.module = QStringLiteral("FCadCAP");
        finance::Payables registry(c.server, c.session, registryOnly, c.cash);
        registry.remove(codes[2]);
        // Only the third instalment was removed, and only with the registry's own right.
        QCOMPARE(c.keys(), (QList<qint64>{codes[0], codes[1]}));
    }

    // The plan's amounts follow the surcharge either way through the pricing
    // formulas; no instalment count divides nothing.
    void planAmounts_data()
    {
        QTest::addColumn<bool>("byPercent");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("instalments");
        QTest::addColumn<QString>("expected"); // percent|surcharge|charged|instalment
        // 10 % of 100 is 10, giving 110 charged and 110 / 2 = 55.
        QTest::newRow("10 % on 100,00 in 2") << true << "10" << 2 << "10,0000|10,0000|110,0000|55,0000";
        // A surcharge of 15 on 100 is also 15 %, giving 115 / 4 = 28,75.
        QTest::newRow("15,00 on 100,00 in 4") << false << "15" << 4 << "15,0000|15,0000|115,0000|28,7500";
        // Without a surcharge, 100 / 3 keeps four decimals, 33,3333.
        QTest::newRow("nothing in 3") << true << "0" << 3 << "0,0000|0,0000|100,0000|33,3333";
        // A count of 0 leaves the instalment equal to the whole charge.
        QTest::newRow("no count yet") << true << "5" << 0 << "5,0000|5,0000|105,0000|105,0000";
    }
    void planAmounts()
    {
        QFETCH(bool, byPercent);
        QFETCH(QString, given);
        QFETCH(int, instalments);
        QFETCH(QString, expected);
        const core::Money value = money("100");
        const finance::PlanAmounts a =
            byPercent ? finance::planBySurchargePercent(value, money(given.toLatin1().constData()), instalments)
                      : finance::planBySurchargeValue(value, money(given.toLatin1().constData()), instalments);
        // Prints the money's units with four decimals, so rounding to the cent would show.
        const auto four = [](core::Money m) { return core::ptbr::formatDecimal(m.units(), 4); };
        QCOMPARE(QStringList({four(a.surchargePercent), four(a.surcharge), four(a.charged), four(a.instalment)})
                     .join(QLatin1Char('|')),
                 expected);
    }

    // "Gerar Parcelas" (again, replacing), "Excluir Parcela", "Alterar Data"
    // and "Confirmar": the payables written are those prepared, in one go.
    void plan_data()
    {
        QTest::addColumn<QString>("instalmentValue");
        QTest::addColumn<int>("instalments");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("rows"); // NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, SLDDEV, DTVENC, VLACRES
        // Instalments of 33,3333 are written as 33,33. The dates are 10 March + 48 days, then +30
        // and +30.
        QTest::newRow("100,00 in 3, defaults")
            << "33,3333" << 3 << ""
            << QStringList{"1|3|33,33|33,33|33,33|27/04/2026|0,00", "2|3|33,33|33,33|33,33|27/05/2026|0,00",
                           "3|3|33,33|33,33|33,33|26/06/2026|0,00"};
        QTest::newRow("10 % on 100,00 in 2")
            << "55" << 2 << ""
            << QStringList{"1|2|55,00|55,00|55,00|27/04/2026|0,00", "2|2|55,00|55,00|55,00|27/05/2026|0,00"};
        // A second generation replaces the first one instead of adding to it.
        QTest::newRow("generated twice") << "10" << 2 << "twice"
                                         << QStringList{"1|2|10,00|10,00|10,00|27/04/2026|0,00",
                                                        "2|2|10,00|10,00|10,00|27/05/2026|0,00"};
        // The deleted instalment's number is skipped, and the count stays 3.
        QTest::newRow("second deleted") << "33,3333" << 3 << "delete"
                                        << QStringList{"1|3|33,33|33,33|33,33|27/04/2026|0,00",
                                                       "3|3|33,33|33,33|33,33|26/06/2026|0,00"};
        // Only the first due date changes; the second keeps its generated date.
        QTest::newRow("first date changed")
            << "50" << 2 << "date"
            << QStringList{"1|2|50,00|50,00|50,00|05/05/2026|0,00", "2|2|50,00|50,00|50,00|27/05/2026|0,00"};
    }
    void plan()
    {
        QFETCH(QString, instalmentValue);
        QFETCH(int, instalments);
        QFETCH(QString, edit);
        QFETCH(QStringList, rows);
        PayablesShop c;
        finance::PayablePlan plan;
        // Only the "twice" row generates an extra time, before the generation every row makes.
        if (edit == QLatin1String("twice"))
            plan.generate(planTerms(instalmentValue.toLatin1().constData(), instalments), c.now);
        plan.generate(planTerms(instalmentValue.toLatin1().constData(), instalments), c.now);
        // Generation yields exactly the count asked for, before any edit.
        QCOMPARE(plan.instalments().size(), instalments);
        if (edit == QLatin1String("delete"))
            plan.remove(1);
        else if (edit == QLatin1String("date"))
            plan.setDue(0, QDate(2026, 5, 5));
        // The codes returned are all the rows in CAP, so the plan wrote nothing else.
        const QList<qint64> written = c.payables.addPlan(plan);
        QCOMPARE(written, c.keys());
        QCOMPARE(c.rows("NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, SLDDEV, DTVENC, VLACRES"), rows);
        // Every plan row is marked as split and takes the plan's history, document kind and number
        // 507, with nothing paid and no discount or surcharge. The shift, user and date come from
        // the clock.
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select distinct PARCELADO, DESCRCAP, TPDOC, NRDOC, CODFORN, NMFANTFORN, "
                                        "SITCAP, VLPG, PCTDESC, VLDESC, PCTACRES, NRAFCAIXA, USUARIO, DTCAD from CAP")),
                 QStringList{QStringLiteral("Sim|PEDIDO DE COMPRA|Código do Pedido|507|7|DISTRIBUIDORA SUL|ABERTA|0,00|"
                                            "0,00|0,00|0,00|41|caixa|10/03/2026")});
    }

    // Three instalments of 33,3333 charge 99,99 together.
    void planChargesEachInstalmentToTheCent()
    {
        PayablesShop c;
        finance::PayablePlan plan;
        plan.generate(planTerms("33,3333", 3), c.now);
        // The plan keeps four decimals, while each row is charged to the cent: 3 × 33,33 = 99,99
        // rather than 100,00.
        QCOMPARE(plan.instalments().first().value, money("33,3333"));
        c.payables.addPlan(plan);
        QCOMPARE(c.server.queryValue(QStringLiteral("select sum(VLCOBRADO) from CAP")).value<core::Money>(),
                 money("99,99"));
    }

    void planRefuses_data()
    {
        QTest::addColumn<int>("instalments");
        QTest::addColumn<int>("firstDays");
        QTest::addColumn<int>("intervalDays");
        // The count, the first interval and the interval must each lie from 1 to 365.
        QTest::newRow("no instalment") << 0 << 48 << 30;
        QTest::newRow("366 instalments") << 366 << 48 << 30;
        QTest::newRow("first after 366 days") << 2 << 366 << 30;
        QTest::newRow("no interval") << 2 << 48 << 0;
    }
    void planRefuses()
    {
        QFETCH(int, instalments);
        QFETCH(int, firstDays);
        QFETCH(int, intervalDays);
        PayablesShop c;
        finance::PayablePlan plan;
        // A valid one-instalment plan is generated first so it can be seen to survive the refused
        // generation.
        plan.generate(planTerms("10", 1), c.now);
        finance::PayablePlanTerms t = planTerms("10", instalments);
        t.firstDays = firstDays;
        t.intervalDays = intervalDays;
        QCOMPARE(failureOf([&] { plan.generate(t, c.now); }),
                 QStringLiteral("Informe parcelas e intervalos de 1 a 365."));
        // A refused generation leaves the earlier instalments in place.
        QCOMPARE(plan.instalments().size(), 1);
        plan.clear();
        // An empty plan is refused and writes nothing.
        QCOMPARE(failureOf([&] { c.payables.addPlan(plan); }), QStringLiteral("Nenhuma parcela gerada!"));
        QVERIFY(c.keys().isEmpty());
    }

    // Two terminals prepare and confirm plans at the same moment: each
    // writes its own instalments, none of the other's.
    void twoTerminalsConfirmTheirOwnPlans()
    {
        PayablesShop c;
        // Atomic because both terminals run at once. The first to start takes supplier 7 with 3 of
        // 10,00, and the other takes 8 with 2 of 20,00.
        std::atomic<int> terminal{0};
        const QStringList outcomes = c.atOnceOnTwoTerminals(
            [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                const int supplier = terminal++ == 0 ? 7 : 8;
                finance::PayablePlan plan;
                plan.generate(planTerms(supplier == 7 ? "10" : "20", supplier == 7 ? 3 : 2, supplier), c.now);
                // Each terminal writes through its own connection, cash status and rights.
                finance::Payables(connection, c.session, rights, status, [&c] { return c.now; }).addPlan(plan);
            });
        // Empty outcomes mean neither terminal failed.
        QCOMPARE(outcomes, (QStringList{QString(), QString()}));
        QCOMPARE(c.table(c.server, QStringLiteral("select CODFORN, NRDOC, NRPARCATU, TOTPARC, VLCAP from CAP "
                                                  "order by CODFORN, NRPARCATU")),
                 (QStringList{"7|507|1|3|10,00", "7|507|2|3|10,00", "7|507|3|3|10,00", "8|508|1|2|20,00",
                              "8|508|2|2|20,00"}));
    }

    // Paying in part, then the rest; several at once; from the bank; the
    // balance to two decimals; the payment date on every payment.
    void pays_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("40,00 then 60,00 of 100,00 in cash") << "partial then rest";
        QTest::newRow("two at once") << "two";
        QTest::newRow("from the bank account") << "bank";
        QTest::newRow("a fraction of a cent left") << "fraction";
    }
    void pays()
    {
        QFETCH(QString, case_);
        PayablesShop c;
        if (case_ == QLatin1String("partial then rest")) {
            const qint64 code = c.payables.add(account("100,00", 1, QDate(2026, 4, 10)));
            // 40,00 of 100,00 leaves 60,00 open. The entry's code is kept as the trail, prefixed
            // CX.
            c.settlement.pay(order({code}, SettlementTarget::CashRegister, money("40,00")));
            const QString first = c.server.queryValue(QStringLiteral("select max(CODLANC) from CAIXA")).toString();
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAP, DTPGTO, CODLANCCAIXA"),
                     QStringList{"40,00|60,00|ABERTA|10/03/2026|CX" + first});
            // The rest is paid five days later, so the payment date moves to 15/03.
            c.now = c.now.addDays(5);
            c.settlement.pay(order({code}, SettlementTarget::CashRegister, money("60,00")));
            const QString second = c.server.queryValue(QStringLiteral("select max(CODLANC) from CAIXA")).toString();
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAP, DTPGTO, CODLANCCAIXA"),
                     QStringList{"100,00|0,00|FECHADA|15/03/2026|CX" + first + "-CX" + second});
            QCOMPARE(
                c.table(c.server,
                        QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, NRAFCAIXA, NM_CADCAIXAS "
                                       "from CAIXA order by CODLANC")),
                (QStringList{"Saída|40,00|PAGAMENTO DE CONTA|Nº da Conta|" + QString::number(code) + "|41|CAIXA 01",
                             "Saída|60,00|PAGAMENTO DE CONTA|Nº da Conta|" + QString::number(code) + "|41|CAIXA 01"}));
            // A payable that is already closed refuses a further total payment.
            QCOMPARE(failureOf([&] { c.settlement.pay(order({code})); }), QStringLiteral("Esta conta já foi paga!"));
        } else if (case_ == QLatin1String("two")) {
            c.payables.add(account("50,00", 2, QDate(2026, 4, 10)));
            const QList<qint64> codes = c.keys();
            // The second instalment of 25,00 is paid 5,00 first.
            c.settlement.pay(order({codes[1]}, SettlementTarget::CashRegister, money("5,00")));
            c.settlement.pay(order(codes));
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAP, DTPGTO"),
                     (QStringList{"25,00|0,00|FECHADA|10/03/2026", "25,00|0,00|FECHADA|10/03/2026"}));
            // The total payment writes one exit per payable for what each still owed: 25,00 for
            // the first and 20,00 for the second.
            QCOMPARE(c.table(c.server, QStringLiteral("select TPLANC, VLLANC, NRDOC from CAIXA order by CODLANC")),
                     (QStringList{"Saída|5,00|" + QString::number(codes[1]), "Saída|25,00|" + QString::number(codes[0]),
                                  "Saída|20,00|" + QString::number(codes[1])}));
        } else if (case_ == QLatin1String("bank")) {
            const qint64 code = c.payables.add(account("100,00", 1, QDate(2026, 4, 10)));
            PaymentOrder o = order({code}, SettlementTarget::BankAccount, money("30,00"));
            o.notes = QStringLiteral("TED");
            c.settlement.pay(o);
            // A bank payment writes nothing to the cash register.
            QCOMPARE(c.count("select count(*) from CAIXA"), 0);
            const QString entry = c.server.queryValue(QStringLiteral("select max(ID_LANC) from LANCCB")).toString();
            QCOMPARE(
                c.table(c.server, QStringLiteral("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, OBS, NRAFCAIXA, "
                                                 "ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA from LANCCB")),
                QStringList{"Saída|30,00|PAGAMENTO DE CONTA|Nº da Conta|" + QString::number(code) +
                            "|TED|41|1|BANCO CENTRAL|1234-5|0001"});
            // The trail refers to the bank entry, with prefix CB, and 70,00 stays open.
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAP, CODLANCCAIXA"), QStringList{"30,00|70,00|ABERTA|CB" + entry});
            // The account's balance reads -30,00 after the exit.
            QCOMPARE(c.table(c.server, QStringLiteral("select SALDO from CB")), QStringList{QStringLiteral("-30,00")});
        } else {
            const qint64 code = c.payables.add(account("10,00", 1, QDate(2026, 4, 10)));
            // 3,333 pays 3,33, leaving 6,67, with no fraction of a cent in the balance.
            c.settlement.pay(order({code}, SettlementTarget::CashRegister, money("3,333")));
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAP"), QStringList{"3,33|6,67|ABERTA"});
        }
    }

    // What the payment dialog and the payment refuse, writing nothing.
    void refuses_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("text");
        QTest::newRow("partial above the balance") << "above"
                                                   << "Valor informado maior que saldo devedor!";
        QTest::newRow("total from the bank without an account") << "no account"
                                                                << "Conta bancária não informada!";
        QTest::newRow("partial from the bank without an account") << "partial no account"
                                                                  << "Conta bancária não informada!";
        QTest::newRow("partial of nothing in cash") << "partial 0"
                                                    << "Valor a pagar não informado!";
        QTest::newRow("partial of nothing from the bank") << "partial 0 bank"
                                                          << "Valor a pagar não informado!";
        QTest::newRow("paid") << "paid"
                              << "Esta conta já foi paga!";
        QTest::newRow("a paid one among several") << "paid among"
                                                  << "Existem contas fechadas entre as selecionadas.";
        QTest::newRow("deleted meanwhile") << "deleted"
                                           << "A conta nº %1 foi excluída em outro terminal!";
        QTest::newRow("bank account gone") << "bank gone"
                                           << "A conta bancária selecionada não está mais cadastrada!";
        QTest::newRow("trail full") << "trail"
                                    << "A conta nº %1 já tem pagamentos demais para registrar mais um.\r\n"
                                       "Pague o restante em uma nova conta.";
        QTest::newRow("without the right") << "right" << platform::accessDeniedText();
        QTest::newRow("client without the server") << "offline"
                                                   << "Sem conexão com o Servidor.\r\nAguarde a conexão com o "
                                                      "Servidor para pagar contas.";
        QTest::newRow("shift closed") << "shift"
                                      << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser lançado "
                                         "nele. Efetue a abertura do caixa para continuar.";
    }
    void refuses()
    {
        QFETCH(QString, case_);
        QFETCH(QString, text);
        PayablesShop c;
        c.payables.add(account("60,00", 2, QDate(2026, 4, 10)));
        const QList<qint64> codes = c.keys();
        PaymentOrder o = order({codes[0]});
        ModuleRights registryOnly;
        registryOnly.module = QStringLiteral("FCadCAP");
        // Has only the registry's right, not the settlement's.
        finance::PayableSettlement withoutRight(c.server, c.session, registryOnly, c.cash);
        finance::PayableSettlement* settlement = &c.settlement;
        if (case_ == QLatin1String("above")) {
            // Each instalment owes 30,00, so 30,01 is above the balance.
            o = order({codes[0]}, SettlementTarget::CashRegister, money("30,01"));
        } else if (case_ == QLatin1String("no account")) {
            o = order({codes[0]}, SettlementTarget::BankAccount);
            o.account.reset();
        } else if (case_ == QLatin1String("partial no account")) {
            o = order({codes[0]}, SettlementTarget::BankAccount, money("10,00"));
            o.account.reset();
        } else if (case_ == QLatin1String("partial 0")) {
            o = order({codes[0]}, SettlementTarget::CashRegister, core::Money());
        } else if (case_ == QLatin1String("partial 0 bank")) {
            // 0,001 is below a cent, so it counts as nothing to pay.
            o = order({codes[0]}, SettlementTarget::BankAccount, money("0,001"));
        } else if (case_ == QLatin1String("paid")) {
            c.settlement.pay(order({codes[0]}));
        } else if (case_ == QLatin1String("paid among")) {
            c.settlement.pay(order({codes[1]}));
            // The second instalment is closed first, then both are ordered together.
            o = order(codes);
        } else if (case_ == QLatin1String("deleted")) {
            // The row is deleted behind the settlement. The text expects that row's code.
            c.server.execute(QStringLiteral("delete from CAP where CODCAP = ?"), {codes[0]});
        } else if (case_ == QLatin1String("bank gone")) {
            c.server.execute(QStringLiteral("delete from CB"));
            o = order({codes[0]}, SettlementTarget::BankAccount);
        } else if (case_ == QLatin1String("trail")) {
            // A trail of 252 characters is one the settlement treats as full.
            c.server.execute(QStringLiteral("update CAP set CODLANCCAIXA = ? where CODCAP = ?"),
                             {QString(252, QLatin1Char('9')), codes[0]});
        } else if (case_ == QLatin1String("right")) {
            settlement = &withoutRight;
        } else if (case_ == QLatin1String("offline")) {
            c.session.setInstallationMode(platform::InstallationMode::Client);
            c.online = false;
        } else {
            // Emptying AFCAIXA_TMP closes the shift.
            c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        }
        // The snapshot is taken after the setup, so any payment made there is part of the expected
        // state.
        const QStringList before = c.state();
        QCOMPARE(failureOf([&] { settlement->pay(o); }),
                 text.contains(QLatin1String("%1")) ? text.arg(codes[0]) : text);
        QCOMPARE(c.state(), before);
    }

    // A bank payment of two payables with a discount, every execute and
    // commit failing in turn: nothing paid, or both once; paying again
    // afterwards pays once.
    void failureAtEveryStep_data() { addFaultSweepRows(); }
    void failureAtEveryStep()
    {
        // Each round builds a fresh shop, so a failure injected in one round leaves nothing behind
        // for the next.
        sweepEveryOccurrence([](const FaultRound& round) {
            PayablesShop c;
            c.payables.add(account("90,00", 2, QDate(2026, 4, 10)));
            // A discount of 2,50 on each.
            c.server.execute(
                QStringLiteral("update CAP set VLDESC = 2.5, VLCOBRADO = VLCOBRADO - 2.5, SLDDEV = SLDDEV - 2.5"));
            // 90,00 in 2 is 45,00 each. With 2,50 off each, 42,50 is owed on each.
            const QList<qint64> codes = c.keys();
            const QStringList untouched = c.state();
            round.attempt([&] { c.settlement.pay(order(codes, SettlementTarget::BankAccount)); });
            // No closed payable means the failure came before the commit. Then nothing at all may
            // have been written, and paying again must succeed.
            if (c.count("select count(*) from CAP where SITCAP = 'FECHADA'") == 0) {
                QVERIFY2(c.state() == untouched, round.where);
                c.settlement.pay(order(codes, SettlementTarget::BankAccount));
            } else {
                // Otherwise both were paid, and a second payment must be refused.
                QCOMPARE(failureOf([&] { c.settlement.pay(order(codes, SettlementTarget::BankAccount)); }),
                         QStringLiteral("Existem contas fechadas entre as selecionadas."));
            }
            // Either way each payable ends closed with 42,50 paid, once.
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAP"), (QStringList{"42,50|0,00|FECHADA", "42,50|0,00|FECHADA"}));
            // Two bank exits of 42,50 each, 85,00 in all, and no cash entry.
            QCOMPARE(
                c.table(c.server, QStringLiteral("select count(*), sum(VL_LANC) from LANCCB where TP_LANC = 'Saída'")),
                QStringList{QStringLiteral("2|85,00")});
            QCOMPARE(c.count("select count(*) from CAIXA"), 0);
        });
    }

    // Two terminals pay the same payable at once: one does, the other is
    // told it is paid; one entry.
    void twoTerminalsPayTheSamePayable()
    {
        PayablesShop c;
        // Repeating on fresh payables gives the two terminals many chances to overlap.
        constexpr int Rounds = 15;
        for (int round = 0; round < Rounds; ++round) {
            const qint64 code = c.payables.add(account("10,00", 1, QDate(2026, 4, 10)));
            const QStringList outcomes = c.atOnceOnTwoTerminals(
                [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                    finance::PayableSettlement(connection, c.session, rights, status, [&c] {
                        return c.now;
                    }).pay(order({code}));
                });
            // Exactly one terminal pays, and the other is told the payable is paid.
            QCOMPARE(outcomes, (QStringList{QString(), QStringLiteral("Esta conta já foi paga!")}));
        }
        // One cash entry of 10,00 per round: 15 entries and 150,00.
        QCOMPARE(c.table(c.server, QStringLiteral("select count(*), sum(VLLANC) from CAIXA")),
                 QStringList{QStringLiteral("%1|%2,00").arg(Rounds).arg(Rounds * 10)});
    }

    // The reminders' payables due and the shift closing agree with what was
    // paid: in part, in full, from the bank, with the entry's history changed.
    void remindersAndClosingAgreeWithPayments()
    {
        PayablesShop c;
        const QDate today = c.now.date();
        // Due three days ago, 100,00; due today, the first of two instalments of 30,00; due
        // tomorrow, 70,00. The codes are 100,00, 30,00, 30,00 and 70,00 in order.
        c.payables.add(account("100,00", 1, today.addDays(-3)));
        c.payables.add(account("60,00", 2, today));
        c.payables.add(account("70,00", 1, today.addDays(1)));
        const QList<qint64> codes = c.keys();
        const auto dueKeys = [&] {
            shop::reminders::Query q = shop::reminders::duePayables(today);
            // The reminders' query is narrowed from all columns to the code and balance.
            return c.table(c.server, q.sql.replace(QStringLiteral("select *"), QStringLiteral("select CODCAP, SLDDEV")),
                           q.params);
        };
        // Only what is due up to today counts: 100,00 + 30,00 = 130,00. The second instalment and
        // the 70,00 fall later.
        QCOMPARE(dueKeys(), (QStringList{QString::number(codes[0]) + "|100,00", QString::number(codes[1]) + "|30,00"}));
        QCOMPARE(shop::reminders::duePayablesTotal(c.server, today), money("130,00"));

        PaymentOrder part = order({codes[0]}, SettlementTarget::CashRegister, money("40,00"));
        part.history = QStringLiteral("PAGO AO ENTREGADOR");
        // 40,00 is paid in cash under a changed history, leaving 60,00.
        c.settlement.pay(part);
        c.settlement.pay(order({codes[1]}));
        // The 70,00 due tomorrow is paid from the bank.
        c.settlement.pay(order({codes[3]}, SettlementTarget::BankAccount));
        // The instalment due today is paid, so only 60,00 remains due.
        QCOMPARE(dueKeys(), QStringList{QString::number(codes[0]) + "|60,00"});
        QCOMPARE(shop::reminders::duePayablesTotal(c.server, today), money("60,00"));

        const cash::ShiftTotals totals = cash::readShiftTotals(c.server, 41, {});
        QCOMPARE(totals.paidAccounts, money("70,00")); // the cash payments; the bank's is not in the drawer
        // 40,00 + 30,00 left the drawer.
        QCOMPARE(totals.exits, money("70,00"));
        // All that was registered in the shift counts: 100,00 + 60,00 + 70,00 = 230,00.
        QCOMPARE(totals.payables, money("230,00"));
    }
};

QTEST_MAIN(TstPayables)
#include "tst_payables.moc"
