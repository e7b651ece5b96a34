// Receipts printed without a printer: the text receipt and the A4 sale note
// of a finished sale go to PDF files that are read back, the note from the
// database the sale was recorded in; the text receipt also reaches the
// terminal's own ESC/POS printer.
#include "checkout_fixture.h"
#include "escpos_decoder.h"
#include "fake_escpos_printer.h"
#include "finished_sales.h"

#include "data/data_module.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"
#include "pos/receipt_builder.h"
#include "pos/recorded_sale.h"
#include "platform/ini_file.h"
#include "pos/ui/receipt_printing.h"
#include "printers/receipt_printer_settings.h"
#include "report_probe.h"
#include "reports/ui/printer_picker.h"

#include <QFile>
#include <QTest>

namespace {

// Reports that no printer is installed and refuses every pick, so each print in these tests falls
// back to a PDF under the install root and a message saying where it went.
class NoPrinter final : public reports::PrinterPicker {
public:
    bool printerAvailable() const override { return false; }
    bool pick(QPrinter&) override { return false; }
};

// Per-test setup: a checkout fixture, the terminal's local database opened on the fixture's local
// file, and the receipt company and finished sales inserted on the server, so sale 127305 can be
// read back.
struct Printing {
    explicit Printing(platform::InstallationMode mode = platform::InstallationMode::Server) : c(mode)
    {
        terminal.connect(c.localFile.params());
        insertReceiptCompany(c.server);
        insertFinishedSales(c.server);
    }
    // Builds the bundle every print call takes; messages and printers refer to members of this
    // struct, so the struct must outlive the call.
    pos::ReceiptOutput output()
    {
        return {.local = terminal,
                .root = platform::InstallRoot(c.root.path()),
                .messages = messages,
                .parent = nullptr,
                .printers = &printers};
    }
    // Path of a file in the install root's tmp directory, where the fallback PDFs are expected to
    // land.
    QString file(const QString& name) const
    {
        return platform::InstallRoot(c.root.path()).entry(QStringLiteral("tmp/") + name);
    }

    Checkout c;
    data::DataModule terminal{data::Role::Local};
    platform::testing::RecordingMessageService messages;
    NoPrinter printers;
};

// Keeps only non-blank lines, each with runs of whitespace collapsed to one space, so text read
// back from a PDF compares word by word rather than by its layout spacing.
QStringList simplifiedLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

} // namespace

class TstReceiptPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Every check reads PDF text back through the Poppler tools, so without pdftotext no test
        // here can check anything.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
    }

    // With no printer available, the receipt goes to a PDF named after the sale number, and
    // exactly one message gives that file's path, its lines joined with CR LF.
    void textReceiptToPdf()
    {
        Printing p;
        const std::optional<pos::RecordedSale> sale = pos::readRecordedSale(p.c.server, 127305);
        QVERIFY(sale);
        const QStringList receipt = pos::receipt::reprint(pos::readReceiptCompany(p.c.server), *sale);
        pos::printReceiptText(p.output(), receipt, 127305);

        const QString pdf = p.file(QStringLiteral("Cupom-127305.pdf"));
        QCOMPARE(p.messages.shown().size(), 1);
        QCOMPARE(p.messages.shown().first().text,
                 QStringLiteral("Nenhuma impressora instalada.\r\nCupom salvo em:\r\n") + pdf);
        const QStringList pages = reports::probe::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        // Expected lines go through the same filtering as simplifiedLines, so blank receipt lines
        // and spacing are ignored on both sides of the comparison.
        QStringList expected;
        for (const QString& line : receipt)
            if (!line.trimmed().isEmpty())
                expected << line.simplified();
        QCOMPARE(simplifiedLines(pages.first()), expected);
    }

    // Each reprinted copy is a file of its own beside the original.
    void copiesKeepTheOriginal()
    {
        Printing p;
        // The original is printed first; the first copy then gets the suffix -2aVia and the second
        // -2aVia-2, and the original file keeps its own text.
        pos::printReceiptText(p.output(), {QStringLiteral("ORIGINAL")}, 127305);
        pos::printReceiptCopy(p.output(), {QStringLiteral("COPIA UM")}, 127305);
        pos::printReceiptCopy(p.output(), {QStringLiteral("COPIA DOIS")}, 127305);
        // value(0) yields an empty string when the PDF has no page, so a missing file fails the
        // comparison instead of indexing out of range.
        const auto text = [&p](const char* name) {
            return simplifiedLines(reports::probe::pdfPages(p.file(QString::fromLatin1(name))).value(0));
        };
        QCOMPARE(text("Cupom-127305.pdf"), QStringList{QStringLiteral("ORIGINAL")});
        QCOMPARE(text("Cupom-127305-2aVia.pdf"), QStringList{QStringLiteral("COPIA UM")});
        QCOMPARE(text("Cupom-127305-2aVia-2.pdf"), QStringList{QStringLiteral("COPIA DOIS")});
        QCOMPARE(p.messages.shown().last().text,
                 QStringLiteral("Nenhuma impressora instalada.\r\nCupom salvo em:\r\n") +
                     p.file(QStringLiteral("Cupom-127305-2aVia-2.pdf")));
    }

    void textReceiptToTheTerminalsPrinter()
    {
        Printing p;
        FakeEscPosPrinter device;
        // A network printer at the fake device's local port, saved in the install root's config
        // file; the print is expected to find it there instead of falling back to PDF.
        printers::ReceiptPrinterSettings settings;
        settings.kind = printers::ReceiptPrinterKind::Network;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = device.port();
        settings.queryStatus = false;
        settings.openDrawer = true;
        platform::IniFile ini(platform::InstallRoot(p.c.root.path()).configZozIni());
        printers::writeReceiptPrinterSettings(ini, settings);
        QVERIFY(ini.save());

        const QStringList receipt =
            pos::receipt::reprint(pos::readReceiptCompany(p.c.server), *pos::readRecordedSale(p.c.server, 127305));
        // The fourth argument asks for the cash drawer; with openDrawer set above, the device must
        // receive an ESC p pulse.
        pos::printReceiptText(p.output(), receipt, 127305, true);
        const DecodedPrint printed = decodeEscPos(device.received());
        QVERIFY2(printed.fault.isEmpty(), qPrintable(printed.fault));
        // Only the first receipt.size() decoded lines are compared, so whatever is sent after the
        // receipt lines does not count.
        QCOMPARE(printed.lines.mid(0, receipt.size()), receipt);
        // The drawer pulse asked after a cash sale.
        QVERIFY(std::any_of(printed.commands.begin(), printed.commands.end(),
                            [](const QByteArray& c) { return c.startsWith("\x1Bp"); }));
        // A print that reached the device shows no message and writes no PDF.
        QVERIFY(p.messages.shown().isEmpty());
        QVERIFY(!QFile::exists(p.file(QStringLiteral("Cupom-127305.pdf"))));
    }

    // A PIX sale's receipt carries its code as a QR code under the lines:
    // drawn on the system printer's page, or by the ESC/POS printer's own
    // command, before the cut.
    void pixCodeBelowTheReceipt_data()
    {
        QTest::addColumn<bool>("escPos");
        QTest::newRow("system printer, saved as PDF") << false;
        QTest::newRow("ESC/POS printer") << true;
    }
    void pixCodeBelowTheReceipt()
    {
        QFETCH(bool, escPos);
        // Only the PDF row needs the rendering and scanning tools; the ESC/POS row decodes the
        // bytes the device received.
        if (!escPos && !reports::probe::haveBarcodeScanner())
            QSKIP("zbarimg or pdftoppm is not installed");
        Printing p;
        FakeEscPosPrinter device;
        // Only the ESC/POS row writes printer settings; the other row has none, so its print falls
        // back to a PDF through NoPrinter.
        if (escPos) {
            printers::ReceiptPrinterSettings settings;
            settings.kind = printers::ReceiptPrinterKind::Network;
            settings.host = QStringLiteral("127.0.0.1");
            settings.port = device.port();
            settings.queryStatus = false;
            platform::IniFile ini(platform::InstallRoot(p.c.root.path()).configZozIni());
            printers::writeReceiptPrinterSettings(ini, settings);
            QVERIFY(ini.save());
        }
        const QString code = QStringLiteral("00020126360014br.gov.bcb.pix01141122233300018152040000530398654051"
                                            "7.205802BR5914Mercado Sao Ze6009Sao Paulo62130509VENDA127363041F2C");
        QStringList receipt;
        // Forty lines make a long receipt; the PDF row still expects them all on one page with the
        // QR code below.
        for (int i = 0; i < 40; ++i)
            receipt << QStringLiteral("LINHA %1").arg(i);
        // false leaves the drawer alone; the last argument is the PIX code to print as a QR code.
        pos::printReceiptText(p.output(), receipt, 127305, false, code);

        if (escPos) {
            const DecodedPrint printed = decodeEscPos(device.received());
            QVERIFY2(printed.fault.isEmpty(), qPrintable(printed.fault));
            QCOMPARE(printed.lines.mid(0, receipt.size()), receipt);
            QCOMPARE(printed.qrCodes, QStringList{code});
            // The cut (GS V) must be the last command sent, so the QR code comes before it.
            QVERIFY(printed.commands.last().startsWith("\x1DV"));
            return;
        }
        const QString pdf = p.file(QStringLiteral("Cupom-127305.pdf"));
        QCOMPARE(simplifiedLines(reports::probe::pdfPages(pdf).value(0)), receipt);
        QCOMPARE(reports::probe::pdfPages(pdf).size(), 1);
        // The QR code is found by rendering and scanning the PDF and must carry exactly the given
        // code.
        QCOMPARE(reports::probe::scannedCodes(pdf, QStringLiteral("qrcode")), QStringList{code});
    }

    void saleNote_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("shop");
        // Each row's expected shop name is only in the database that row reads, so finding it on
        // the page shows which database the note came from.
        QTest::newRow("server") << false << "MERCADO BOM PRECO";
        QTest::newRow("offline client: the terminal's rows") << true << "MERCADO BOM PRECO CAIXA 1";
    }
    void saleNote()
    {
        QFETCH(bool, offline);
        QFETCH(QString, shop);
        Printing p(offline ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        p.c.online = !offline;
        if (offline) {
            p.c.local.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, DTCAD) values (1, ?, '2024-01-02')"),
                              {shop});
            // ARROZ: 2 × 24,90 = 49,80 with no discount; FEIJAO: 1,5 × 8,00 = 12,00 less 1,20 =
            // 10,80.
            insertSoldRow(p.c.local, {.key = 7,
                                      .sale = 127305,
                                      .barcode = "7891000100103",
                                      .name = "ARROZ TIPO 1 5KG",
                                      .quantity = "2",
                                      .price = "24,90",
                                      .subtotal = "49,80",
                                      .discount = "0",
                                      .total = "49,80",
                                      .cash = "49,80"});
            insertSoldRow(p.c.local, {.key = 8,
                                      .sale = 127305,
                                      .barcode = "78912345",
                                      .name = "FEIJAO CARIOCA 1KG",
                                      .quantity = "1,5",
                                      .price = "8,00",
                                      .subtotal = "12,00",
                                      .discount = "1,20",
                                      .total = "10,80",
                                      .cash = "49,80"});
        }
        pos::printSaleNote(p.output(), p.c.databases, 127305);

        const QString pdf = p.file(QStringLiteral("NotaVenda-127305.pdf"));
        QCOMPARE(p.messages.shown().value(0).text,
                 QStringLiteral("Nenhuma impressora instalada.\r\nNota de venda salva em:\r\n") + pdf);
        QCOMPARE(reports::probe::pdfPageSize(pdf), QStringLiteral("792 x 612")); // Letter, landscape
        const QStringList pages = reports::probe::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first();
        QVERIFY(page.contains(shop));
        QVERIFY(page.contains(QStringLiteral("NOTA DE VENDA")));
        QVERIFY(page.contains(QStringLiteral("NÃO TEM VALOR FISCAL")));
        QVERIFY(reports::probe::lineWith(page, QStringLiteral("Nº DA VENDA:"))
                    .startsWith(QStringLiteral("Nº DA VENDA: 127305")));
        // Each item line gives position, barcode, name, unit price, quantity with three decimals,
        // unit, subtotal, a percent field, discount and total.
        QCOMPARE(reports::probe::lineWith(page, QStringLiteral("ARROZ")),
                 QStringLiteral("1 7891000100103 ARROZ TIPO 1 5KG 24,90 2,000 UN 49,80 0,00 % 0,00 49,80"));
        QCOMPARE(reports::probe::lineWith(page, QStringLiteral("FEIJAO")),
                 QStringLiteral("2 78912345 FEIJAO CARIOCA 1KG 8,00 1,500 UN 12,00 0,00 % 1,20 10,80"));
        // Totals line: subtotal 49,80 + 12,00 = 61,80, discount 1,20, and 61,80 − 1,20 = 60,60 to
        // pay.
        QCOMPARE(reports::probe::lineWith(page, QStringLiteral("61,80")), QStringLiteral("61,80 1,20 60,60"));
        QVERIFY(!page.contains(QStringLiteral("LEITE")));
    }

    // The note tells when the instalments fall due: per plan, the first due
    // date and the interval; a cancelled instalment is not counted.
    void saleNoteNotesTheInstalments()
    {
        Printing p(platform::InstallationMode::Server);
        // Inserts one instalment of a three-instalment plan for sale 127305 on the server; the
        // bind list reorders the arguments so plan, state and due date land in DESCRCAR, SITCAR
        // and DTVENC.
        const auto instalment = [&p](int key, int number, const char* plan, const char* due, const char* state) {
            p.c.server.execute(
                QStringLiteral("insert into CAR (CODCAR, NRPARC, QTDPARC, VLCAR, VLCOBRADO, DESCRCAR, TPDOC, "
                               "NRDOC, SITCAR, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (?, ?, 3, "
                               "10, 10, ?, 'Nº da Venda', '127305', ?, ?, '2026-03-10', '11:05:00', "
                               "'caixa', 41)"),
                {key, number, QString::fromUtf8(plan), QString::fromUtf8(state), QString::fromUtf8(due)});
        };
        instalment(10, 1, "VENDA CARTÃO", "2026-04-09", "ABERTA");
        // The credit plan is entered out of order, so the note must find its first instalment by
        // number; its due dates are 30 days apart.
        instalment(11, 3, "VENDA CREDIÁRIO", "2026-06-09", "ABERTA");
        instalment(12, 1, "VENDA CREDIÁRIO", "2026-04-10", "ABERTA");
        instalment(13, 2, "VENDA CREDIÁRIO", "2026-05-10", "ABERTA");
        // The cancelled card instalment must be left out; counted, it would give the card plan an
        // interval line of 21 days.
        instalment(14, 2, "VENDA CARTÃO", "2026-04-30", "CANCELADA");

        pos::printSaleNote(p.output(), p.c.databases, 127305);

        const QString page = reports::probe::pdfPages(p.file(QStringLiteral("NotaVenda-127305.pdf"))).value(0);
        const QStringList notes = page.split(QLatin1Char('\n')).filter(QStringLiteral("parcela"));
        // The card plan, with a single open instalment, gets only its first-due line; the credit
        // plan also gets its interval.
        QCOMPARE(notes, (QStringList{QStringLiteral("A 1ª parcela vencerá em 10/04/2026."),
                                     QStringLiteral("As demais parcelas vencerão a cada 30 dia(s)."),
                                     QStringLiteral("A 1ª parcela vencerá em 09/04/2026.")}));
    }

    void saleNoteOfAnUnknownSale()
    {
        Printing p;
        try {
            // The refusal comes as an OperationError; QFAIL catches a print that returns normally.
            pos::printSaleNote(p.output(), p.c.databases, 999);
            QFAIL("printed");
        } catch (const platform::OperationError& e) {
            QCOMPARE(e.text(), QStringLiteral("Venda Nº 999 não localizada!"));
        }
        // The refusal happens before any file is written.
        QVERIFY(!QFile::exists(p.file(QStringLiteral("NotaVenda-999.pdf"))));
    }
};

QTEST_MAIN(TstReceiptPrinting)
#include "tst_receipt_printing.moc"
