// The closing screen offscreen over a real server database: the buttons
// through preview, finish, print and cancel, the report in its pane, and
// every message and question with its exact text.
#include "open_shift_shop.h"

#include "cash/shift_closing.h"
#include "cash/ui/tffechcaixa.h"
#include "data/data_module.h"
#include "platform/testing/recording_message_service.h"
#include "printers/escpos_decoder.h"
#include "printers/escpos_printer.h"
#include "printers/fake_escpos_printer.h"
#include "report_probe.h"
#include "reports/ui/non_fiscal_text.h"
#include "reports/ui/printer_picker.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace closing_test;
using platform::testing::ShownMessage;

namespace {

// Fixed clock handed to every ShiftClosing on the screen, so the report's closing stamp is
// predictable. The test expects it as "DATA FECHAMENTO......: 14/05/2024 18:05:09".
const QDateTime Now(QDate(2024, 5, 14), QTime(18, 5, 9));

// Picker with no printer, which also refuses any pick. The PDF test passes it to
// printNonFiscalText and expects the delivery to be SavedAsPdf into the file it names.
class NoPrinter final : public reports::PrinterPicker {
public:
    bool printerAvailable() const override { return false; }
    bool pick(QPrinter&) override { return false; }
};

// Builds a whole closing screen for one test: a terminal logged in as "joao", its ShiftClosing on
// the fixed clock, a service that records every message instead of showing it, and the TFFechCaixa
// that uses them. Members are built in declaration order, so messages, closing, printed and
// onPrint all exist before screen takes them.
struct Screen {
    // The screen reads the shift from the terminal's status at construction, so that status must
    // already show an open shift.
    explicit Screen(Shop& shop)
        : terminal(shop.server, QStringLiteral("joao")),
          closing(shop.server, terminal.session, terminal.rights, terminal.status, [] { return Now; }),
          screen(messages, closing, *terminal.status.state().openShift, cash::readClosingCompany(shop.server),
                 [this](const QString& text) {
                     // Every print is recorded first, so a test without onPrint can still compare
                     // what was sent against the pane.
                     printed << text;
                     // onPrint runs after the recording. Some tests assign it after construction
                     // to send the text to a real printer path or a PDF.
                     if (onPrint)
                         onPrint(text);
                 })
    {
        // The screen is shown so that the isVisible checks mean something: a print or cancel that
        // closes it turns them false.
        screen.show();
    }
    // Clicks through QTest, so a disabled button ignores the click just as it would for a user.
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Enabled buttons, in their order on the screen.
    QStringList enabled() const
    {
        // Checked in the fixed order preview, finish, print, cancel, whatever the layout. Each
        // enabled button contributes its text, e.g. {"Prévia", "Cancelar"} at start.
        QStringList names;
        for (QPushButton* b :
             {screen.previewButton(), screen.finishButton(), screen.printButton(), screen.cancelButton()})
            if (b->isEnabled())
                names << b->text();
        return names;
    }
    // Joins each recorded message as "caption: text". The expected lists use the same form, e.g.
    // "Informação: Caixa finalizado com sucesso!".
    QStringList shown() const
    {
        QStringList all;
        for (const ShownMessage& m : messages.shown())
            all << m.caption + QStringLiteral(": ") + m.text;
        return all;
    }

    Terminal terminal;
    platform::testing::RecordingMessageService messages;
    cash::ShiftClosing closing;
    QStringList printed;
    std::function<void(const QString&)> onPrint;
    // Declared last so it is constructed after everything it holds references to.
    cash::TFFechCaixa screen;
};

} // namespace

class TstClosingScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Walks the whole happy path. At start only preview and cancel work. A preview shows no
    // message. A finish enables only print, and the print closes the screen.
    void previewFinishAndPrint()
    {
        Shop shop;
        shop.sale(QStringLiteral("Dinheiro"), "12,00");
        Screen s(shop);
        QCOMPARE(s.screen.windowTitle(), QStringLiteral("Fechamento do Caixa aberto em: 14/05/2024"));
        // Without the title bar's close button, the buttons are the only way out of the window.
        QVERIFY(!(s.screen.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(s.enabled(), (QStringList{"Prévia", "Cancelar"}));

        s.click(s.screen.previewButton());
        QCOMPARE(s.shown(), QStringList());
        QCOMPARE(s.enabled(), (QStringList{"Finalizar", "Cancelar"}));
        QCOMPARE(s.screen.progressStatus()->text(), QStringLiteral("Concluído."));
        const QString report = s.screen.reportPane()->toPlainText();
        // Finds the exact padded line, so a change in label width or amount alignment fails here.
        QVERIFY(report.contains(QStringLiteral("\n   Vendas Dinheiro...:               12,00\n")));
        QVERIFY(report.contains(QStringLiteral("\nDATA FECHAMENTO......: 14/05/2024 18:05:09\n")));

        // Another terminal sells meanwhile: the closing counts it and says so.
        shop.sale(QStringLiteral("Dinheiro"), "3,00");
        // The 3,00 sale made after the preview is picked up by the finish. The pane then shows
        // 12,00 + 3,00 = 15,00, and an information message comes before the success message.
        s.click(s.screen.finishButton());
        QCOMPARE(s.shown(), (QStringList{"Informação: Foram registrados movimentos neste caixa depois da prévia.\r\n"
                                         "O fechamento foi feito com os totais atualizados.",
                                         "Informação: Caixa finalizado com sucesso!"}));
        // After a finish, only reprinting is left. Cancelling a recorded closing is no longer
        // offered.
        QCOMPARE(s.enabled(), QStringList{"Imprimir"});
        QVERIFY(
            s.screen.reportPane()->toPlainText().contains(QStringLiteral("Vendas Dinheiro...:               15,00")));
        // Exactly one closed-shift row shows the finish was recorded once.
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA")), 1);

        // Esc does not leave a finished closing; "Imprimir" prints and closes.
        QTest::keyClick(&s.screen, Qt::Key_Escape);
        QVERIFY(s.screen.isVisible());
        s.click(s.screen.printButton());
        // One print, carrying exactly the text of the pane.
        QCOMPARE(s.printed, QStringList{s.screen.reportPane()->toPlainText()});
        QVERIFY(!s.screen.isVisible());
    }

    // Printed through the text-document layout with no printer set up: the
    // report as a PDF, every line as the screen showed it.
    void printedReportReadBackFromItsPdf()
    {
        // Opening balance 1234567,80 makes the PDF show the thousands separators, as in
        // "1.234.567,80".
        Shop shop("1234567,80");
        shop.sale(QStringLiteral("Cartão"), "7,25");
        // printNonFiscalText needs a local-role database, so a scratch local schema is created and
        // connected for it.
        ScratchDatabase localFile(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
        data::DataModule local(data::Role::Local);
        local.connect(localFile.params());
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("fechamento.pdf"));
        NoPrinter printers;
        Screen s(shop);
        // Starts as Failed, so the SavedAsPdf check proves that onPrint actually ran.
        reports::Delivery delivery = reports::Delivery::Failed;
        s.onPrint = [&](const QString& text) { delivery = reports::printNonFiscalText(local, text, printers, pdf); };
        s.click(s.screen.previewButton());
        s.click(s.screen.finishButton());
        s.click(s.screen.printButton());
        QCOMPARE(delivery, reports::Delivery::SavedAsPdf);
        // The PDF was already verified as saved, so only the read-back is skipped without the
        // poppler tools.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
        // The text read back keeps the words and their order, not every space.
        const QString page = reports::probe::pdfPages(pdf).join(QLatin1Char('\n')).simplified();
        // Both sides go through simplified(), so only words and their order are compared, not the
        // padding.
        for (const char* line : {"TURNO: 7 CAIXA: CAIXA 01", "SALDO INICIAL........:        1.234.567,80",
                                 "   Vendas Cartão.....:                7,25",
                                 "SALDO FINAL DO CAIXA.:        1.234.567,80", "Ass. do Resp. pelo Fechamento"})
            QVERIFY2(page.contains(QString::fromUtf8(line).simplified()), line);
    }

    // The closing is recorded before the report is printed: a printer that
    // fails leaves the shift closed, says why, and keeps the screen open with
    // the report for "Imprimir" to try again.
    void printerFailureKeepsTheClosingToPrintAgain()
    {
        Shop shop;
        shop.sale(QStringLiteral("Dinheiro"), "12,00");
        Screen s(shop);
        // Network printer pointed at a local port with nothing listening. The expected error is
        // the connection-refused message naming host and port.
        printers::ReceiptPrinterSettings settings;
        settings.kind = printers::ReceiptPrinterKind::Network;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = closedPort();
        // Captures settings by reference, so changing settings.port later sends the retry to
        // another printer.
        s.onPrint = [&](const QString& text) {
            printers::EscPosPrinter(settings).print(text.split(QLatin1Char('\n')), false);
        };
        s.click(s.screen.previewButton());
        s.click(s.screen.finishButton());
        // Drops the finish's success message, so only the print error is compared.
        s.messages.clear();
        s.click(s.screen.printButton());
        QCOMPARE(s.shown(),
                 QStringList{QStringLiteral("Erro: A impressora de cupom em 127.0.0.1:%1 recusou a conexão.\r\n"
                                            "Verifique se ela está ligada e se o endereço e a porta estão certos.")
                                 .arg(settings.port)});
        QVERIFY(s.screen.isVisible());
        QCOMPARE(s.enabled(), QStringList{"Imprimir"});
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA")), 1);
        // The failed print did not undo the closing: one AFCAIXA row, and the terminal's status
        // shows no open shift.
        QVERIFY(!s.terminal.status.shiftOpen());

        // A fake ESC/POS printer receives the retry. Decoding its bytes must give no fault and the
        // same lines as the pane.
        FakeEscPosPrinter fixed;
        settings.port = fixed.port();
        s.click(s.screen.printButton());
        QVERIFY(!s.screen.isVisible());
        const DecodedPrint paper = decodeEscPos(fixed.received());
        QCOMPARE(paper.fault, QString());
        QCOMPARE(paper.lines.join(QLatin1Char('\n')), s.screen.reportPane()->toPlainText());
    }

    // After this screen's preview, a second connection logged in as "ana" finishes the same shift.
    // This screen's finish must then refuse, leaving only cancel.
    void shiftClosedMeanwhileOnAnotherTerminal()
    {
        Shop shop;
        Screen s(shop);
        s.click(s.screen.previewButton());
        data::Connection other(data::Role::Server);
        other.open(shop.file.params());
        Terminal elsewhere(other, QStringLiteral("ana"));
        cash::ShiftClosing(other, elsewhere.session, elsewhere.rights, elsewhere.status).finish();

        s.click(s.screen.finishButton());
        QCOMPARE(s.shown(), QStringList{"Atenção: Caixa Fechado: O turno 7 deste caixa já foi fechado!\r\n"
                                        "Nada mais pode ser lançado nele. Efetue a abertura do caixa para continuar."});
        QCOMPARE(s.enabled(), QStringList{"Cancelar"});
        s.click(s.screen.cancelButton()); // nothing to confirm or to reset
        // The one message is the closed-shift warning: cancel asked no question.
        QCOMPARE(s.messages.shown().size(), 1);
        QVERIFY(!s.screen.isVisible());
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA")), 1);
    }

    // Runs the cancel test twice, once without a preview and once after one.
    void cancelAsksOnlyAfterAPreview_data()
    {
        QTest::addColumn<bool>("previewed");
        QTest::newRow("at start") << false;
        QTest::newRow("after the preview") << true;
    }
    // Cancel asks for confirmation only when a preview was written into the open shift. Either way
    // it closes the screen, clears the pane and leaves the shift open with its totals back to
    // zero.
    void cancelAsksOnlyAfterAPreview()
    {
        QFETCH(bool, previewed);
        Shop shop;
        shop.entry(QStringLiteral("Entrada"), "5,00", QStringLiteral("VENDA A VISTA"));
        Screen s(shop);
        if (previewed) {
            s.click(s.screen.previewButton());
            // The recording service gives this answer (No) to the next question, so the first
            // cancel is declined.
            s.messages.queueAnswer(false);
            s.click(s.screen.cancelButton());
            QCOMPARE(s.messages.shown().size(), 1);
            const ShownMessage& question = s.messages.shown().first();
            QCOMPARE(question.caption + QLatin1Char('|') + question.text,
                     QStringLiteral("Atenção|Confirma o cancelamento?"));
            // The question defaults to No, so a stray Enter keeps the preview.
            QCOMPARE(question.questionDefault, platform::DefaultButton::No);
            QVERIFY(s.screen.isVisible());
            QCOMPARE(s.enabled(), (QStringList{"Finalizar", "Cancelar"}));
            // After the declined cancel, the preview's 5,00 entry is still written in the open
            // shift.
            QCOMPARE(Shop::columnText(shop.shiftValue(QStringLiteral("AFCAIXA_TMP"), QStringLiteral("VL_ENTR"))),
                     QStringLiteral("5,00"));
            // Queues Yes for the second cancel below.
            s.messages.queueAnswer(true);
        }
        s.click(s.screen.cancelButton());
        // 2 = the declined question plus the accepted one. Without a preview, no question is
        // asked.
        QCOMPARE(s.messages.shown().size(), previewed ? 2 : 0);
        QVERIFY(!s.screen.isVisible());
        QVERIFY(s.screen.reportPane()->toPlainText().isEmpty());
        // Cancelling puts VL_ENTR back to 0,00 and leaves DT_FECH null, so the shift reads as
        // never previewed.
        QCOMPARE(Shop::columnText(shop.shiftValue(QStringLiteral("AFCAIXA_TMP"), QStringLiteral("VL_ENTR"))),
                 QStringLiteral("0,00"));
        QVERIFY(!shop.shiftValue(QStringLiteral("AFCAIXA_TMP"), QStringLiteral("DT_FECH")).isValid());
        QVERIFY(s.terminal.status.shiftOpen());
    }
};

QTEST_MAIN(TstClosingScreen)
#include "tst_closing_screen.moc"
