// Cancelling a recorded sale: what it gives back and refunds, that it
// happens completely or not at all whatever step fails, and only once however
// many terminals try.
#include "pos/recording_fixture.h"
#include "support/fault_sweep.h"

#include "cash/shift_totals.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/testing/scripted_rights.h"
#include "returns/sale_cancellation.h"

#include <QTest>

#include <map>

using data::Role;
using pos::PaymentKind;

namespace {

// The refusal expected when a sale has exchanged items and is not paid in cash alone. In the table
// below, cash with 3 exchanged is not refused, while credit or PIX with 1 exchanged is.
const QString ExchangedRefusal = QStringLiteral(
    "NÃO É POSSÍVEL CANCELAR VENDAS QUE NÃO SEJAM EXCLUSIVAMENTE À VISTA E QUE CONTENHAM ITENS QUE FORAM TROCADOS!\r\n\r\n"
    "Este recurso não foi implementado na versão atual do Balcora.\r\n\r\nVocê terá que fazer o cancelamento desta venda "
    "manualmente, registrando um ajuste de estoque e um lançamento no caixa, se for o caso.\r\n\r\nAguarde futuras "
    "atualizações!");

// Ten units of code 789 (product 5, ARROZ) at 10,00: a sale of 100,00 that books 40,00 of profit,
// as takesBackTheProfitBooked checks.
const QStringList TenRice{QStringLiteral("10*789")};

// The whole total goes in the cash slot of the split and exactly that is tendered, so there is no
// change.
pos::SalePayment paidInCash(const char* total)
{
    return {.kind = PaymentKind::Cash,
            .total = money(total),
            .split = {money(total), {}, {}},
            .tendered = money(total),
            .customer = {},
            .credit = std::nullopt,
            .card = std::nullopt};
}

// 100,00: 20,00 in cash and 80,00 on credit in 2 for MARIA.
pos::SalePayment cashAndCredit()
{
    return {.kind = PaymentKind::CashCredit,
            .total = money("100,00"),
            .split = {money("20,00"), money("80,00"), {}},
            .tendered = money("20,00"),
            .customer = {1, QStringLiteral("MARIA SILVA")},
            .credit = plan("80,00", 2),
            .card = std::nullopt};
}

// The whole 100,00 goes in the card slot, nothing is tendered in cash, and the customer is JOSE.
pos::SalePayment debitCard()
{
    return {.kind = PaymentKind::Card,
            .total = money("100,00"),
            .split = {{}, {}, money("100,00")},
            .tendered = {},
            .customer = {2, QStringLiteral("JOSE COSTA")},
            .credit = std::nullopt,
            .card = cardPayment(pos::CardType::Debit, "100,00", 1)};
}

// 100,00: 20,00 in cash, 40,00 on credit in 2 for MARIA and 40,00 by debit card.
pos::SalePayment everyRefund()
{
    // Uses every refund path at once, a cash part, a credit plan of 2 receivables and a card part,
    // which is why the failure sweep and the refusal tests record this sale.
    return {.kind = PaymentKind::CashCreditCard,
            .total = money("100,00"),
            .split = {money("20,00"), money("40,00"), money("40,00")},
            .tendered = money("20,00"),
            .customer = {1, QStringLiteral("MARIA SILVA")},
            .credit = plan("40,00", 2),
            .card = cardPayment(pos::CardType::Debit, "40,00", 1)};
}

// Returns the text of an OperationError thrown by fn, or an empty string when fn returns normally.
// Tests compare against QString() to mean that fn succeeded; any other exception passes through.
QString refusal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform::OperationError& e) {
        return e.text();
    }
    return {};
}

// A shop whose terminal records sales and cancels them; cancelling happens
// a day after the sale, at 15:45:12.
struct CancellationShop : RecordingShop {
    explicit CancellationShop(platform::InstallationMode mode = platform::InstallationMode::Server)
        : RecordingShop(mode)
    {
    }

    // Dereferences find's result without a check, so use it only for a sale that was recorded.
    returns::SaleForCancellation found(qint32 number) { return *cancellation.find(number); }

    // Everything a cancellation writes, in the server's database.
    QStringList state()
    {
        // Concatenates every table a cancellation can touch. Comparing two snapshots proves that a
        // refused or failed cancellation wrote nothing.
        return table(server,
                     QStringLiteral("select NRCAD, CANCELADO, DTCANCELAMENTO, HRCANCELAMENTO, TURNODOCANCELAMENTO, "
                                    "USUARIOQUECANCELOU from VENDAS order by NRCAD")) +
               table(server, QStringLiteral("select CODPROD, QTDESTATU, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, "
                                            "SOMADESCAPLIC, SOMAACRESAPLIC from PRODUTO order by CODPROD")) +
               table(server, QStringLiteral("select CODCAR, SITCAR, CANCELADO, DTCANCELAMENTO, HRCANCELAMENTO, "
                                            "TURNOCANCELAMENTO from CAR order by CODCAR")) +
               table(server,
                     QStringLiteral("select CODCLI, CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE order by CODCLI")) +
               table(server,
                     QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, NRAFCAIXA, NM_CADCAIXAS "
                                    "from CAIXA order by CODLANC")) +
               table(server, QStringLiteral(
                                 "select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, NRAFCAIXA, ID_CONTA, NR_CONTA "
                                 "from LANCCB order by ID_LANC")) +
               table(server, QStringLiteral("select ID_CONTA, SALDO from CB"));
    }
    QStringList product(int code)
    {
        return table(server,
                     QStringLiteral("select QTDESTATU, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO from PRODUTO "
                                    "where CODPROD = ?"),
                     {code});
    }
    // Counts the Saída (exit) rows in the given table, so a test can show one refund even after
    // repeated attempts.
    int refunds(const char* table, const char* kindColumn)
    {
        return server
            .queryValue(QStringLiteral("select count(*) from %1 where %2 = 'Saída'")
                            .arg(QLatin1String(table), QLatin1String(kindColumn)))
            .toInt();
    }

    platform::testing::ScriptedRights rights;
    QDateTime cancelledAt{QDate(2026, 3, 11), QTime(15, 45, 12)};
    // The online flag is read through a lambda on each call, so a test can clear c.online after
    // construction. The clock always returns cancelledAt.
    returns::SaleCancellation cancellation{
        server, session, rights, cash, [this] { return online; }, [this] { return cancelledAt; }};
};

// Adds a refund part only when its value is given; both parts carry the history CANCELAMENTO DE
// VENDA, and a bank refund names account 1.
returns::CancellationOrder order(qint32 sale, std::optional<core::Money> cashRefund,
                                 std::optional<core::Money> bankRefund, bool restock = true)
{
    returns::CancellationOrder o;
    o.sale = sale;
    if (cashRefund)
        o.cash = returns::CashRefund{*cashRefund, QStringLiteral("CANCELAMENTO DE VENDA")};
    if (bankRefund)
        o.bank = returns::BankRefund{*bankRefund, QStringLiteral("CANCELAMENTO DE VENDA"), 1};
    o.restock = restock;
    return o;
}

} // namespace

class TstSaleCancellation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the confirmation proposes and what confirming it leaves behind:
    // refunds, the rows marked, stock and statistics back, receivables and
    // customer credit; a second cancellation is refused and changes nothing.
    void cancelsWhatTheSaleDid_data()
    {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("presetCash");
        QTest::addColumn<QString>("presetBank");
        QTest::addColumn<bool>("restock");
        QTest::addColumn<QString>("refused");      // before the confirmation, and by the cancellation itself
        QTest::addColumn<QStringList>("product");  // stock, sold, value sold, profit of ARROZ afterwards
        QTest::addColumn<QStringList>("customer"); // MARIA: CREDUS, CREDREST, VL_PG_EM_COMPRAS afterwards
        // MARIA as no cancellation changes her: CREDUS 100,00, CREDREST 400,00, VL_PG_EM_COMPRAS
        // 0,00.
        const QStringList untouchedMaria{QStringLiteral("1|100,00|400,00|0,00")};
        const QStringList allBack{QStringLiteral("100,000|0,000|0,00|0,00")};
        QTest::newRow("cash only 100,00") << "cash"
                                          << "100,00"
                                          << "0,00" << true << QString() << allBack << untouchedMaria;
        // Exchanged items stay sold. The cash preset is 100,00 − 3 × 10,00 = 70,00, and the kept
        // profit is 3 × 4,00 = 12,00.
        QTest::newRow("30,00 of it exchanged")
            << "cash, 3 exchanged"
            << "70,00"
            << "0,00" << true << QString() << QStringList{QStringLiteral("97,000|3,000|30,00|12,00")} << untouchedMaria;
        // 80,00 in 2 of 40,00: the first was paid; its customer had 100,00 used before.
        QTest::newRow("credit sale with 40,00 received")
            << "credit, 40 received"
            << "60,00"
            << "0,00" << true << QString() << allBack << QStringList{QStringLiteral("1|100,00|400,00|20,00")};
        // Refused, so the sale's own effects remain: stock 90, and the customer has 80,00 more
        // used and 80,00 less free (180,00 and 320,00).
        QTest::newRow("exchanged items and a credit part")
            << "credit, 1 exchanged"
            << "10,00"
            << "0,00" << true << ExchangedRefusal << QStringList{QStringLiteral("90,000|10,000|100,00|40,00")}
            << QStringList{QStringLiteral("1|180,00|320,00|100,00")};
        // Without restocking, stock stays at 90 while sold, value sold and profit still go back to
        // zero.
        QTest::newRow("stock box unticked")
            << "cash"
            << "100,00"
            << "0,00" << false << QString() << QStringList{QStringLiteral("90,000|0,000|0,00|0,00")} << untouchedMaria;
        QTest::newRow("debit card") << "debit"
                                    << "0,00"
                                    << "100,00" << true << QString() << allBack << untouchedMaria;
        QTest::newRow("cash and PIX") << "cash and PIX"
                                      << "40,00"
                                      << "60,00" << true << QString() << allBack << untouchedMaria;
        QTest::newRow("PIX and 1 exchanged")
            << "PIX, 1 exchanged"
            << "30,00"
            << "0,00" << true << ExchangedRefusal << QStringList{QStringLiteral("90,000|10,000|100,00|40,00")}
            << untouchedMaria;
    }
    void cancelsWhatTheSaleDid()
    {
        QFETCH(QString, sale);
        QFETCH(QString, presetCash);
        QFETCH(QString, presetBank);
        QFETCH(bool, restock);
        QFETCH(QString, refused);
        QFETCH(QStringList, product);
        QFETCH(QStringList, customer);
        CancellationShop c;
        // Maps each data row's key to the payment its sale is recorded with.
        const std::map<QString, pos::SalePayment> payments{
            {QStringLiteral("cash"), paidInCash("100,00")},
            {QStringLiteral("cash, 3 exchanged"), paidInCash("100,00")},
            {QStringLiteral("credit, 40 received"), cashAndCredit()},
            {QStringLiteral("credit, 1 exchanged"), cashAndCredit()},
            {QStringLiteral("debit"), debitCard()},
            {QStringLiteral("cash and PIX"), cashAndPix("40,00", "60,00")},
            {QStringLiteral("PIX, 1 exchanged"), cashAndPix("40,00", "60,00")}};
        const qint32 number = c.recordSale(TenRice, payments.at(sale));
        // Marks 3 or 1 units as exchanged on every VENDAS row of the sale, as the key asks.
        if (sale.endsWith(QLatin1String("exchanged")))
            c.server.execute(QStringLiteral("update VENDAS set TROCADO = ? where NRVENDA = ?"),
                             {QVariant::fromValue(qty(sale.contains(QLatin1Char('3')) ? "3" : "1")), number});
        if (sale.endsWith(QLatin1String("received"))) {
            // As a settlement of the first instalment leaves it.
            c.server.execute(
                QStringLiteral("update CAR set VLPG = 40, SLDDEV = 0, SITCAR = 'FECHADA' where NRPARC = 1"));
            c.server.execute(
                QStringLiteral("update CLIENTE set CREDUS = CREDUS - 40, CREDREST = CREDREST + 40 where CODCLI = 1"));
        }

        const returns::SaleForCancellation found = c.found(number);
        // The presets are what the confirmation would propose; they are derived only from the sale
        // found.
        const returns::RefundPresets presets = returns::refundPresets(found);
        QCOMPARE(core::ptbr::money(presets.cash), presetCash);
        QCOMPARE(core::ptbr::money(presets.bank), presetBank);
        QCOMPARE(refusal([&] { c.cancellation.checkStart(found); }), refused);

        const QStringList before = c.state();
        const auto balance = [&] {
            return data::moneyOf(c.server.queryValue(QStringLiteral("select SALDO from CB where ID_CONTA = 1")));
        };
        const core::Money balanceBefore = balance();
        const auto confirm = [&] {
            // A zero preset leaves that refund part out of the order, so an order never carries a
            // refund of 0,00.
            c.cancellation.cancel(
                order(number, presets.cash > core::Money() ? std::optional(presets.cash) : std::nullopt,
                      presets.bank > core::Money() ? std::optional(presets.bank) : std::nullopt, restock));
        };
        QCOMPARE(refusal(confirm), refused);
        QCOMPARE(c.product(5), product);
        QCOMPARE(c.table(c.server, QStringLiteral("select CODCLI, CREDUS, CREDREST, VL_PG_EM_COMPRAS from CLIENTE "
                                                  "where CODCLI = 1")),
                 customer);
        // A refused cancellation must leave every table exactly as it was.
        if (!refused.isEmpty()) {
            QCOMPARE(c.state(), before);
            return;
        }
        // Every row of the sale is marked cancelled with the cancelling shift 41 and the user
        // caixa.
        QCOMPARE(c.table(c.server, QStringLiteral("select distinct CANCELADO, DTCANCELAMENTO, HRCANCELAMENTO, "
                                                  "TURNODOCANCELAMENTO, USUARIOQUECANCELOU from VENDAS")),
                 QStringList{QStringLiteral("1|11/03/2026|15:45:12|41|caixa")});
        // Only credit sales have receivables under this document number, and each one becomes
        // CANCELADA.
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select distinct SITCAR, CANCELADO, TURNOCANCELAMENTO from CAR "
                                        "where NRDOC = ?"),
                         {QString::number(number)}),
                 sale.startsWith(QLatin1String("credit")) ? QStringList{QStringLiteral("CANCELADA|1|41")}
                                                          : QStringList{});
        const QString document = QString::number(number);
        // The cash exit names the sale number both as document and in OBS, and is booked to shift
        // 41 on CAIXA 01.
        QCOMPARE(
            c.table(c.server, QStringLiteral("select VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, NRAFCAIXA, NM_CADCAIXAS "
                                             "from CAIXA where TPLANC = 'Saída'")),
            presets.cash > core::Money()
                ? QStringList{presetCash + QStringLiteral("|CANCELAMENTO DE VENDA|Nº da Venda|") + document +
                              QStringLiteral("|Nº da Venda: ") + document + QStringLiteral("|41|CAIXA 01")}
                : QStringList{});
        QCOMPARE(c.table(c.server, QStringLiteral("select VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, NRAFCAIXA, ID_CONTA, "
                                                  "NM_BANCO, NR_CONTA, AGENCIA from LANCCB where TP_LANC = 'Saída'")),
                 presets.bank > core::Money()
                     ? QStringList{presetBank + QStringLiteral("|CANCELAMENTO DE VENDA|Nº da Venda|") + document +
                                   QStringLiteral("|41|1|BANCO CENTRAL|1234-5|0001")}
                     : QStringList{});
        // The bank balance drops by the bank refund rounded to two places; with no bank refund it
        // stays the same.
        QCOMPARE(balance(), balanceBefore - presets.bank.roundedTo2());

        // Cancelled twice: refused, nothing more given back.
        const returns::SaleForCancellation again = c.found(number);
        // The cancellation is recorded on the sale, with the shift that did it.
        QVERIFY(again.cancelled);
        QCOMPARE(again.cancellationShift, std::optional<qint64>(41));
        QCOMPARE(refusal([&] { c.cancellation.checkStart(again); }), QStringLiteral("Esta venda já foi cancelada!"));
        const QStringList after = c.state();
        // Both the start check and the confirmation refuse a second time, and no table changes.
        QCOMPARE(refusal(confirm), QStringLiteral("Esta venda já foi cancelada!"));
        QCOMPARE(c.state(), after);
    }

    // The profit taken back is the one booked: that of the table whose price
    // is the price sold at, among the prices of the history row the item was
    // sold under, else the product's tables; when no table has that price,
    // the price less the total cost of the same row.
    void takesBackTheProfitBooked_data()
    {
        QTest::addColumn<QString>("history"); // the history row CODHIST names
        QTest::addColumn<QString>("profitAfter");
        QTest::newRow("no history: the product's table I") << ""
                                                           << "0,00";
        // Table II sells at 10, the price sold at, so its profit of 3 per unit is taken back:
        // 40,00 − 10 × 3 = 10,00.
        QTest::newRow("history row, price of its table II") << "10 on table II, profit 3"
                                                            << "10,00";
        // None of 11, 12 or 13 equals 10, so the profit is price less cost, 10 − 7 = 3 per unit,
        // again leaving 10,00.
        QTest::newRow("history row, no price equal: price less its cost") << "11, 12, 13, cost 7"
                                                                          << "10,00";
        // Code 999 has no HISTPROD row, so the product's own tables apply, as with no history at
        // all.
        QTest::newRow("history code without a row") << "missing"
                                                    << "0,00";
    }
    void takesBackTheProfitBooked()
    {
        QFETCH(QString, history);
        QFETCH(QString, profitAfter);
        CancellationShop c;
        const qint32 number = c.recordSale(TenRice, paidInCash("100,00"));
        QCOMPARE(c.product(5), QStringList{QStringLiteral("90,000|10,000|100,00|40,00")});
        // Inserts history row 900 for product 5. Its new cost is cost, and prices and profits give
        // the three table values, split on spaces.
        const auto addHistory = [&](const char* prices, const char* profits, int cost) {
            const QStringList p = QString::fromLatin1(prices).split(QLatin1Char(' '));
            const QStringList u = QString::fromLatin1(profits).split(QLatin1Char(' '));
            c.server.execute(
                QStringLiteral("insert into HISTPROD (CODCAD, CODPROD, NMPROD, VLCOMP_ANT, VLCT_ANT, VLCOMP_NV, "
                               "VLCT_NV, VLV_TB1_NV, VLPU_TB1_NV, VLV_TB2_NV, VLPU_TB2_NV, VLV_TB3_NV, "
                               "VLPU_TB3_NV, DTNV, HRNV, USUARIONV) values (900, 5, 'ARROZ', 6, 6, 6, ?, "
                               "?, ?, ?, ?, ?, ?, '2026-03-01', '08:00', 'adm')"),
                {cost, p[0], u[0], p[1], u[1], p[2], u[2]});
        };
        if (history.startsWith(QLatin1String("10 on")))
            addHistory("12 10 14", "5 3 6", 6);
        else if (history.startsWith(QLatin1String("11")))
            addHistory("11 12 13", "5 6 7", 7);
        // Points the sale at row 900, or at 999, which has no row.
        if (!history.isEmpty())
            c.server.execute(QStringLiteral("update VENDAS set CODHIST = ? where NRVENDA = ?"),
                             {history == QLatin1String("missing") ? 999 : 900, number});
        c.cancellation.cancel(order(number, money("100,00"), std::nullopt));
        QCOMPARE(c.product(5), QStringList{QStringLiteral("100,000|0,000|0,00|") + profitAfter});
    }

    // Refused before anything is written: the offline client, each missing
    // refund value, and the right.
    void refusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("client without the server") << "offline"
                                                   << "Sem conexão com o Servidor.\r\nAguarde a conexão com o Servidor "
                                                      "para cancelar a venda nº %1.";
        QTest::newRow("cash refund of 0,00") << "cash 0"
                                             << "Digite o valor do lançamento!";
        QTest::newRow("cash refund without history") << "cash no history"
                                                     << "Digite o histórico do lançamento!";
        QTest::newRow("bank refund without account") << "bank no account"
                                                     << "Selecione a Conta Bancária";
        QTest::newRow("no open shift") << "shift closed"
                                       << "O turno 41 deste caixa já foi fechado!\r\nNada mais pode ser lançado nele. "
                                          "Efetue a abertura do caixa para continuar.";
        QTest::newRow("no right") << "no right"
                                  << "Acesso negado.\r\n\r\nDe acordo com as diretivas do Controle de Acesso de "
                                     "Usuários,\r\nvocê não possui permissão para esta opção.\r\n\r\nEntre em "
                                     "contato com o Administrador do sistema!";
    }
    void refusesAndChangesNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, text);
        // The offline case needs a client installation, since the server mode is the default.
        CancellationShop c(what == QLatin1String("offline") ? platform::InstallationMode::Client
                                                            : platform::InstallationMode::Server);
        const qint32 number = c.recordSale(TenRice, everyRefund());
        returns::CancellationOrder o = order(number, money("20,00"), money("40,00"));
        if (what == QLatin1String("offline"))
            c.online = false;
        else if (what == QLatin1String("cash 0"))
            o.cash->value = {};
        else if (what == QLatin1String("cash no history"))
            o.cash->history = QStringLiteral("  ");
        else if (what == QLatin1String("bank no account"))
            o.bank->account.reset();
        else if (what == QLatin1String("shift closed"))
            c.server.execute(QStringLiteral("delete from AFCAIXA_TMP where COD_AFCAIXA = 41"));
        else if (what == QLatin1String("no right"))
            c.rights.refuse(platform::RightKind::Access);
        const QStringList before = c.state();
        QCOMPARE(refusal([&] { c.cancellation.cancel(o); }),
                 text.contains(QLatin1String("%1")) ? text.arg(number) : text);
        QCOMPARE(c.state(), before);
        if (what == QLatin1String("offline"))
            QCOMPARE(refusal([&] { c.cancellation.find(number); }), text.arg(number));
    }

    // Every execute and commit of a cancellation with a cash refund, a bank
    // refund and two receivables fails in turn: the databases are left
    // untouched or completely cancelled, and running it again cancels once.
    void failureAtEveryStep_data() { addFaultSweepRows(); }
    void failureAtEveryStep()
    {
        // Each round builds a new shop, so a fault in one round cannot leak into the next.
        sweepEveryOccurrence([](const FaultRound& round) {
            CancellationShop c;
            const qint32 number = c.recordSale(TenRice, everyRefund());
            const QStringList untouched = c.state();
            const returns::CancellationOrder o = order(number, money("20,00"), money("40,00"));
            round.attempt([&] { c.cancellation.cancel(o); });

            const QStringList after = c.state();
            const bool cancelled = c.found(number).cancelled;
            // A cancellation that did not complete must have written nothing at all.
            if (!cancelled)
                QVERIFY2(after == untouched, round.where);

            // Run again, as the operator would after the error.
            const QString again = refusal([&] { c.cancellation.cancel(o); });
            // A second run is refused only if the first one had completed; otherwise it has to
            // succeed now.
            QCOMPARE(again, cancelled ? QStringLiteral("Esta venda já foi cancelada!") : QString());
            QVERIFY2(c.found(number).cancelled, round.where);
            // Either way, the end state is one cancellation: one cash exit, one bank exit, stock
            // back, both receivables cancelled and MARIA's credit restored.
            QCOMPARE(c.refunds("CAIXA", "TPLANC"), 1);
            QCOMPARE(c.refunds("LANCCB", "TP_LANC"), 1);
            QCOMPARE(c.product(5), QStringList{QStringLiteral("100,000|0,000|0,00|0,00")});
            QCOMPARE(c.table(c.server, QStringLiteral("select count(*) from CAR where SITCAR = 'CANCELADA'")),
                     QStringList{QStringLiteral("2")});
            QCOMPARE(c.table(c.server, QStringLiteral("select CREDUS, VL_PG_EM_COMPRAS from CLIENTE where CODCLI = 1")),
                     QStringList{QStringLiteral("100,00|60,00")});
        });
    }

    // Two terminals cancel the same sale at the same moment: one does, the
    // other is told it is cancelled; one refund, stock back once.
    void twoTerminalsCancelTheSameSale()
    {
        CancellationShop c;
        // The race is repeated because one round might happen to run the two terminals one after
        // the other.
        constexpr int Rounds = 15;
        for (int round = 0; round < Rounds; ++round) {
            const qint32 number = c.recordSale(TenRice, paidInCash("100,00"));
            // Each terminal gets its own connection, register status and rights. The online
            // function is left empty here.
            const QStringList outcomes = c.atOnceOnTwoTerminals(
                [&](data::Connection& connection, cash::CashRegisterStatus& status, platform::Rights& rights) {
                    returns::SaleCancellation(connection, c.session, rights, status, {}, [&c] {
                        return c.cancelledAt;
                    }).cancel(order(number, money("100,00"), std::nullopt));
                });
            QCOMPARE(outcomes, (QStringList{QString(), QStringLiteral("Esta venda já foi cancelada!")}));
        }
        // Exactly one refund per sale across all rounds, and the stock ends where it began.
        QCOMPARE(c.refunds("CAIXA", "TPLANC"), Rounds);
        QCOMPARE(c.product(5), QStringList{QStringLiteral("100,000|0,000|0,00|0,00")});
    }

    // The closing of the sale's shift no longer counts the cancelled rows;
    // the refund is an exit of the shift that cancelled it.
    void closingsCountTheCancellation()
    {
        CancellationShop c;
        const qint32 number = c.recordSale(TenRice, paidInCash("100,00"));
        // A second cash sale of 8,60 stays, so shift 41 still has something to count.
        c.recordSale({QStringLiteral("1*790")}, paidInCash("8,60"));
        // Another register, with shift 42 open, cancels it.
        c.server.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (8, 'CAIXA 02')"));
        c.server.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (42, 'CAIXA 02')"));
        // A session for another user on CAIXA 02, whose open shift 42 does the cancelling.
        platform::Session other;
        other.setInstallationMode(platform::InstallationMode::Server);
        other.setLogin(QStringLiteral("gerente"));
        other.setCashRegisterName(QStringLiteral("CAIXA 02"));
        cash::CashRegisterStatus status(c.server, other);
        status.shiftOpened({.number = 42,
                            .cashRegister = QStringLiteral("CAIXA 02"),
                            .openingDate = {},
                            .openingTime = {},
                            .openedBy = {},
                            .openingBalance = {}});
        returns::SaleCancellation cancellation(c.server, other, c.rights, status, {}, [&c] { return c.cancelledAt; });
        cancellation.cancel(order(number, money("100,00"), std::nullopt));

        // Shift 41 counts only the sale that was not cancelled, yet both sales' cash entries
        // (100,00 + 8,60) stay in it, with no exit.
        const cash::ShiftTotals sold = cash::readShiftTotals(c.server, 41, {});
        QCOMPARE(sold.saleRows, 1);
        QCOMPARE(sold.cashSales, money("8,60"));
        QCOMPARE(sold.exits, core::Money());
        QCOMPARE(sold.entries, money("108,60")); // the sales' own cash entries stay
        // The refund is booked as an exit of shift 42, which recorded no sales of its own.
        const cash::ShiftTotals cancelling = cash::readShiftTotals(c.server, 42, {});
        QCOMPARE(cancelling.saleRows, 0);
        QCOMPARE(cancelling.exits, money("100,00"));
        // The sale records the cancelling shift and user, not those of the sale.
        QCOMPARE(c.table(c.server,
                         QStringLiteral("select distinct TURNODOCANCELAMENTO, USUARIOQUECANCELOU from VENDAS "
                                        "where NRVENDA = ?"),
                         {number}),
                 QStringList{QStringLiteral("42|gerente")});
    }
};

QTEST_MAIN(TstSaleCancellation)
#include "tst_sale_cancellation.moc"
