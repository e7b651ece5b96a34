// Receivables: registered and split into monthly instalments, settled in
// cash or to a bank account, whole or in part, once, whatever step fails or
// however many terminals try.
#include "pos/recording_fixture.h"

#include "cash/shift_totals.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "finance/due_date_status.h"
#include "finance/receivable_settlement.h"
#include "finance/receivables.h"
#include "finance/settlement_receipt.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"

#include <QTest>

using data::FaultInjection;
using data::Role;
using data::Step;
using finance::SettlementKind;
using finance::SettlementOrder;
using finance::SettlementTarget;

Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(finance::SettlementTarget)

namespace {

QString refusal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform::OperationError& e) {
        return e.text();
    }
    return {};
}

finance::ReceivableInput account(const char* value, int instalments, QDate due, int customer = 1)
{
    finance::ReceivableInput in;
    in.customer = customer;
    in.customerName = customer == 1 ? QStringLiteral("MARIA SILVA") : QStringLiteral("JOSE COSTA");
    in.history = QStringLiteral("CONTA DA LOJA");
    in.value = money(value);
    in.documentKind = QStringLiteral("Carnê");
    in.documentNumber = QStringLiteral("77");
    in.due = due;
    in.instalments = instalments;
    return in;
}

// The shop with shift 41 open, MARIA (limit 500,00, 100,00 used), JOSE (no
// limit) and the bank account 1; today is 10/03/2026.
struct AccountsShop : RecordingShop {
    platform::AllowAllRights rights;
    finance::Receivables receivables{server, session, rights, cash, [this] { return now; }, [this] { return online; }};
    finance::ReceivableSettlement settlement{
        server, session, rights, cash, [this] { return now; }, [this] { return online; }};

    QList<qint64> keys()
    {
        QList<qint64> list;
        data::Statement st(server.readTransaction(), QStringLiteral("select CODCAR from CAR order by CODCAR"));
        st.execute();
        while (st.next())
            list << st.value(0).toLongLong();
        return list;
    }
    QStringList rows(const char* columns)
    {
        return table(server, QStringLiteral("select %1 from CAR order by CODCAR").arg(QLatin1String(columns)));
    }
    QStringList maria()
    {
        return table(server, QStringLiteral("select CREDUS, CREDREST from CLIENTE where CODCLI = 1"));
    }
    // Everything a settlement writes.
    QStringList state()
    {
        return rows("CODCAR, VLPG, SLDDEV, SITCAR, DTPGTO, CODLANCCAIXA") +
               table(server, QStringLiteral("select CODCLI, CREDUS, CREDREST from CLIENTE order by CODCLI")) +
               table(server,
                     QStringLiteral(
                         "select CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, NRAFCAIXA from CAIXA")) +
               table(server,
                     QStringLiteral(
                         "select ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, ID_CONTA from LANCCB")) +
               table(server, QStringLiteral("select ID_CONTA, SALDO from CB"));
    }
};

SettlementOrder order(QList<qint64> receivables, SettlementTarget target = SettlementTarget::CashRegister,
                      std::optional<core::Money> partial = std::nullopt)
{
    SettlementOrder o;
    o.receivables = std::move(receivables);
    o.target = target;
    o.kind = partial ? SettlementKind::Partial : SettlementKind::Total;
    o.amount = partial.value_or(core::Money());
    o.cash = money("1000,00");
    if (target == SettlementTarget::BankAccount) {
        o.account = 1;
        o.cash = {};
    }
    return o;
}

} // namespace

class TstReceivables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One account, or one split into monthly instalments that keep the day
    // or take the month's last day; a customer with a limit has the whole
    // amount added to the credit used.
    void registersAndSplits_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("instalments");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("customer");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>(
            "rows"); // PARCELADO, NRPARC, QTDPARC, VLCAR, VLCOBRADO, SLDDEV, DTVENC, OBS, SITCAR
        QTest::addColumn<QStringList>("customerAfter");
        QTest::newRow("one account") << "100,00" << 1 << QDate(2026, 4, 10) << 1 << ""
                                     << QStringList{"-|1|1|100,00|100,00|100,00|10/04/2026|-|ABERTA"}
                                     << QStringList{"1|200,00|300,00"};
        QTest::newRow("100,00 in 3 from 31 January")
            << "100,00" << 3 << QDate(2026, 1, 31) << 1 << ""
            << QStringList{"Sim|1|3|33,33|33,33|33,33|31/01/2026|Valor Original da Conta: 100,00|ABERTA",
                           "Sim|2|3|33,33|33,33|33,33|28/02/2026|Valor Original da Conta: 100,00|ABERTA",
                           "Sim|3|3|33,33|33,33|33,33|31/03/2026|Valor Original da Conta: 100,00|ABERTA"}
            << QStringList{"1|200,00|300,00"};
        QTest::newRow("notes kept above the original value")
            << "50,00" << 2 << QDate(2026, 3, 15) << 1 << "BALCAO"
            << QStringList{"Sim|1|2|25,00|25,00|25,00|15/03/2026|BALCAO\r\n=========================\r\nValor Original da Conta: 50,00|ABERTA",
                           "Sim|2|2|25,00|25,00|25,00|15/04/2026|BALCAO\r\n=========================\r\nValor Original da Conta: 50,00|ABERTA"}
            << QStringList{"1|150,00|350,00"};
        QTest::newRow("customer without a limit")
            << "80,00" << 1 << QDate(2026, 4, 1) << 2 << ""
            << QStringList{"-|1|1|80,00|80,00|80,00|01/04/2026|-|ABERTA"} << QStringList{"2|-|-"};
    }
    void registersAndSplits()
    {
        QFETCH(QString, value);
        QFETCH(int, instalments);
        QFETCH(QDate, due);
        QFETCH(int, customer);
        QFETCH(QString, notes);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, customerAfter);
        AccountsShop c;
        finance::ReceivableInput in = account(value.toLatin1().constData(), instalments, due, customer);
        in.notes = notes;
        const qint64 first = c.receivables.add(in);
        QCOMPARE(c.keys().first(), first);
        QCOMPARE(c.rows("PARCELADO, NRPARC, QTDPARC, VLCAR, VLCOBRADO, SLDDEV, DTVENC, OBS, SITCAR"), rows);
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select distinct NRAFCAIXA, USUARIO, DTCAD, CODCLI, TPDOC, NRDOC from CAR")),
                 QStringList{QStringLiteral("41|caixa|10/03/2026|%1|Carnê|77").arg(customer)});
        QCOMPARE(c.table(c.server, QStringLiteral("select CODCLI, CREDUS, CREDREST from CLIENTE where CODCLI = ?"),
                         {customer}),
                 customerAfter);
    }

    // The save's checks, in their order, and a refused save writes nothing.
    void refusesAnIncompleteAccount_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("text");
        QTest::newRow("customer") << "customer"
                                  << "Código do Cliente não informado!";
        QTest::newRow("document kind") << "kind"
                                       << "Tipo de Documento não informado!";
        QTest::newRow("value") << "value"
                               << "Valor da Conta não informado!";
        QTest::newRow("due date") << "due"
                                  << "Data do Vencimento não informado!";
        QTest::newRow("instalment count") << "instalments"
                                          << "Total de Parcelas não informado!";
        QTest::newRow("history") << "history"
                                 << "Descrição da Conta não informado!";
        QTest::newRow("client without the server") << "server"
                                                   << "Sem conexão com o Servidor.\r\nAguarde a conexão com o "
                                                      "Servidor para registrar contas.";
    }
    void refusesAnIncompleteAccount()
    {
        QFETCH(QString, missing);
        QFETCH(QString, text);
        AccountsShop c;
        finance::ReceivableInput in = account("10,00", 1, QDate(2026, 4, 1));
        if (missing == QLatin1String("customer"))
            in.customer = 0;
        else if (missing == QLatin1String("kind"))
            in.documentKind.clear();
        else if (missing == QLatin1String("value"))
            in.value = {};
        else if (missing == QLatin1String("due"))
            in.due.reset();
        else if (missing == QLatin1String("instalments"))
            in.instalments = 0;
        else if (missing == QLatin1String("history"))
            in.history = QStringLiteral(" ");
        else {
            c.session.setInstallationMode(platform::InstallationMode::Client);
            c.online = false;
        }
        QCOMPARE(refusal([&] { c.receivables.add(in); }), text);
        QVERIFY(c.keys().isEmpty());
        QCOMPARE(c.maria(), QStringList{QStringLiteral("100,00|400,00")});
    }

    void dueDateStatus_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("days"); // from today to the due date
        QTest::addColumn<QString>("text");
        QTest::newRow("paid") << "FECHADA" << -10 << "Esta conta já foi paga.";
        QTest::newRow("yesterday") << "ABERTA" << -1 << "Esta conta venceu ontem.";
        QTest::newRow("two days ago") << "ABERTA" << -2 << "Esta conta venceu ante ontem.";
        QTest::newRow("40 days ago") << "ABERTA" << -40 << "Esta conta venceu a 40 dia(s).";
        QTest::newRow("today") << "ABERTA" << 0 << "Esta conta vence hoje.";
        QTest::newRow("tomorrow") << "ABERTA" << 1 << "Esta conta vencerá amanhã.";
        QTest::newRow("in two days") << "ABERTA" << 2 << "Esta conta vencerá depois de amanhã.";
        QTest::newRow("in 3 days") << "ABERTA" << 3 << "Esta conta vencerá em 3 dia(s).";
    }
    void dueDateStatus()
    {
        QFETCH(QString, state);
        QFETCH(int, days);
        QFETCH(QString, text);
        const QDate today(2026, 3, 1);
        QCOMPARE(finance::dueDateStatus(state, today.addDays(days), today), text);
    }

    void chargedPerInstalmentNeverDividesByZero()
    {
        QCOMPARE(finance::chargedPerInstalment(money("100"), money("10"), money("4"), 3), money("31,3333"));
        QCOMPARE(finance::chargedPerInstalment(money("100"), money("10"), money("4"), 0), money("94"));
    }

    // Settling in part, then the rest; several at once; by bank; a card
    // receivable gives back its value; nothing is given back to a customer
    // who uses no credit.
    void settles_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("30,00 then 70,00 of 100,00 in cash") << "partial then rest";
        QTest::newRow("three at once") << "three";
        QTest::newRow("to the bank account") << "bank";
        QTest::newRow("card receivable") << "card";
        QTest::newRow("customer using no credit") << "no credit";
    }
    void settles()
    {
        QFETCH(QString, case_);
        AccountsShop c;
        if (case_ == QLatin1String("partial then rest")) {
            const qint64 code = c.receivables.add(account("100,00", 1, QDate(2026, 4, 10)));
            c.settlement.settle(order({code}, SettlementTarget::CashRegister, money("30,00")));
            const QString first = c.server.queryValue(QStringLiteral("select max(CODLANC) from CAIXA")).toString();
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAR, DTPGTO, CODLANCCAIXA"),
                     QStringList{"30,00|70,00|ABERTA|-|CX" + first});
            QCOMPARE(c.maria(), QStringList{QStringLiteral("170,00|330,00")});
            c.now = c.now.addDays(5);
            c.settlement.settle(order({code}, SettlementTarget::CashRegister, money("70,00")));
            const QString second = c.server.queryValue(QStringLiteral("select max(CODLANC) from CAIXA")).toString();
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAR, DTPGTO, CODLANCCAIXA"),
                     QStringList{"100,00|0,00|FECHADA|15/03/2026|CX" + first + "-CX" + second});
            QCOMPARE(c.table(c.server,
                             QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, NRAFCAIXA, NM_CADCAIXAS "
                                            "from CAIXA order by CODLANC")),
                     (QStringList{
                         "Entrada|30,00|RECEBIMENTO DE CONTA|Nº da Conta|" + QString::number(code) + "|41|CAIXA 01",
                         "Entrada|70,00|RECEBIMENTO DE CONTA|Nº da Conta|" + QString::number(code) + "|41|CAIXA 01"}));
            QCOMPARE(c.maria(), QStringList{QStringLiteral("100,00|400,00")});
            // Paid: never again.
            QCOMPARE(refusal([&] { c.settlement.settle(order({code})); }), QStringLiteral("Esta conta já foi paga!"));
        } else if (case_ == QLatin1String("three")) {
            c.receivables.add(account("90,00", 3, QDate(2026, 4, 10)));
            const QList<qint64> codes = c.keys();
            c.settlement.settle(order({codes[0]}, SettlementTarget::CashRegister, money("10,00")));
            c.settlement.settle(order(codes));
            QCOMPARE(c.rows("VLPG, SLDDEV, SITCAR"),
                     (QStringList{"30,00|0,00|FECHADA", "30,00|0,00|FECHADA", "30,00|0,00|FECHADA"}));
            QCOMPARE(c.table(c.server, QStringLiteral("select VLLANC, NRDOC from CAIXA order by CODLANC")),
                     (QStringList{"10,00|" + QString::number(codes[0]), "20,00|" + QString::number(codes[0]),
                                  "30,00|" + QString::number(codes[1]), "30,00|" + QString::number(codes[2])}));
            QCOMPARE(c.maria(), QStringList{QStringLiteral("100,00|400,00")});
        } else if (case_ == QLatin1String("bank")) {
            const qint64 code = c.receivables.add(account("100,00", 1, QDate(2026, 4, 10)));
            c.settlement.settle(order({code}, SettlementTarget::BankAccount));
            QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
            const QString entry = c.server.queryValue(QStringLiteral("select max(ID_LANC) from LANCCB")).toString();
            QCOMPARE(c.table(c.server, QStringLiteral("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, NRAFCAIXA, "
                                                      "ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA from LANCCB")),
                     QStringList{"Entrada|100,00|RECEBIMENTO DE CONTA|Nº da Conta|" + QString::number(code) +
                                 "|41|1|BANCO CENTRAL|1234-5|0001"});
            QCOMPARE(c.rows("SITCAR, CODLANCCAIXA"), QStringList{"FECHADA|CB" + entry});
            QCOMPARE(c.table(c.server, QStringLiteral("select SALDO from CB")), QStringList{QStringLiteral("100,00")});
        } else if (case_ == QLatin1String("card")) {
            const qint64 code = c.receivables.add(account("100,00", 1, QDate(2026, 4, 10)));
            c.server.execute(QStringLiteral("update CAR set DESCRCAR = 'VENDA CARTÃO', VLCAR = 96.5 where CODCAR = ?"),
                             {code});
            c.settlement.settle(order({code}, SettlementTarget::CashRegister, money("40,00")));
            QCOMPARE(c.maria(), QStringList{QStringLiteral("103,50|396,50")});
        } else {
            const qint64 code = c.receivables.add(account("100,00", 1, QDate(2026, 4, 10), 2));
            c.server.execute(QStringLiteral("update CLIENTE set CREDUS = 0 where CODCLI = 2"));
            c.settlement.settle(order({code}));
            QCOMPARE(c.table(c.server, QStringLiteral("select CREDUS, CREDREST from CLIENTE where CODCLI = 2")),
                     QStringList{QStringLiteral("0,00|-")});
        }
    }

    // The receipt printed after a payment: each receivable as it stands
    // now under its customer, and the sums.
    void printsTheSettlementReceipt()
    {
        AccountsShop c;
        c.receivables.add(account("60,00", 2, QDate(2026, 4, 10)));
        const QList<qint64> codes = c.keys();
        c.settlement.settle(order({codes[0]}, SettlementTarget::CashRegister, money("10,00")));
        c.settlement.settle(order({codes[0]}));
        const QStringList lines =
            finance::settlementReceipt(c.server, codes, QDateTime(QDate(2026, 3, 10), QTime(11, 5)));
        const QString a = QString::number(codes[0]);
        const QString b = QString::number(codes[1]);
        const QString firstEntry = c.server.queryValue(QStringLiteral("select min(CODLANC) from CAIXA")).toString();
        const QString secondEntry = c.server.queryValue(QStringLiteral("select max(CODLANC) from CAIXA")).toString();
        const QString trail = QStringLiteral("CX") + firstEntry + QStringLiteral("-CX") + secondEntry;
        const auto row = [](const QString& caption, const QString& value) {
            return caption + QString(42 - caption.size() - value.size(), QLatin1Char(' ')) + value;
        };
        const QString rule(42, QLatin1Char('-'));
        QCOMPARE(lines, (QStringList{QStringLiteral("         COMPROVANTE DE QUITAÇÃO"),
                                     QStringLiteral("         TOTAL/PARCIAL DE DÉBITOS"),
                                     rule,
                                     row("CÓDIGO DO CLIENTE:", "1"),
                                     "NOME DO CLIENTE: MARIA SILVA",
                                     rule,
                                     row("CÓDIGO DA CONTA", a),
                                     row("HISTÓRICO", "CONTA DA LOJA"),
                                     row("DOCUMENTO", "Carnê  77"),
                                     row("PARCELA", "1 / 2"),
                                     row("VALOR COBRADO", "30,00"),
                                     row("TOTAL PAGO", "30,00"),
                                     row("SALDO DEVEDOR", "0,00"),
                                     row("SITUAÇÃO DA CONTA", "FECHADA"),
                                     row("VENCIMENTO", "10/04/2026"),
                                     row("PAGO EM", "10/03/2026"),
                                     "LCTO DO CAIXA",
                                     row("", trail),
                                     rule,
                                     row("CÓDIGO DA CONTA", b),
                                     row("HISTÓRICO", "CONTA DA LOJA"),
                                     row("DOCUMENTO", "Carnê  77"),
                                     row("PARCELA", "2 / 2"),
                                     row("VALOR COBRADO", "30,00"),
                                     row("TOTAL PAGO", "0,00"),
                                     row("SALDO DEVEDOR", "30,00"),
                                     row("SITUAÇÃO DA CONTA", "ABERTA"),
                                     row("VENCIMENTO", "10/05/2026"),
                                     row("PAGO EM", ""),
                                     "LCTO DO CAIXA",
                                     rule,
                                     row("SOMA DOS VALORES COBRADOS", "60,00"),
                                     row("SOMA DOS VALORES PAGOS", "30,00"),
                                     row("SOMA DOS SALDOS DEVEDORES", "30,00"),
                                     rule,
                                     QStringLiteral("           10/03/2026 11:05:00")}));
    }

    // What the payment dialog and the settlement refuse, writing nothing.
    void refuses_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("text");
        QTest::newRow("partial above the balance") << "above"
                                                   << "Valor informado maior que saldo devedor!";
        QTest::newRow("total in cash without cash") << "no cash"
                                                    << "Dinheiro não informado!";
        QTest::newRow("bank without an account") << "no account"
                                                 << "Conta bancária não informada!";
        QTest::newRow("partial of nothing") << "partial 0"
                                            << "Valor a pagar não informado!";
        QTest::newRow("a closed one among several") << "closed among"
                                                    << "Existem contas fechadas entre as selecionadas.";
        QTest::newRow("cancelled") << "cancelled"
                                   << "Esta conta foi cancelada!";
        QTest::newRow("a cancelled one among several") << "cancelled among"
                                                       << "Existem contas canceladas entre as selecionadas.";
        QTest::newRow("trail full") << "trail"
                                    << "A conta nº %1 já recebeu pagamentos demais para registrar mais um.\r\n"
                                       "Receba o restante em uma nova conta.";
        QTest::newRow("client without the server") << "offline"
                                                   << "Sem conexão com o Servidor.\r\nAguarde a conexão com o "
                                                      "Servidor para receber contas.";
        QTest::newRow("shift closed") << "shift"
                                      << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser lançado "
                                         "nele. Efetue a abertura do caixa para continuar.";
    }
    void refuses()
    {
        QFETCH(QString, case_);
        QFETCH(QString, text);
        AccountsShop c;
        c.receivables.add(account("60,00", 2, QDate(2026, 4, 10)));
        const QList<qint64> codes = c.keys();
        SettlementOrder o = order({codes[0]});
        if (case_ == QLatin1String("above")) {
            o = order({codes[0]}, SettlementTarget::CashRegister, money("30,01"));
        } else if (case_ == QLatin1String("no cash")) {
            o.cash = {};
        } else if (case_ == QLatin1String("no account")) {
            o = order({codes[0]}, SettlementTarget::BankAccount);
            o.account.reset();
        } else if (case_ == QLatin1String("partial 0")) {
            o = order({codes[0]}, SettlementTarget::CashRegister, core::Money());
        } else if (case_ == QLatin1String("closed among")) {
            c.settlement.settle(order({codes[1]}));
            o = order(codes);
        } else if (case_.startsWith(QLatin1String("cancelled"))) {
            c.server.execute(QStringLiteral("update CAR set SITCAR = 'CANCELADA', CANCELADO = 1 where CODCAR = ?"),
                             {codes[1]});
            o = case_ == QLatin1String("cancelled") ? order({codes[1]}) : order(codes);
        } else if (case_ == QLatin1String("trail")) {
            c.server.execute(QStringLiteral("update CAR set CODLANCCAIXA = ? where CODCAR = ?"),
                             {QString(252, QLatin1Char('9')), codes[0]});
        } else if (case_ == QLatin1String("offline")) {
            c.session.setInstallationMode(platform::InstallationMode::Client);
            c.online = false;
        } else {
            c.server.execute(QStringLiteral("delete from AFCAIXA_TMP"));
        }
        const QStringList before = c.state();
        QCOMPARE(refusal([&] { c.settlement.settle(o); }),
                 text.contains(QLatin1String("%1")) ? text.arg(codes[0]) : text);
        QCOMPARE(c.state(), before);
    }

    // Every execute and commit of a settlement fails in turn: nothing
    // settled, or all of it once; settling again afterwards settles once.
    void failureAtEveryStep_data()
    {
        QTest::addColumn<SettlementTarget>("target");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("afterStep");
        for (const auto target : {SettlementTarget::BankAccount, SettlementTarget::CashRegister}) {
            const char* where =
                target == SettlementTarget::BankAccount ? "three with a surcharge to the bank" : "one in cash";
            QTest::addRow("%s, execute", where) << target << Step::Execute << false;
            QTest::addRow("%s, commit", where) << target << Step::Commit << false;
            QTest::addRow("%s, commit answer lost", where) << target << Step::Commit << true;
        }
    }
    void failureAtEveryStep()
    {
        QFETCH(SettlementTarget, target);
        QFETCH(Step, step);
        QFETCH(bool, afterStep);
        const bool bank = target == SettlementTarget::BankAccount;
        for (int occurrence = 1;; ++occurrence) {
            QVERIFY2(occurrence < 200, "the settlement never ran through");
            const QByteArray at = "occurrence " + QByteArray::number(occurrence);
            AccountsShop c;
            c.receivables.add(account("90,00", bank ? 3 : 1, QDate(2026, 4, 10)));
            // A surcharge of 1,50 on each.
            c.server.execute(
                QStringLiteral("update CAR set VLACRES = 1.5, VLCOBRADO = VLCOBRADO + 1.5, SLDDEV = SLDDEV + 1.5"));
            const QList<qint64> codes = c.keys();
            const QStringList untouched = c.state();
            FaultInjection::fail({.role = Role::Server,
                                  .step = step,
                                  .occurrence = occurrence,
                                  .error = FaultInjection::Error::ConnectionLost,
                                  .afterStep = afterStep});
            try {
                c.settlement.settle(order(codes, target));
            } catch (const data::DbError&) {
            }
            const bool fired = FaultInjection::fired();
            FaultInjection::disarm();
            const bool settled =
                c.server.queryValue(QStringLiteral("select count(*) from CAR where SITCAR = 'FECHADA'")).toInt() > 0;
            if (!settled) {
                QVERIFY2(c.state() == untouched, at);
                c.settlement.settle(order(codes, target));
            } else {
                QCOMPARE(refusal([&] { c.settlement.settle(order(codes, target)); }),
                         bank ? QStringLiteral("Existem contas fechadas entre as selecionadas.")
                              : QStringLiteral("Esta conta já foi paga!"));
            }
            QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAR where SITCAR = 'FECHADA'")).toInt(),
                     codes.size());
            QCOMPARE(c.server
                         .queryValue(bank ? QStringLiteral("select count(*) from LANCCB")
                                          : QStringLiteral("select count(*) from CAIXA"))
                         .toInt(),
                     codes.size());
            QCOMPARE(c.server
                         .queryValue(bank ? QStringLiteral("select sum(VL_LANC) from LANCCB")
                                          : QStringLiteral("select sum(VLLANC) from CAIXA"))
                         .value<core::Money>(),
                     bank ? money("94,50") : money("91,50"));
            QCOMPARE(c.maria(),
                     bank ? QStringList{QStringLiteral("95,50|404,50")} : QStringList{QStringLiteral("98,50|401,50")});
            if (!fired)
                break;
        }
    }

    // Two terminals settle the same receivable at once: one does, the other
    // is told it is paid; one cash entry.
    void twoTerminalsSettleTheSameReceivable()
    {
        AccountsShop c;
        constexpr int Rounds = 15;
        for (int round = 0; round < Rounds; ++round) {
            const qint64 code = c.receivables.add(account("10,00", 1, QDate(2026, 4, 10)));
            const QStringList outcomes = c.atOnceOnTwoTerminals(
                [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                    finance::ReceivableSettlement(connection, c.session, rights, status, [&c] {
                        return c.now;
                    }).settle(order({code}));
                });
            QCOMPARE(outcomes, (QStringList{QString(), QStringLiteral("Esta conta já foi paga!")}));
        }
        QCOMPARE(c.server.queryValue(QStringLiteral("select count(*) from CAIXA")).toInt(), Rounds);
        QCOMPARE(c.maria(), QStringList{QStringLiteral("100,00|400,00")});
    }

    // The shift closing counts receipts of accounts by what they are, also
    // when the operator changed the entry's history.
    void closingCountsReceipts()
    {
        AccountsShop c;
        const qint64 code = c.receivables.add(account("100,00", 1, QDate(2026, 4, 10)));
        SettlementOrder o = order({code}, SettlementTarget::CashRegister, money("40,00"));
        o.history = QStringLiteral("PAGO PELA FILHA");
        c.settlement.settle(o);
        c.settlement.settle(order({code}, SettlementTarget::CashRegister, money("60,00")));
        const cash::ShiftTotals totals = cash::readShiftTotals(c.server, 41, {});
        QCOMPARE(totals.receivedAccounts, money("100,00"));
        QCOMPARE(totals.entries, money("100,00"));
    }
};

QTEST_MAIN(TstReceivables)
#include "tst_receivables.moc"
