// Received cheques: registered with a unique number, changed and deleted
// only while held, settled into the till or a bank account once, whatever
// step fails or however many terminals try, and counted by the closing as
// they were registered and settled.
#include "pos/recording_fixture.h"

#include "cash/closing_report.h"
#include "cash/shift_totals.h"
#include "data/db_error.h"
#include "data/write_error_message.h"
#include "finance/cheque_settlement.h"
#include "finance/cheques.h"
#include "platform/access_rights.h"
#include "support/fault_sweep.h"

#include <QTest>

using finance::ChequeSettlementOrder;
using finance::SettlementTarget;

// Registers SettlementTarget with Qt's meta-type system so QTest rows can carry it and QFETCH can
// read it back.
Q_DECLARE_METATYPE(finance::SettlementTarget)

namespace {

// A valid cheque: issuer 1 is the customer MARIA SILVA, any other code gives the typed name PEDRO
// ALVES, and with 0 the row keeps no issuer code; every cheque is for deposit on 10/04/2026 with
// two days to clear.
finance::ChequeInput cheque(qint64 number, const char* value, int issuer = 1)
{
    finance::ChequeInput in;
    in.issuer = issuer;
    in.issuerName = issuer == 1 ? QStringLiteral("MARIA SILVA") : QStringLiteral("PEDRO ALVES");
    in.value = money(value);
    in.number = number;
    in.bank = QStringLiteral("BANCO DO POVO");
    in.agency = QStringLiteral("0123");
    in.account = QStringLiteral("45678-9");
    in.depositFrom = QDate(2026, 4, 10);
    in.daysToClear = 2;
    in.documentKind = QStringLiteral("Nº da Venda");
    in.documentNumber = QStringLiteral("1207");
    in.history = QStringLiteral("VENDA PRÉ-DATADA");
    return in;
}

// An order to settle the given codes; a bank order goes to account 1, while a till order carries
// no account.
ChequeSettlementOrder order(QList<qint64> cheques, SettlementTarget target = SettlementTarget::CashRegister)
{
    ChequeSettlementOrder o;
    o.cheques = std::move(cheques);
    o.target = target;
    if (target == SettlementTarget::BankAccount)
        o.account = 1;
    return o;
}

// The shop of the recording fixture (shift 41 open, MARIA, the bank account
// 1); today is 10/03/2026.
struct ChequeShop : RecordingShop {
    platform::AllowAllRights rights;
    // The clock and the server's reachability are read through callbacks at each call, so a test
    // can change online after construction.
    finance::Cheques cheques{server, session, rights, cash, [this] { return now; }, [this] { return online; }};
    finance::ChequeSettlement settlement{
        server, session, rights, cash, [this] { return now; }, [this] { return online; }};

    // Reads the first value of a query as an int, such as a count.
    int count(const char* sql) { return server.queryValue(QString::fromUtf8(sql)).toInt(); }
    QStringList rows(const char* columns)
    {
        return table(server, QStringLiteral("select %1 from CHQCLI order by COD_CHQ").arg(QString::fromUtf8(columns)));
    }
    // What customer 1 has paid in purchases; settling a cheque issued by MARIA adds its value
    // there.
    QStringList paidByMaria()
    {
        return table(server, QStringLiteral("select VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 1"));
    }
    // Everything a settlement writes.
    QStringList state()
    {
        // Cheque rows, MARIA's paid total, till entries and bank entries, compared before and
        // after to prove that a refused or failed settlement wrote nothing.
        return rows("COD_CHQ, SITUACAO_CHEQUE, CODLANCCAIXA") + paidByMaria() +
               table(server,
                     QStringLiteral("select CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, NRAFCAIXA from CAIXA")) +
               table(server, QStringLiteral(
                                 "select ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, ID_CONTA from LANCCB"));
    }
};

} // namespace

class TstCheques : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A cheque is registered as typed, stamped with the day, the login and
    // the open shift; an issuer typed without the customer search has no code.
    void registers_data()
    {
        QTest::addColumn<int>("issuer");
        QTest::addColumn<QString>("row");
        QTest::newRow("issuer from the customers") << 1 << "1|MARIA SILVA|150,00|870|BANCO DO POVO|0123|45678-9";
        // Issuer 0 stores the name with a null customer code, shown as "-".
        QTest::newRow("issuer typed") << 0 << "-|PEDRO ALVES|150,00|870|BANCO DO POVO|0123|45678-9";
    }
    void registers()
    {
        QFETCH(int, issuer);
        QFETCH(QString, row);
        ChequeShop c;
        const qint64 code = c.cheques.add(cheque(870, "150,00", issuer));
        // Exactly one row exists, under the code that add returned.
        QCOMPARE(c.rows("COD_CHQ"), QStringList{QString::number(code)});
        QCOMPARE(c.rows("COD_EMIT, NM_EMIT, VL_CHQ, NR_CHEQUE, NM_BANCO, AGENCIA, NR_CONTA"), QStringList{row});
        // The day comes from now (10/03/2026), the user from the session's login and NRAFCAIXA
        // from the open shift 41; a held cheque has no state and no entry code.
        QCOMPARE(c.rows("DT_PARA_DEP, NR_DIAS_P_COMP, TPDOC, NRDOC, DESCRICAO, OBS, SITUACAO_CHEQUE, DT_CAD, USUARIO, "
                        "NRAFCAIXA, CODLANCCAIXA"),
                 QStringList{"10/04/2026|2|Nº da Venda|1207|VENDA PRÉ-DATADA|-|-|10/03/2026|caixa|41|-"});
    }

    // What the registry refuses, writing nothing.
    void refusesToRegister_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("text");
        const QString required = QStringLiteral("Campos em destaque obrigatórios!");
        QTest::newRow("no issuer") << "issuer" << required;
        QTest::newRow("value zero") << "value" << required;
        QTest::newRow("number zero") << "number" << required;
        QTest::newRow("no bank") << "bank" << required;
        QTest::newRow("no agency") << "agency" << required;
        QTest::newRow("no account") << "account" << required;
        QTest::newRow("shift closed") << "shift"
                                      << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser "
                                         "lançado nele. Efetue a abertura do caixa para continuar.";
        QTest::newRow("number already registered") << "twice"
                                                   << "Nº de cheque já cadastrado!!!";
        QTest::newRow("client without the server") << "offline"
                                                   << "Sem conexão com o Servidor.\r\nAguarde a conexão "
                                                      "com o Servidor para registrar cheques.";
    }
    void refusesToRegister()
    {
        QFETCH(QString, case_);
        QFETCH(QString, text);
        ChequeShop c;
        finance::ChequeInput in = cheque(870, "150,00");
        // Each case spoils one part of an otherwise valid cheque, or the shop around it: a blank
        // name, a value under one cent (refused as zero), a missing field, or shift 41 made closed
        // by emptying AFCAIXA_TMP.
        if (case_ == QLatin1String("issuer"))
            in.issuerName = QStringLiteral("  ");
        else if (case_ == QLatin1String("value"))
            in.value = money("0,001");
        else if (case_ == QLatin1String("number"))
            in.number = 0;
        else if (case_ == QLatin1String("bank"))
            in.bank.clear();
        else if (case_ == QLatin1String("agency"))
            in.agency.clear();
        else if (case_ == QLatin1String("account"))
            in.account.clear();
        else if (case_ == QLatin1String("shift"))
            c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        else if (case_ == QLatin1String("offline")) {
            // A client installation with the server unreachable.
            c.session.setInstallationMode(platform::InstallationMode::Client);
            c.online = false;
        } else
            c.cheques.add(cheque(870, "20,00", 0));
        // Taken after the setup, so the duplicate case compares against its first row.
        const QStringList before = c.rows("COD_CHQ, VL_CHQ");
        QString shown;
        // A refusal can come as an operation error with its text, or as a database error turned
        // into the data layer's message for a post to CHQCLI, falling back to its own text; both
        // end in the same comparison.
        try {
            c.cheques.add(in);
        } catch (const platform::OperationError& e) {
            shown = e.text();
        } catch (const data::DbError& e) {
            const auto message =
                data::writeErrorMessage(e, data::WriteOperation::Post, data::Role::Server, QStringLiteral("CHQCLI"));
            shown = message ? message->text : e.text();
        }
        QCOMPARE(shown, text);
        // No refusal writes anything.
        QCOMPARE(c.rows("COD_CHQ, VL_CHQ"), before);
    }

    // A held cheque is changed and deleted; a settled one is neither (its
    // delete refused as a related row, with the data layer's message).
    void changesAndDeletesOnlyHeldCheques()
    {
        ChequeShop c;
        const qint64 held = c.cheques.add(cheque(870, "150,00"));
        const qint64 settled = c.cheques.add(cheque(871, "80,00"));
        c.settlement.settle(order({settled}));

        // The held cheque gets another issuer, value and number, no deposit date and some notes.
        finance::ChequeInput changed = cheque(875, "155,50", 0);
        changed.depositFrom.reset();
        changed.notes = QStringLiteral("TROCADO PELO CLIENTE");
        c.cheques.change(held, changed);
        // The held row takes every change while keeping shift 41, and the settled row is
        // unchanged.
        QCOMPARE(c.rows("COD_EMIT, NM_EMIT, VL_CHQ, NR_CHEQUE, DT_PARA_DEP, OBS, NRAFCAIXA"),
                 (QStringList{"-|PEDRO ALVES|155,50|875|-|TROCADO PELO CLIENTE|41",
                              "1|MARIA SILVA|80,00|871|10/04/2026|-|41"}));

        const QStringList before = c.state();
        // Changing the settled cheque fails with an operation error; failureOf returns its text.
        QCOMPARE(failureOf([&] { c.cheques.change(settled, cheque(871, "10,00")); }),
                 QStringLiteral("Este cheque já foi baixado ou excluído e não pode ser alterado!"));
        // Deleting the settled cheque reaches the database and must throw; its error maps to the
        // related-row refusal of a delete.
        try {
            c.cheques.remove(settled);
            QFAIL("a settled cheque was deleted");
        } catch (const data::DbError& e) {
            const auto message =
                data::writeErrorMessage(e, data::WriteOperation::Delete, data::Role::Server, QStringLiteral("CHQCLI"));
            QVERIFY(message);
            QCOMPARE(message->caption, QStringLiteral("Erro: Operação não realizada!"));
            QCOMPARE(message->text,
                     QStringLiteral("A EXCLUSÃO NÃO FOI REALIZADA PELO SEGUINTE MOTIVO:\rO registro "
                                    "selecionado está relacionado a outros registros do banco de dados."));
        }
        // Neither the refused change nor the refused delete left a trace.
        QCOMPARE(c.state(), before);

        c.cheques.remove(held);
        QCOMPARE(c.rows("COD_CHQ"), QStringList{QString::number(settled)});
    }

    // Into the till, to the bank, several at once, a cheque whose issuer is
    // not a customer.
    void settles_data()
    {
        QTest::addColumn<SettlementTarget>("target");
        QTest::addColumn<int>("issuer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("paid"); // MARIA's VL_PG_EM_COMPRAS afterwards
        QTest::newRow("into the till") << SettlementTarget::CashRegister << 1 << "DEPOSITADO NO CAIXA"
                                       << QStringList{"150,00"};
        QTest::newRow("to the bank") << SettlementTarget::BankAccount << 1 << "DEPOSITADO EM CONTA"
                                     << QStringList{"150,00"};
        // With issuer 0 the cheque is still settled, but MARIA's paid total stays 0,00.
        QTest::newRow("issuer not a customer")
            << SettlementTarget::CashRegister << 0 << "DEPOSITADO NO CAIXA" << QStringList{"0,00"};
    }
    void settles()
    {
        QFETCH(SettlementTarget, target);
        QFETCH(int, issuer);
        QFETCH(QString, state);
        QFETCH(QStringList, paid);
        ChequeShop c;
        const qint64 code = c.cheques.add(cheque(870, "150,00", issuer));
        c.settlement.settle(order({code}, target));
        if (target == SettlementTarget::CashRegister) {
            // Into the till: no bank entry, and one till entry whose document is the cheque number
            // 870, with the day, login, shift and register name.
            QCOMPARE(c.count("select count(*) from LANCCB"), 0);
            QCOMPARE(
                c.table(c.server, QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, USUARIO, "
                                                 "NRAFCAIXA, NM_CADCAIXAS from CAIXA")),
                QStringList{"Entrada|150,00|BAIXA DE CHEQUE RECEBIDO|Nº do Cheque|870|10/03/2026|caixa|41|CAIXA 01"});
            const QString entry = c.server.queryValue(QStringLiteral("select CODLANC from CAIXA")).toString();
            // The cheque's entry code joins "CX" to the till entry's CODLANC.
            QCOMPARE(c.rows("SITUACAO_CHEQUE, CODLANCCAIXA"), QStringList{state + "|CX" + entry});
        } else {
            QCOMPARE(c.count("select count(*) from CAIXA"), 0);
            // The document is the cheque's registry code, not its number.
            QCOMPARE(
                c.table(c.server, QStringLiteral("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, DTCAD, USUARIO, "
                                                 "NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA from LANCCB")),
                QStringList{"Entrada|150,00|DEPÓSITO DE CHEQUE RECEBIDO|Nº do Cheque|" + QString::number(code) +
                            "|10/03/2026|caixa|41|1|BANCO CENTRAL|1234-5|0001"});
            const QString entry = c.server.queryValue(QStringLiteral("select ID_LANC from LANCCB")).toString();
            // For the bank the code is "CB" plus the bank entry's ID_LANC, and account 1's balance
            // ends at 150,00.
            QCOMPARE(c.rows("SITUACAO_CHEQUE, CODLANCCAIXA"), QStringList{state + "|CB" + entry});
            QCOMPARE(c.table(c.server, QStringLiteral("select SALDO from CB where ID_CONTA = 1")),
                     QStringList{QStringLiteral("150,00")});
        }
        // MARIA is credited only when she is the issuer.
        QCOMPARE(c.paidByMaria(), paid);
    }

    // What a settlement refuses, writing nothing: a cheque settled before
    // by either way (alone or among others), no cheque, no account, the
    // shift closed.
    void refusesToSettle_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("text");
        QTest::newRow("settled in the till, again to the bank") << "cash then bank"
                                                                << "Baixa já realizada!";
        QTest::newRow("settled to the bank, again in the till") << "bank then cash"
                                                                << "Baixa já realizada!";
        QTest::newRow("a settled one among two") << "among"
                                                 << "Baixa já realizada!";
        QTest::newRow("no cheque") << "none"
                                   << "Nenhum registro selecionado!";
        QTest::newRow("bank without an account") << "no account"
                                                 << "Conta bancária não informada!";
        QTest::newRow("shift closed") << "shift"
                                      << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser "
                                         "lançado nele. Efetue a abertura do caixa para continuar.";
        QTest::newRow("client without the server") << "offline"
                                                   << "Sem conexão com o Servidor.\r\nAguarde a conexão "
                                                      "com o Servidor para dar baixa em cheques.";
    }
    void refusesToSettle()
    {
        QFETCH(QString, case_);
        QFETCH(QString, text);
        ChequeShop c;
        const qint64 first = c.cheques.add(cheque(870, "150,00"));
        const qint64 second = c.cheques.add(cheque(871, "50,00"));
        // By default a till order for the first cheque; each case changes the order or the shop.
        ChequeSettlementOrder o = order({first});
        if (case_ == QLatin1String("cash then bank")) {
            c.settlement.settle(order({first}));
            // The first cheque was settled into the till, and this order sends it to the bank.
            o = order({first}, SettlementTarget::BankAccount);
        } else if (case_ == QLatin1String("bank then cash")) {
            // The first cheque went to the bank, and the default till order repeats it.
            c.settlement.settle(order({first}, SettlementTarget::BankAccount));
        } else if (case_ == QLatin1String("among")) {
            c.settlement.settle(order({second}));
            // Only the second cheque is settled, yet the order for both is refused whole, so the
            // first stays held, as the state comparison proves.
            o = order({first, second}, SettlementTarget::BankAccount);
        } else if (case_ == QLatin1String("none")) {
            o = order({});
        } else if (case_ == QLatin1String("no account")) {
            o = order({first}, SettlementTarget::BankAccount);
            // A bank order with its account cleared.
            o.account.reset();
        } else if (case_ == QLatin1String("offline")) {
            c.session.setInstallationMode(platform::InstallationMode::Client);
            c.online = false;
        } else {
            // The remaining case closes shift 41 by emptying AFCAIXA_TMP.
            c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        }
        // Taken after any earlier settlement, so only the refused order's own writes would differ.
        const QStringList before = c.state();
        QCOMPARE(failureOf([&] { c.settlement.settle(o); }), text);
        QCOMPARE(c.state(), before);
    }

    // Every execute and commit of a settlement of two cheques to the bank
    // fails in turn: nothing settled, or both once; settling again
    // afterwards settles once.
    void failureAtEveryStep_data() { addFaultSweepRows(); }
    void failureAtEveryStep()
    {
        sweepEveryOccurrence([](const FaultRound& round) {
            ChequeShop c;
            // The second cheque's issuer is 0, so MARIA's total can only rise by the first
            // cheque's 150,00.
            const QList<qint64> codes{c.cheques.add(cheque(870, "150,00")), c.cheques.add(cheque(871, "50,00", 0))};
            const QStringList untouched = c.state();
            // attempt runs the settlement under this round's failure.
            round.attempt([&] { c.settlement.settle(order(codes, SettlementTarget::BankAccount)); });
            // No cheque marked settled means nothing was kept, so the state must be untouched and
            // a retry must settle both; otherwise the settlement was kept and a retry is refused.
            if (c.count("select count(*) from CHQCLI where SITUACAO_CHEQUE is not null") == 0) {
                QVERIFY2(c.state() == untouched, round.where);
                c.settlement.settle(order(codes, SettlementTarget::BankAccount));
            } else {
                QCOMPARE(failureOf([&] { c.settlement.settle(order(codes, SettlementTarget::BankAccount)); }),
                         QStringLiteral("Baixa já realizada!"));
            }
            // Either way both cheques end settled once: two bank entries summing 150,00 + 50,00 =
            // 200,00, and MARIA credited 150,00 once.
            QCOMPARE(c.rows("SITUACAO_CHEQUE"), (QStringList{"DEPOSITADO EM CONTA", "DEPOSITADO EM CONTA"}));
            QCOMPARE(c.table(c.server, QStringLiteral("select count(*), sum(VL_LANC) from LANCCB")),
                     QStringList{QStringLiteral("2|200,00")});
            QCOMPARE(c.paidByMaria(), QStringList{QStringLiteral("150,00")});
        });
    }

    // Two terminals settle the same cheque at once: one does, the other is
    // told it was settled; one entry, the issuer credited once.
    void twoTerminalsSettleTheSameCheque()
    {
        ChequeShop c;
        // Each round settles a fresh cheque, 900 + round, so rounds do not interfere; odd rounds
        // go to the bank, even ones to the till.
        constexpr int Rounds = 15;
        for (int round = 0; round < Rounds; ++round) {
            const qint64 code = c.cheques.add(cheque(900 + round, "10,00"));
            // Runs the body on two terminals at once, each with its own connection, register
            // status and rights; an empty outcome is a settlement that went through.
            const QStringList outcomes = c.atOnceOnTwoTerminals([&](data::Connection& connection,
                                                                    cash::CashRegisterStatus& status,
                                                                    platform::Rights& rights) {
                // Each terminal builds its own settlement over its connection, sharing the session
                // and the clock.
                finance::ChequeSettlement(connection, c.session, rights, status, [&c] {
                    return c.now;
                }).settle(order({code}, round % 2 ? SettlementTarget::BankAccount : SettlementTarget::CashRegister));
            });
            // Exactly one terminal settles, and the other gets the refusal for a settled cheque.
            QCOMPARE(outcomes, (QStringList{QString(), QStringLiteral("Baixa já realizada!")}));
        }
        // One entry per round across the till and bank tables: 15.
        QCOMPARE(c.count("select count(*) from CAIXA") + c.count("select count(*) from LANCCB"), Rounds);
        // MARIA is credited once per cheque: 15 × 10,00 = 150,00.
        QCOMPARE(c.paidByMaria(), QStringList{QStringLiteral("%1,00").arg(Rounds * 10)});
    }

    // The closing counts the cheques registered in the shift, held and
    // settled, and the till's settlement among its entries.
    void closingCountsWhatWasRegisteredAndSettled()
    {
        ChequeShop c;
        // Three cheques in shift 41: one held, one settled into the till, and one from a
        // non-customer settled to the bank.
        const qint64 held = c.cheques.add(cheque(870, "150,00"));
        const qint64 inTill = c.cheques.add(cheque(871, "1.200,00"));
        const qint64 inBank = c.cheques.add(cheque(872, "30,25", 0));
        c.settlement.settle(order({inTill}));
        c.settlement.settle(order({inBank}, SettlementTarget::BankAccount));
        // The held cheque is never used again; it only has to exist.
        Q_UNUSED(held);

        // Shift 41's totals: pending cheques 150,00, deposited 1.200,00 + 30,25 = 1.230,25
        // whatever the target or issuer, and among the entries only the 1.200,00 till settlement.
        const cash::ShiftTotals totals = cash::readShiftTotals(c.server, 41, {});
        QCOMPARE(totals.pendingCheques, money("150,00"));
        QCOMPARE(totals.depositedCheques, money("1.230,25"));
        QCOMPARE(totals.entries, money("1.200,00"));
        // The figures over an opening balance of 100,00; their VL_CHEQUES column holds the pending
        // cheques, not the deposited ones.
        const cash::ShiftFigures figures(money("100,00"), totals);
        QCOMPARE(
            figures.values().at(cash::ShiftFigures::Columns.indexOf(QStringLiteral("VL_CHEQUES"))).value<core::Money>(),
            money("150,00"));
        const QStringList lines = cash::closingReportLines({}, {.shift = {.number = 41,
                                                                          .cashRegister = QStringLiteral("CAIXA 01"),
                                                                          .openingDate = QDate(2026, 3, 10),
                                                                          .openingTime = QTime(8, 0),
                                                                          .openedBy = QStringLiteral("caixa"),
                                                                          .openingBalance = money("100,00")},
                                                                .closingDate = QDate(2026, 3, 10),
                                                                .closingTime = QTime(18, 0),
                                                                .closedBy = QStringLiteral("caixa"),
                                                                .figures = figures});
        // The closing report's section for registered cheques, whose next line is the total.
        const qsizetype at = lines.indexOf(QStringLiteral("7. CHEQUES RECEBIDOS CADASTRADOS"));
        QVERIFY(at >= 0);
        // The total counts every cheque registered in the shift: 150,00 + 1.230,25 = 1.380,25.
        QCOMPARE(lines.at(at + 1), QStringLiteral("   Total.............:             1380,25"));
        QVERIFY(lines.contains(QStringLiteral("   Entradas..........:            1.200,00")));
    }
};

QTEST_MAIN(TstCheques)
#include "tst_cheques.moc"
