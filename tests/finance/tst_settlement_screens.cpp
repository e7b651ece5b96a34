// The receivable settlement screen and its payment dialog, offscreen over a
// real server database.
#include "forms/testing/screen_probe.h"
#include "pos/recording_fixture.h"

#include "escpos_decoder.h"
#include "fake_escpos_printer.h"

#include "data/data_module.h"
#include "data/values.h"
#include "finance/receivable_lists.h"
#include "finance/receivables.h"
#include "finance/settlement_receipt.h"
#include "finance/ui/tfbxcar.h"
#include "finance/ui/tffechacontas.h"
#include "forms/screen_catalog.h"
#include "forms/testing/typing.h"
#include "platform/access_rights.h"
#include "platform/ini_file.h"
#include "platform/testing/recording_message_service.h"
#include "pos/card_lookup.h"
#include "printers/receipt_printer_settings.h"
#include "printers/ui/receipt_text_printing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using forms::testing::typeText;

namespace {

using forms::testing::child;

// Reads a display by object name, whether it is a label or an edit box. A QLabel found by
// findChild wins; otherwise the name is looked up as a QLineEdit through child.
QString text(QWidget* screen, const char* name)
{
    if (auto* label = screen->findChild<QLabel*>(QLatin1String(name)))
        return label->text();
    return child<QLineEdit>(screen, name)->text();
}

// Sends a real left mouse click, so the button's handler runs as it would for a user.
void click(QWidget* screen, const char* name) { QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton); }

// Focus and select-all come first so that the typed text replaces the field's content instead of
// adding to it. For example, "30,00" followed by typing "10" leaves "10".
void typeInto(QWidget* screen, const char* name, const QString& value)
{
    auto* box = child<QLineEdit>(screen, name);
    box->setFocus();
    box->selectAll();
    typeText(box, value);
}

// Emits editingFinished directly without moving focus, so the field's on-exit checks and
// formatting run at once.
void leave(QWidget* screen, const char* name) { Q_EMIT child<QLineEdit>(screen, name)->editingFinished(); }

// Builds one receivable for customer 1, document 77, first due 8 March 2026, with its value parsed
// by money. The tests expect "90,00" in 3 instalments to become three rows of 30,00.
finance::ReceivableInput account(const char* value, int instalments)
{
    finance::ReceivableInput in;
    in.customer = 1;
    in.customerName = QStringLiteral("MARIA SILVA");
    in.history = QStringLiteral("CONTA DA LOJA");
    in.value = money(value);
    in.documentKind = QStringLiteral("Carnê");
    in.documentNumber = QStringLiteral("77");
    in.due = QDate(2026, 3, 8);
    in.instalments = instalments;
    return in;
}

// Today is 10/03/2026; MARIA owes an account of 90,00 in 3 (due 8 March,
// 8 April, 8 May).
struct SettlementShop : RecordingShop {
    // The data module is connected to the fixture's server database before the account is added.
    // The screen's CAR dataset and the settlement service both go through this connection.
    SettlementShop()
    {
        module.connect(serverFile.params());
        receivables.add(account("90,00", 3));
    }

    // The pay callback records the proposal and opens a real payment dialog. It hands the dialog
    // to onPay, then returns paid(). Because all of this runs inside the screen's button handler,
    // a test's clicks in onPay happen before the click on "Receber Pgto" returns. Card accounts
    // are looked up by their starting text, and confirmed orders are written through settlement.
    std::unique_ptr<finance::TFBxCAR> screen(std::function<void(finance::TFFechaContas&)> onPay = {})
    {
        const auto pay = [this, onPay](const finance::SettlementProposal& proposal, QWidget* parent) {
            proposals << proposal;
            finance::TFFechaContas dialog(
                messages, proposal,
                [this](const QString& start) { return pos::CardLookup(module.connection()).accounts(start); },
                [this](const finance::SettlementOrder& o) { settlement.settle(o); }, parent);
            dialog.show();
            // Without onPay nothing is clicked, so the result is whatever paid() reports for an
            // untouched dialog.
            if (onPay)
                onPay(dialog);
            return dialog.paid();
        };
        // Searching yields nothing, showing a sale and printing do nothing, and today is fixed at
        // 10 March 2026. This keeps the due-date wording stable.
        auto s = std::make_unique<finance::TFBxCAR>(
            finance::SettlementScreenContext{.services = {messages, rights, session, nullptr},
                                             .screens = catalog,
                                             .receivables = module.dataset(QStringLiteral("CAR")),
                                             .findReceivables = [](QWidget*) { return std::nullopt; },
                                             .pay = pay,
                                             .showSale = [](const QString&, const QString&, QWidget*) {},
                                             .printReceipt = [](data::Dataset&, QWidget*) {},
                                             .today = [] { return QDate(2026, 3, 10); }});
        s->show();
        // The test aborts if the window never becomes exposed, because later grid clicks need real
        // geometry.
        if (!QTest::qWaitForWindowExposed(s.get()))
            qFatal("screen not shown");
        return s;
    }
    // Loads every instalment of account "77" for customer 1. It is called again after a direct
    // database change so the grid rereads the rows.
    void listAll(finance::TFBxCAR& s) { s.showRows(finance::instalmentsOfAccount(QStringLiteral("77"), 1)); }
    // Selects whole rows through the selection model. The current index is then moved to the first
    // of them with NoUpdate, so the current row changes without touching the selection. An empty
    // list makes rows.value(0) pick row 0.
    void select(finance::TFBxCAR& s, const QList<int>& rows)
    {
        s.grid()->clearSelection();
        for (int r : rows)
            s.grid()->selectionModel()->select(s.grid()->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        s.grid()->selectionModel()->setCurrentIndex(s.grid()->model()->index(rows.value(0), 0),
                                                    QItemSelectionModel::NoUpdate);
    }
    // Collects the text of every recorded message, in the order shown.
    QStringList texts()
    {
        QStringList list;
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }

    // Members are built in declaration order. The catalog needs messages above it, and settlement
    // needs module's connection, so this order must be kept.
    platform::AllowAllRights rights;
    platform::testing::RecordingMessageService messages;
    forms::ScreenCatalog catalog{messages};
    data::DataModule module{data::Role::Server};
    // Both services read now from the fixture when they record, so setting c.now before paying
    // fixes the stored time.
    finance::Receivables receivables{server, session, rights, cash, [this] { return now; }};
    finance::ReceivableSettlement settlement{module.connection(), session, rights, cash, [this] { return now; }};
    // Holds each proposal passed to pay, in order. The tests compare the dialog's account code
    // with last().
    QList<finance::SettlementProposal> proposals;
};

} // namespace

class TstSettlementScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The list's sums, the selection's total and the current row's
    // due-date status and details.
    void showsTheListAndTheSelection()
    {
        // The account totals 90,00 with nothing paid. Rows 0 and 2 are 30,00 each, so the
        // selection total is 60,00.
        SettlementShop c;
        auto s = c.screen();
        c.listAll(*s);
        QCOMPARE(text(s.get(), "lblPainel0"), QStringLiteral("Total da Conta: 90,00"));
        QCOMPARE(text(s.get(), "lblPainel1"), QStringLiteral("Total Pago: 0,00"));
        QCOMPARE(text(s.get(), "lblPainel2"), QStringLiteral("Saldo Devedor Total: 90,00"));
        c.select(*s, {0, 2});
        QCOMPARE(text(s.get(), "lblPainel3"), QStringLiteral("Total selecionado: 60,00"));
        // Clicking row 0 makes it current, so its details show. It fell due on 8 March, two days
        // before the fixed 10 March, and its balance is 30,00 of instalment 1 of 3.
        QTest::mouseClick(s->grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          s->grid()->visualRect(s->grid()->model()->index(0, 1)).center());
        QCOMPARE(text(s.get(), "lblPainel2"), QStringLiteral("Esta conta venceu ante ontem."));
        QCOMPARE(text(s.get(), "lblPARCELA"), QStringLiteral("1 de 3"));
        QCOMPARE(text(s.get(), "lblSLDDEV"), QStringLiteral("30,00"));

        // A long note shows in the details without widening the screen past a 1366-pixel monitor.
        const int width = s->sizeHint().width();
        // The note is 20 copies of a 12-character word, 240 characters in all. It is written
        // straight to CAR, and the list is reloaded so the details pick it up.
        const QString note = QStringLiteral("RENEGOCIADA ").repeated(20);
        c.server.execute(QStringLiteral("update CAR set OBS = ? where CODCAR = 1"), {note});
        c.listAll(*s);
        QCOMPARE(child<QLabel>(s.get(), "lblOBS")->toolTip(), note);
        QCOMPARE(s->sizeHint().width(), width);
        QVERIFY2(width <= 1366, qPrintable(QString::number(width)));
    }

    // "Receber Pgto" refuses an empty list, no selection and a paid
    // receivable; with one selected it opens the dialog on its balance.
    void receivePaymentChecksTheSelection()
    {
        SettlementShop c;
        auto s = c.screen();
        // No list has been shown yet, which gives the first message. The second click has a list
        // but no selection, which gives the second.
        click(s.get(), "btReceberPgto");
        c.listAll(*s);
        s->grid()->clearSelection();
        click(s.get(), "btReceberPgto");
        QCOMPARE(c.texts(),
                 (QStringList{"Nenhum registro selecionado!", "Selecione ao menos uma conta para continuar!"}));
        c.messages.clear();

        // 10,00 in part, in cash, with 20,00 handed over.
        c.select(*s, {0});
        // Pins the payment's timestamp to 11:00 on the fixed day.
        c.now = QDateTime(QDate(2026, 3, 10), QTime(11, 0));
        bool shownRight = false;
        // Checks the dialog as it opens: the code of the first proposed receivable, instalment 1
        // of 3, and a balance of 30,00. The value to pay is also 30,00 and stays locked until
        // index 1 of cbPagamento, partial payment, is chosen. Paying 10 with 20 handed over gives
        // change of 10,00.
        auto partial = [&](finance::TFFechaContas& d) {
            shownRight = text(&d, "edCodConta") == QString::number(c.proposals.last().receivables.first()) &&
                         text(&d, "edParcela") == QStringLiteral("1") &&
                         text(&d, "edTotParcelas") == QStringLiteral("3") &&
                         text(&d, "ceSaldoDevedor") == QStringLiteral("30,00") &&
                         text(&d, "ceValorPagar") == QStringLiteral("30,00") &&
                         !child<QLineEdit>(&d, "ceValorPagar")->isEnabled();
            child<QComboBox>(&d, "cbPagamento")->setCurrentIndex(1);
            typeInto(&d, "ceValorPagar", QStringLiteral("10"));
            leave(&d, "ceValorPagar");
            typeInto(&d, "ceDinheiro", QStringLiteral("20"));
            QCOMPARE(text(&d, "ceTroco"), QStringLiteral("10,00"));
            click(&d, "btOk");
        };
        // A second screen is built because the first one has no onPay callback.
        auto s2 = c.screen(partial);
        c.listAll(*s2);
        c.select(*s2, {0});
        click(s2.get(), "btReceberPgto");
        // Checked after the click because the callback runs inside it.
        QVERIFY(shownRight);
        QCOMPARE(c.texts(), QStringList{QStringLiteral("Pagamento efetuado com sucesso!")});
        // Only the first instalment changes: 10,00 is paid, 20,00 remains, and it stays open.
        QCOMPARE(c.table(c.server, QStringLiteral("select VLPG, SLDDEV, SITCAR from CAR order by CODCAR")),
                 (QStringList{"10,00|20,00|ABERTA", "0,00|30,00|ABERTA", "0,00|30,00|ABERTA"}));
        // The list shows it at once.
        QCOMPARE(data::moneyOf(s2->receivables().valueAt(0, QStringLiteral("VLPG"))), money("10,00"));
    }

    // The settlement receipt as the thermal printer receives it: every line
    // once, in order, accents and all, and no PDF said to be saved.
    void printsTheReceiptOnTheThermalPrinter()
    {
        SettlementShop c;
        // Settles receivable 1 directly with 50,00 in cash, without the screen, and then builds
        // its receipt lines at a fixed time.
        finance::SettlementOrder paid;
        paid.receivables = {1};
        paid.cash = money("50,00");
        c.settlement.settle(paid);
        const QStringList lines =
            finance::settlementReceipt(c.server, {1}, QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        // The title line is matched with its leading spaces.
        QVERIFY(lines.contains(QStringLiteral("         COMPROVANTE DE QUITAÇÃO")));

        // The fake device listens on a local port. Network settings pointing at it are saved to
        // the config file under a temporary install root, with status queries turned off.
        FakeEscPosPrinter device;
        QTemporaryDir folder;
        const platform::InstallRoot root(folder.path());
        printers::ReceiptPrinterSettings settings;
        settings.kind = printers::ReceiptPrinterKind::Network;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = device.port();
        settings.queryStatus = false;
        platform::IniFile ini(root.configZozIni());
        printers::writeReceiptPrinterSettings(ini, settings);
        QVERIFY(ini.save());
        printers::printOnReceiptPrinter({c.module, root, c.messages}, lines, QStringLiteral("ComprovanteQuitacao.pdf"),
                                        QStringLiteral("Comprovante de quitação salvo em:"));
        const DecodedPrint printed = decodeEscPos(device.received());
        QVERIFY2(printed.fault.isEmpty(), qPrintable(printed.fault));
        // Only the first lines.size() decoded lines must match, so anything printed after the
        // receipt is not compared.
        QCOMPARE(printed.lines.mid(0, lines.size()), lines);
        QVERIFY(c.messages.shown().isEmpty());
    }

    // Several receivables are paid in full: the dialog shows "<Várias>" and
    // their total, its payment kind fixed; a paid one among them is refused.
    void receivesSeveralInFull()
    {
        SettlementShop c;
        // Rows 1 and 2 total 60,00, and the payment kind is locked. Choosing index 1 of
        // cbLancamento disables cash and requires a bank account. Clicking OK without one is
        // refused, and the dialog stays open. Typing "12" lists the single matching account, and
        // leaving the field fills its full number and bank. A failing QCOMPARE here leaves only
        // the callback, but the failure is still recorded.
        auto s = c.screen([&](finance::TFFechaContas& d) {
            QCOMPARE(text(&d, "edCodConta"), QStringLiteral("<Várias>"));
            QCOMPARE(text(&d, "edHistConta"), QStringLiteral("<Vários>"));
            QCOMPARE(text(&d, "ceSaldoDevedor"), QStringLiteral("60,00"));
            QVERIFY(!child<QComboBox>(&d, "cbPagamento")->isEnabled());
            child<QComboBox>(&d, "cbLancamento")->setCurrentIndex(1);
            QVERIFY(!child<QLineEdit>(&d, "ceDinheiro")->isEnabled());
            click(&d, "btOk");
            QCOMPARE(c.texts().last(), QStringLiteral("Conta bancária não informada!"));
            typeInto(&d, "edNrConta", QStringLiteral("12"));
            auto* list = child<QTableWidget>(&d, "dbgContas");
            QVERIFY(list->isVisible());
            QCOMPARE(list->rowCount(), 1);
            leave(&d, "edNrConta");
            QCOMPARE(text(&d, "edNrConta"), QStringLiteral("1234-5"));
            QCOMPARE(text(&d, "edBanco"), QStringLiteral("BANCO CENTRAL"));
            click(&d, "btOk");
        });
        c.listAll(*s);
        c.select(*s, {1, 2});
        click(s.get(), "btReceberPgto");
        QCOMPARE(c.texts().last(), QStringLiteral("Pagamento efetuado com sucesso!"));
        // One bank entry is written for each receivable paid.
        QCOMPARE(c.table(c.server, QStringLiteral("select VL_LANC, NR_DOC from LANCCB order by ID_LANC")).size(), 2);
        QCOMPARE(c.table(c.server, QStringLiteral("select SITCAR from CAR order by CODCAR")),
                 (QStringList{"ABERTA", "FECHADA", "FECHADA"}));
        c.messages.clear();
        // Row 1 is now closed, so the selection is refused with exactly that message.
        c.select(*s, {0, 1});
        click(s.get(), "btReceberPgto");
        QCOMPARE(c.texts(), QStringList{QStringLiteral("Existem contas fechadas entre as selecionadas.")});
    }

    // The dialog's field rules: a partial value above the balance, cash
    // below what is due (cleared).
    void paymentDialogChecksItsFields_data()
    {
        // An empty amount or cash skips that step. cashAfter is the cash field's text after
        // leaving it: 0,00 when the cash is rejected, or the text as typed when it is accepted.
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("cashAfter");
        // Partial 31 exceeds the 30,00 balance. Full cash of 29 is below 30,00. Partial 20 with
        // cash 19 falls short of the value to pay. Cash of 50 covers 20 and raises no message.
        QTest::newRow("partial above the balance")
            << true << "31"
            << "" << QStringList{"Valor informado maior que saldo devedor!"} << "";
        QTest::newRow("cash below the balance")
            << false << ""
            << "29" << QStringList{"Valor informado menor que valor da conta!"} << "0,00";
        QTest::newRow("cash below the partial value")
            << true << "20"
            << "19" << QStringList{"Valor informado menor que valor a pagar!"} << "0,00";
        QTest::newRow("cash enough") << true << "20"
                                     << "50" << QStringList{} << "50";
    }
    void paymentDialogChecksItsFields()
    {
        QFETCH(bool, partial);
        QFETCH(QString, amount);
        QFETCH(QString, cash);
        QFETCH(QStringList, messages);
        QFETCH(QString, cashAfter);
        platform::testing::RecordingMessageService shown;
        // The dialog is built alone with its own message recorder, for a single receivable, 1 of
        // 1, with a balance of 30,00. Its lookup returns no accounts and settling does nothing.
        finance::TFFechaContas d(
            shown,
            {.receivables = {1},
             .history = QStringLiteral("X"),
             .instalment = 1,
             .instalments = 1,
             .balance = money("30,00")},
            [](const QString&) { return QList<pos::BankAccount>{}; }, [](const finance::SettlementOrder&) {});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Index 1 is partial payment and index 0 is full.
        child<QComboBox>(&d, "cbPagamento")->setCurrentIndex(partial ? 1 : 0);
        if (!amount.isEmpty()) {
            typeInto(&d, "ceValorPagar", amount);
            leave(&d, "ceValorPagar");
        }
        if (!cash.isEmpty()) {
            typeInto(&d, "ceDinheiro", cash);
            leave(&d, "ceDinheiro");
            QCOMPARE(text(&d, "ceDinheiro"), cashAfter);
        }
        QStringList texts;
        for (const auto& m : shown.shown())
            texts << m.text;
        QCOMPARE(texts, messages);
    }
};

// Creates the application object the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstSettlementScreens)
#include "tst_settlement_screens.moc"
