// The exchange screens offscreen over a real server database: a sale, then
// an exchange of one of its items paid in cash through TFTroca and
// TFFinaVendasNovo, the receipt and the return note read back from the
// receipt printer (ESC/POS) or from their PDFs, the stock and TROCADO in the
// database; and what the screens refuse.
#include "returns/exchange_fixture.h"

#include "data/data_module.h"
#include "escpos_decoder.h"
#include "fake_escpos_printer.h"
#include "forms/testing/screen_probe.h"
#include "platform/ini_file.h"
#include "platform/testing/recording_message_service.h"
#include "pos/ui/receipt_printing.h"
#include "printers/receipt_printer_settings.h"
#include "report_probe.h"
#include "reports/ui/printer_picker.h"
#include "returns/exchange_notes.h"
#include "returns/exchange_receipt.h"
#include "returns/ui/tffinavendasnovo.h"
#include "returns/ui/tfitensdavendatroca.h"
#include "returns/ui/tftroca.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;

namespace {

// Pressing Return after typing makes the screen react as it does to a real key press, which is
// what submits the field.
void enter(QWidget* screen, const char* name, const QString& text)
{
    typeInto(screen, name, text);
    QTest::keyClick(child<QLineEdit>(screen, name), Qt::Key_Return);
}

// Reports that no printer is available and refuses every pick, so printed documents are written as
// PDFs under the install root's tmp/.
class NoPrinter final : public reports::PrinterPicker {
public:
    bool printerAvailable() const override { return false; }
    bool pick(QPrinter&) override { return false; }
};

// The whole total is paid in cash and tendered exactly, so no change is due and no customer,
// credit or card is set.
pos::SalePayment saleInCash(const char* total)
{
    return {.kind = pos::PaymentKind::Cash,
            .total = money(total),
            .split = {money(total), {}, {}},
            .tendered = money(total),
            .customer = {},
            .credit = std::nullopt,
            .card = std::nullopt};
}

// Drops blank lines and collapses runs of whitespace, so text read from a PDF compares with
// receipt lines whatever spacing the PDF gives.
QStringList simplifiedLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

// The shop with its screens: the finishing screen is driven by `onFinish`
// while it is shown.
struct ScreenShop : ExchangeShop {
    // The terminal's data module works on the local database file. Output from `output()` goes
    // through it.
    ScreenShop() { terminal.connect(localFile.params()); }

    // Builds the exchange screen. It finds `sale` whenever asked, always picks price table I, has
    // no company, and uses the fixed clock. Its finish step opens the finishing screen, lets
    // `onFinish` drive it, and returns `recorded()`, which tells the exchange screen whether the
    // exchange was recorded.
    std::unique_ptr<returns::TFTroca> screen(std::function<void(returns::TFFinaVendasNovo&)> onFinish, qint32 sale)
    {
        // `handed` is captured by reference in `printText`. That is sound only because `finishing`
        // lives no longer than this call.
        const auto finish = [this, onFinish](QWidget* parent, const returns::ExchangeToFinish& handed) {
            returns::TFFinaVendasNovo finishing(
                {.services = {messages, rights, session, nullptr},
                 .desk = desk,
                 .exchange = handed.exchange,
                 .receipt = handed.receipt,
                 .returnNote = handed.returnNote,
                 .receiptModel = pos::ReceiptModel::Text,
                 .clock = [this] { return exchangedAt; },
                 .findCustomer = [this](QWidget*) { return customer; },
                 .creditPlan =
                     [this](QWidget*, const pos::PlanRequest& r) {
                         // Every plan request is kept so tests can check the amount and customer
                         // asked for. The answer is always 13,00 in 3.
                         requests << r;
                         return std::optional(pos::PlanOutcome<pos::PaymentPlan>{plan("13,00", 3), {}});
                     },
                 .cardPlan =
                     [this](QWidget*, const pos::PlanRequest& r) {
                         requests << r;
                         return std::optional(
                             pos::PlanOutcome<pos::CardPayment>{cardPayment(pos::CardType::Credit, "13,00", 3), {}});
                     },
                 .receiptMessage = [] { return QStringLiteral("VOLTE SEMPRE!"); },
                 .printText =
                     [this, &handed](QWidget*, const QStringList& lines, returns::ExchangeDocument document,
                                     bool cash) {
                         // Each printed document's lines are appended in print order: the receipt
                         // first, then the return note.
                         printed << lines;
                         returns::printExchangeText(output(), lines, document, handed.exchange, cash);
                     },
                 .printSaleNote = {},
                 .printReturnNote = {}},
                parent);
            finishing.show();
            onFinish(finishing);
            return finishing.recorded();
        };
        return std::make_unique<returns::TFTroca>(returns::ExchangeScreenContext{
            .services = {messages, rights, session, nullptr},
            .desk = desk,
            .clock = [this] { return exchangedAt; },
            .findSale = [sale](QWidget*) { return std::optional<qint32>(sale); },
            .findProduct = {},
            .choosePriceTable = [](QWidget*) { return std::optional(pos::PriceTable::I); },
            .scale = pos::scalePresets().at(0).layout,
            .company = [] { return std::nullopt; },
            .finish = finish});
    }

    // The printer picker is `NoPrinter`, so when no ESC/POS printer is configured the output ends
    // up as PDF files.
    pos::ReceiptOutput output()
    {
        return {.local = terminal,
                .root = platform::InstallRoot(root.path()),
                .messages = messages,
                .parent = nullptr,
                .printers = &printers};
    }
    // Path under tmp/ of the install root, where the PDFs of `NoPrinter` output are looked up.
    QString file(const QString& name) const
    {
        return platform::InstallRoot(root.path()).entry(QStringLiteral("tmp/") + name);
    }
    // The text of every message shown so far, in order. `messages.clear()` starts the list again.
    QStringList texts() const
    {
        QStringList t;
        for (const auto& m : messages.shown())
            t << m.text;
        return t;
    }

    data::DataModule terminal{data::Role::Local};
    platform::testing::RecordingMessageService messages;
    NoPrinter printers;
    // One entry per printed document, holding its lines as handed to `printText`.
    QList<QStringList> printed;
    // Empty until a test sets it, so `findCustomer` gives no customer by default.
    std::optional<pos::SaleCustomer> customer;
    QList<pos::PlanRequest> requests;
};

// Gives back 3 of the 10 ARROZ sold and takes 5 FEIJAO on the screen.
void fillExchange(returns::TFTroca& s)
{
    // The sale is located through `findSale`, so it is the sale passed to `screen()`. Barcode 789
    // is given back three times and 790 taken five times.
    click(&s, "btIniciar");
    QTest::mouseClick(child<QWidget>(&s, "btLocalizarVenda"), Qt::LeftButton);
    enter(&s, "edCodBarrasDev", QStringLiteral("789"));
    enter(&s, "edQtdeDev", QStringLiteral("3"));
    click(&s, "btConfirmarDev");
    enter(&s, "edCodBarrasTroca", QStringLiteral("790"));
    enter(&s, "edQtdeTroca", QStringLiteral("5"));
    click(&s, "btConfirmarTroca");
}

} // namespace

class TstExchangeScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Every PDF check here needs pdftotext, so the whole test class is skipped without it.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
    }

    // A sale, then an exchange of one of its items paid in cash: the receipt
    // with its totals and the receipt message, and the return note, printed
    // on the terminal's ESC/POS printer or, with no printer, to PDF; the
    // stock, TROCADO and the cash entry in the database; the exchange screen
    // idle again.
    void exchangeInCashEndToEnd_data()
    {
        QTest::addColumn<bool>("escPos");
        QTest::newRow("ESC/POS printer") << true;
        QTest::newRow("no printer: PDF") << false;
    }
    void exchangeInCashEndToEnd()
    {
        QFETCH(bool, escPos);
        ScreenShop shop;
        FakeEscPosPrinter device;
        // A network receipt printer pointing at the fake device on loopback, written to the
        // install's config so `output()` prints there. With status queries off, the fake device
        // only has to receive bytes.
        if (escPos) {
            printers::ReceiptPrinterSettings settings;
            settings.kind = printers::ReceiptPrinterKind::Network;
            settings.host = QStringLiteral("127.0.0.1");
            settings.port = device.port();
            settings.queryStatus = false;
            platform::IniFile ini(platform::InstallRoot(shop.root.path()).configZozIni());
            printers::writeReceiptPrinterSettings(ini, settings);
            QVERIFY(ini.save());
        }
        const qint32 sold = shop.recordSale({QStringLiteral("10*789")}, saleInCash("100,00"));
        qint32 exchangeNumber = 0;
        qint32 newSale = 0;
        const auto screen = shop.screen(
            [&](returns::TFFinaVendasNovo& f) {
                // 3 ARROZ back at 10,00 is 30,00 against 43,00 of FEIJAO, so 13,00 is left to pay.
                // The discount is 30/43, about 69,77%.
                QCOMPARE(child<QLineEdit>(&f, "edTotalPagar")->text(), QStringLiteral("13,00"));
                QCOMPARE(child<QLineEdit>(&f, "edPctDesc")->text(), QStringLiteral("69,77"));
                // Paying 20,00 in cash against 13,00 gives 7,00 change.
                enter(&f, "edDinheiro", QStringLiteral("20,00"));
                QCOMPARE(child<QLineEdit>(&f, "edTroco")->text(), QStringLiteral("7,00"));
                click(&f, "btOk");
                click(&f, "btImprimir");
                // The question that "Encerrar" raises is answered yes.
                shop.messages.queueAnswer(true);
                click(&f, "btEncerrar");
            },
            sold);
        screen->show();
        fillExchange(*screen);
        // Read while the exchange is still open on the screen, since finishing leaves the screen
        // idle.
        exchangeNumber = screen->exchange().number();
        newSale = screen->exchange().saleNumber();
        QCOMPARE(child<QLabel>(screen.get(), "lblTotal")->text(), QStringLiteral("13,00"));
        click(screen.get(), "btFinalizar");

        QVERIFY(shop.texts().contains(QStringLiteral("Troca finalizada com sucesso!")));
        QVERIFY(child<QPushButton>(screen.get(), "btIniciar")->isEnabled());
        QVERIFY(child<QPlainTextEdit>(screen.get(), "mmCupom")->toPlainText().isEmpty());
        // Exactly two documents are printed: the sale receipt, then the return note.
        QCOMPARE(shop.printed.size(), 2);
        const QStringList receipt = shop.printed[0];
        const QStringList note = shop.printed[1];
        // The header carries the new sale's number and the fixed clock's time. The customer line
        // is empty for a cash sale.
        QCOMPARE(receipt.mid(0, 4), (QStringList{QStringLiteral("      CUPOM NÃO FISCAL"),
                                                 QStringLiteral("VENDA Nº: %1 11/03/2026 16:20:05").arg(newSale),
                                                 QStringLiteral("CLIENTE: "), QString(42, QLatin1Char('-'))}));
        QVERIFY(receipt.contains(QString(29, QLatin1Char(' ')) + QStringLiteral("TOTAL 13,00")));
        QVERIFY(receipt.contains(QStringLiteral("* Desconto referente à Troca %1").arg(exchangeNumber)));
        QCOMPARE(receipt.last(), QStringLiteral("VOLTE SEMPRE!"));
        QCOMPARE(note.first(), QStringLiteral("  COMPROVANTE DE DEVOLUÇÃO"));
        QVERIFY(note.contains(QStringLiteral("VENDA ORIGINAL: %1").arg(sold)));
        QVERIFY(note.contains(QString(29, QLatin1Char(' ')) + QStringLiteral("TOTAL 30,00")));

        if (escPos) {
            const DecodedPrint printedBytes = decodeEscPos(device.received());
            QVERIFY2(printedBytes.fault.isEmpty(), qPrintable(printedBytes.fault));
            // The bytes received start with the receipt. Only that many lines are compared,
            // because the return note may follow.
            QCOMPARE(printedBytes.lines.mid(0, receipt.size()), receipt);
        } else {
            // Each document must come out as one PDF page whose non-blank lines, simplified, match
            // the printed lines exactly.
            const auto readBack = [&](const QString& name, const QStringList& lines) {
                const QStringList pages = reports::probe::pdfPages(shop.file(name));
                QCOMPARE(pages.size(), 1);
                QStringList expected;
                for (const QString& line : lines)
                    if (!line.trimmed().isEmpty())
                        expected << line.simplified();
                QCOMPARE(simplifiedLines(pages.first()), expected);
            };
            readBack(QStringLiteral("Cupom-%1.pdf").arg(newSale), receipt);
            readBack(QStringLiteral("ComprovanteDevolucao-%1.pdf").arg(exchangeNumber), note);
        }

        QCOMPARE(shop.table(shop.server, QStringLiteral("select TROCADO from VENDAS where NRVENDA = ?"), {sold}),
                 QStringList{QStringLiteral("3,000")});
        // ARROZ lost the 10 sold and regained 3. FEIJAO lost 5.
        QCOMPARE(
            shop.table(shop.server, QStringLiteral("select CODPROD, QTDESTATU from PRODUTO where CODPROD in (5, 6) "
                                                   "order by CODPROD")),
            (QStringList{QStringLiteral("5|93,000"), QStringLiteral("6|95,000")}));
        // The difference is booked under the new sale's number, with the exchange number in its
        // remark.
        QCOMPARE(shop.table(shop.server, QStringLiteral("select VLLANC, OBS from CAIXA where NRDOC = ?"),
                            {QString::number(newSale)}),
                 QStringList{QStringLiteral("13,00|Diferença referente à troca nº %1").arg(exchangeNumber)});
    }

    // The A4 notes of a recorded exchange printed to PDF and read back: the
    // new sale's note with the exchange's remark (cash) or with its payment
    // block and when the instalments fall due (credit, card), and the return
    // note over the items given back.
    void a4Notes_data()
    {
        QTest::addColumn<returns::ExchangePaymentKind>("kind");
        QTest::addColumn<QStringList>("expected"); // lines of the sale note, simplified
        // The cash case has no payment block, so only the title and the exchange remark are
        // expected.
        QTest::newRow("cash") << returns::ExchangePaymentKind::Cash
                              << QStringList{QStringLiteral("NOTA DE VENDA"),
                                             QStringLiteral("* Desconto referente à Troca Nº: 1")};
        // 13,00 over 3 is 4,33 each, which sums to 12,99. The leftover 0,01 goes to the first,
        // giving 4,34.
        QTest::newRow("credit in 3") << returns::ExchangePaymentKind::Credit
                                     << QStringList{QStringLiteral("CLIENTE: 1 - MARIA SILVA"),
                                                    QStringLiteral("Forma de Pgto.: À Prazo"),
                                                    QStringLiteral("Parcelas: 3"),
                                                    QStringLiteral("Valor da Parcela: 1ª 4,34, demais 4,33"),
                                                    QStringLiteral("A 1ª parcela vencerá em 10/04/2026."),
                                                    QStringLiteral("As demais parcelas vencerão a cada 30 dia(s).")};
        QTest::newRow("card in 3") << returns::ExchangePaymentKind::Card
                                   << QStringList{QStringLiteral("Forma de Pgto.: Cartão"),
                                                  QStringLiteral("Bandeira: VISA"),
                                                  QStringLiteral("Nº do Cartão: 4111")};
    }
    void a4Notes()
    {
        QFETCH(returns::ExchangePaymentKind, kind);
        QFETCH(QStringList, expected);
        ScreenShop shop;
        const qint32 sold = shop.recordSale({QStringLiteral("10*789")}, saleInCash("100,00"));
        // Recorded through the fixture and desk rather than the screens. Only the note printing is
        // under test here.
        const returns::Exchange x = shop.exchange(sold, {QStringLiteral("3*789")}, {QStringLiteral("5*790")});
        const returns::ExchangePayment payment =
            kind == returns::ExchangePaymentKind::Cash ? paidInCash("13,00") : inInstalments(kind, "13,00", 3);
        shop.desk.record(x, payment);
        // With `NoPrinter`, the note is written as NotaVenda-<sale number>.pdf, which is read back
        // below.
        pos::printNote(shop.output(), returns::exchangeSaleNote(shop.server, x, payment), QStringLiteral("NotaVenda"),
                       x.saleNumber(), QStringLiteral("Nota de venda"));
        pos::printNote(shop.output(), returns::exchangeReturnNote(shop.server, x.number()),
                       QStringLiteral("ComprovanteDevolucao"), x.number(), QStringLiteral("Nota de devolução"));
        const QStringList sale =
            simplifiedLines(reports::probe::pdfPages(shop.file(QStringLiteral("NotaVenda-%1.pdf").arg(x.saleNumber())))
                                .join(QLatin1Char('\n')));
        const QString joined = sale.join(QLatin1Char('\n'));
        for (const QString& line : expected)
            QVERIFY2(joined.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + joined));
        // The sale note lists the items taken in the exchange.
        QVERIFY(joined.contains(QStringLiteral("FEIJAO")));
        const QString note =
            simplifiedLines(
                reports::probe::pdfPages(shop.file(QStringLiteral("ComprovanteDevolucao-%1.pdf").arg(x.number())))
                    .join(QLatin1Char('\n')))
                .join(QLatin1Char('\n'));
        for (const QString& line :
             {QStringLiteral("COMPROVANTE DE DEVOLUÇÃO DE MERCADORIA"), QStringLiteral("TROCA Nº: 1"),
              QStringLiteral("Nº DA VENDA ORIGINAL: %1").arg(sold), QStringLiteral("ARROZ"), QStringLiteral("30,00")})
            QVERIFY2(note.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + note));
    }

    // Closing the finishing screen without "Ok" records nothing and leaves
    // the exchange as it was, its receipt without the totals block; the
    // screen's own refusals.
    void closingTheFinishingKeepsTheExchange()
    {
        ScreenShop shop;
        const qint32 sold = shop.recordSale({QStringLiteral("10*789")}, saleInCash("100,00"));
        const auto screen = shop.screen([](returns::TFFinaVendasNovo& f) { f.reject(); }, sold);
        screen->show();
        // With no sale chosen, "Finalizar" refuses for want of items and "F2" for want of a sale
        // number, in that order.
        click(screen.get(), "btIniciar");
        click(screen.get(), "btFinalizar");
        click(screen.get(), "btF2");
        QCOMPARE(shop.texts(), (QStringList{QStringLiteral("Informe ao menos 1 item para devolução!"),
                                            QStringLiteral("O número da venda não foi informado!")}));
        shop.messages.clear();
        QTest::mouseClick(child<QWidget>(screen.get(), "btLocalizarVenda"), Qt::LeftButton);
        // Barcode 111 is not among the sale's items.
        enter(screen.get(), "edCodBarrasDev", QStringLiteral("111"));
        QCOMPARE(shop.texts(), QStringList{QStringLiteral("Item não localizado!")});
        shop.messages.clear();
        fillExchange(*screen);
        // Snapshots taken before finishing. Rejecting the finishing screen must leave both
        // unchanged.
        const QStringList before = screen->receipt();
        const QStringList state = shop.state();
        click(screen.get(), "btFinalizar");
        QCOMPARE(screen->receipt(), before);
        QCOMPARE(shop.state(), state);
        // The exchange stays open, so "Finalizar" can be tried again, while locating another sale
        // stays disabled.
        QVERIFY(child<QPushButton>(screen.get(), "btFinalizar")->isEnabled());
        QVERIFY(!child<QWidget>(screen.get(), "btLocalizarVenda")->isEnabled());
    }

    // The difference on credit or by card in 3: the customer first (a card
    // may go without one when the operator agrees), the checkout's
    // instalment screen for the total charged, then "Ok": the instalments,
    // "Venda finalizada" and the receipt with the customer, the payment and
    // the due dates.
    void finishingInInstalments_data()
    {
        // `kind` is the payment combo's index: 1 is credit, 2 is card.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("refusals"); // before a customer is chosen
        QTest::addColumn<QStringList>("paymentLines");
        QTest::newRow("credit") << 1 << QStringList{QStringLiteral("Cliente não informado!")}
                                << QStringList{QStringLiteral("Forma de Pagamento: À Prazo"),
                                               QStringLiteral("Parcelas: 3"),
                                               QStringLiteral("Valor da Parcela: 1ª 4,34, demais 4,33")};
        QTest::newRow("card") << 2
                              << QStringList{QStringLiteral(
                                     "O Cliente não foi informado.\r\nDeseja prosseguir sem informar o cliente?")}
                              << QStringList{QStringLiteral("Forma de Pagamento: Cartão"),
                                             QStringLiteral("Bandeira: 3 - VISA"), QStringLiteral("Parcelas: 3")};
    }
    void finishingInInstalments()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, refusals);
        QFETCH(QStringList, paymentLines);
        ScreenShop shop;
        const qint32 sold = shop.recordSale({QStringLiteral("10*789")}, saleInCash("100,00"));
        QStringList receipt;
        const auto screen = shop.screen(
            [&](returns::TFFinaVendasNovo& f) {
                child<QComboBox>(&f, "cbFormaPgto")->setCurrentIndex(kind);
                const char* generate = kind == 1 ? "btGerarParcelasCred" : "btGerarParcelasCartao";
                // For card, the question about going on without a customer is answered no. No plan
                // may be requested before a customer is chosen.
                shop.messages.queueAnswer(false);
                click(&f, generate);
                QCOMPARE(shop.texts(), refusals);
                QVERIFY(shop.requests.isEmpty());
                shop.messages.clear();
                // "Cliente" takes this customer through `findCustomer`, after which generating the
                // plan goes through.
                shop.customer = pos::SaleCustomer{1, QStringLiteral("MARIA SILVA")};
                click(&f, "btCliente");
                click(&f, generate);
                QCOMPARE(shop.requests.size(), 1);
                // The plan is asked for the whole difference, 13,00, for customer 1.
                QCOMPARE(shop.requests.first().amount, money("13,00"));
                QCOMPARE(shop.requests.first().customerCode, 1);
                click(&f, "btOk");
                // Copied before rejecting, because the finishing screen is gone once this callback
                // returns.
                receipt = f.receipt();
                f.reject();
            },
            sold);
        screen->show();
        fillExchange(*screen);
        shop.messages.clear();
        click(screen.get(), "btFinalizar");
        QCOMPARE(shop.texts(), (QStringList{QStringLiteral("Parcelamento efetuado com sucesso!"),
                                            QStringLiteral("Venda finalizada")}));
        QVERIFY(receipt.contains(QStringLiteral("CLIENTE: 1-MARIA SILVA")));
        for (const QString& line : paymentLines)
            QVERIFY2(receipt.contains(line), qPrintable(line));
        // One due-date line for each of the 3 instalments.
        QCOMPARE(receipt.filter(QStringLiteral("Vencimento..................: ")).size(), 3);
        // The receipt ends with a signature block in the chosen customer's name.
        QCOMPARE(
            receipt.mid(receipt.size() - 6),
            (QStringList{QString(42, QLatin1Char('-')), QString(), QStringLiteral("Reconheço a compra acima."),
                         QString(), QStringLiteral("______________________________"), QStringLiteral("MARIA SILVA")}));
        // Both credit and card are expected to leave 3 receivables totalling 13,00 for customer 1.
        QCOMPARE(shop.table(shop.server, QStringLiteral("select count(*), sum(VLCOBRADO), min(CODCLI) from CAR")),
                 QStringList{QStringLiteral("3|13,00|1")});
    }

    // "Ok" and then the finishing closed without "Encerrar": the exchange
    // is recorded and the exchange screen idle, so "Finalizar (F7)" cannot
    // record it again.
    void recordedExchangeLeavesTheScreen()
    {
        ScreenShop shop;
        const qint32 sold = shop.recordSale({QStringLiteral("10*789")}, saleInCash("100,00"));
        const auto screen = shop.screen(
            [&](returns::TFFinaVendasNovo& f) {
                enter(&f, "edDinheiro", QStringLiteral("13,00"));
                click(&f, "btOk");
                // After recording, "Ok" is disabled, so the same finishing screen cannot record
                // the exchange twice.
                QVERIFY(!child<QPushButton>(&f, "btOk")->isEnabled());
                f.reject();
            },
            sold);
        screen->show();
        fillExchange(*screen);
        click(screen.get(), "btFinalizar");
        // Rejecting after "Ok" still leaves the exchange recorded. The screen goes idle:
        // "Finalizar" is off and "Iniciar" is on.
        QVERIFY(!child<QPushButton>(screen.get(), "btFinalizar")->isEnabled());
        QVERIFY(child<QPushButton>(screen.get(), "btIniciar")->isEnabled());
        QVERIFY(!screen->exchange().isOpen());
        // Exactly one difference entry of 13,00, so the exchange was recorded once.
        QCOMPARE(
            shop.table(shop.server, QStringLiteral("select count(*), sum(VLLANC) from CAIXA where OBS starting with "
                                                   "'Diferença'")),
            QStringList{QStringLiteral("1|13,00")});
        QCOMPARE(shop.table(shop.server, QStringLiteral("select TROCADO from VENDAS where NRVENDA = ?"), {sold}),
                 QStringList{QStringLiteral("3,000")});
    }

    // The items list: Enter hands back the barcode, a double click on an item
    // without one chooses the row.
    void saleItemsList()
    {
        returns::SoldItem withBarcode;
        withBarcode.barcode = QStringLiteral("789");
        withBarcode.name = QStringLiteral("ARROZ");
        returns::SoldItem without;
        without.name = QStringLiteral("PAO");
        {
            returns::TFItensDaVendaTroca list({withBarcode, without});
            list.show();
            // Return hands back the barcode of the first row, which has one.
            QTest::keyClick(&list, Qt::Key_Return);
            QCOMPARE(list.chosenBarcode(), std::optional(QStringLiteral("789")));
        }
        returns::TFItensDaVendaTroca list({withBarcode, without});
        list.show();
        // Row 1 has no barcode, so a double click gives its row and no barcode.
        Q_EMIT list.grid()->cellDoubleClicked(1, 0);
        QCOMPARE(list.chosenRow(), std::optional(1));
        QVERIFY(!list.chosenBarcode());
    }
};

QTEST_MAIN(TstExchangeScreens)
#include "tst_exchange_screens.moc"
