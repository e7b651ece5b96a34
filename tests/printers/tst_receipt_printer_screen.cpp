// The receipt-printer settings screen offscreen: what it saves for the
// terminal, and the test page printed through the printer as shown, read
// back from a printer on 127.0.0.1.
#include "escpos_decoder.h"
#include "fake_escpos_printer.h"

#include "data/data_module.h"
#include "platform/ini_file.h"
#include "platform/testing/recording_message_service.h"
#include "printers/receipt_printer_settings.h"
#include "printers/ui/receipt_printer_factory.h"
#include "printers/ui/tfconfigimpcupom.h"
#include "report_probe.h"
#include "reports/ui/printer_picker.h"
#include "support/scratch_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using platform::testing::RecordingMessageService;
using platform::testing::ShownMessage;
using printers::ReceiptPrinterKind;

namespace {

// A printer picker that reports no printer and refuses every pick. With it, the System kind can
// only produce a PDF, as the PDF tests expect.
class NoPrinter final : public reports::PrinterPicker {
public:
    bool printerAvailable() const override { return false; }
    bool pick(QPrinter&) override { return false; }
};

// The members are built in declaration order, so the message recorder and the unconnected local
// DataModule exist before the screen receives them. Reordering the fields would pass the screen
// objects not yet built.
struct Screen {
    explicit Screen(const platform::InstallRoot& root) : local(data::Role::Local), screen(messages, root, local)
    {
        screen.show();
    }
    // Finds a child widget by object name. findChild returns nullptr when no child has that name
    // and type, and click or the setters would then crash.
    template <typename W>
    W* field(const char* name) const
    {
        return screen.findChild<W*>(QString::fromLatin1(name));
    }
    void click(const char* button) { QTest::mouseClick(field<QPushButton>(button), Qt::LeftButton); }
    // Fills the fields as an operator would. The kind combo's index equals the ReceiptPrinterKind
    // value. Code-page index 0 is PC860 and 1 is WPC1252, as the data rows below pair them.
    void showNetworkPrinter(quint16 port, int codePage)
    {
        field<QComboBox>("cbTipo")->setCurrentIndex(int(ReceiptPrinterKind::Network));
        field<QLineEdit>("edEndereco")->setText(QStringLiteral("127.0.0.1"));
        field<QSpinBox>("edPorta")->setValue(port);
        field<QComboBox>("cbPaginaCodigo")->setCurrentIndex(codePage);
    }
    // Each recorded message as "caption|text", the same form the escpos tests use for failures.
    QStringList shown() const
    {
        QStringList all;
        for (const ShownMessage& m : messages.shown())
            all << m.caption + QStringLiteral("|") + m.text;
        return all;
    }

    RecordingMessageService messages;
    data::DataModule local;
    printers::TFConfigImpCupom screen;
};

} // namespace

class TstReceiptPrinterScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void testPageShowsEveryAccentedLetter_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("selected");
        // The combo index and the ESC t command it must put in the stream.
        QTest::newRow("PC860") << 0 << QByteArray("\x1bt\x03", 3);
        QTest::newRow("WPC1252") << 1 << QByteArray("\x1bt\x10", 3);
    }
    void testPageShowsEveryAccentedLetter()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, selected);
        QTemporaryDir dir;
        // Requests 1 and 4 are answered with 0x12 so the status check lets the test page through.
        FakeEscPosPrinter fake({{1, 0x12}, {4, 0x12}});
        Screen s{platform::InstallRoot(dir.path())};
        s.showNetworkPrinter(fake.port(), codePage);
        s.field<QCheckBox>("cbGaveta")->setChecked(true);
        s.click("btPaginaTeste");
        QCOMPARE(s.shown(), QStringList{"Informação|Página de teste enviada para a impressora de cupom."});

        const DecodedPrint got = decodeEscPos(fake.received());
        QCOMPARE(got.fault, QString());
        QVERIFY(got.commands.contains(selected));
        // The drawer box is checked on the screen, so the pulse must end the test page, even
        // though nothing was saved.
        QCOMPARE(got.commands.last(), QByteArray("\x1bp\x00\x19\xfa", 5)); // the drawer is tried too
        const QString page = got.lines.join(QLatin1Char('\n'));
        for (const QChar letter : QStringLiteral("áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇºª"))
            QVERIFY2(page.contains(letter), qPrintable(QString(letter)));
        QVERIFY(page.contains(QStringLiteral("Rede: 127.0.0.1:%1").arg(fake.port())));
        // Every line must fit 42 characters.
        for (const QString& line : got.lines)
            QVERIFY2(line.size() <= 42, qPrintable(line));
        // Printing the test page does not save what is shown.
        QCOMPARE(printers::readReceiptPrinterSettings(platform::InstallRoot(dir.path())),
                 printers::ReceiptPrinterSettings{});
    }

    // A refused connection shows a single error message, and the screen stays open so the operator
    // can correct the address.
    void testPageFailureShownOnTheScreen()
    {
        QTemporaryDir dir;
        Screen s{platform::InstallRoot(dir.path())};
        const quint16 port = closedPort();
        s.showNetworkPrinter(port, 0);
        s.click("btPaginaTeste");
        QCOMPARE(s.shown(),
                 QStringList{QStringLiteral("Erro|A impressora de cupom em 127.0.0.1:%1 recusou a conexão.\r\n"
                                            "Verifique se ela está ligada e se o endereço e a porta estão certos.")
                                 .arg(port)});
        QVERIFY(s.screen.isVisible());
    }

    void savedForThisTerminal()
    {
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        {
            Screen s(root);
            // This shown() is the screen's own, returning the settings in its fields. A fresh root
            // gives the defaults, and with the System kind the address and code-page fields are
            // disabled.
            QCOMPARE(s.screen.shown(), printers::ReceiptPrinterSettings{});
            QVERIFY(!s.field<QLineEdit>("edEndereco")->isEnabled());
            QVERIFY(!s.field<QComboBox>("cbPaginaCodigo")->isEnabled());

            s.field<QComboBox>("cbTipo")->setCurrentIndex(int(ReceiptPrinterKind::Network));
            s.click("btSalvar");
            QCOMPARE(s.shown(), QStringList{"Erro|Informe o endereço (IP ou nome) da impressora de cupom."});
            // A save rejected by the settings check writes no ini file at all.
            QVERIFY(!QFile::exists(root.configZozIni()));

            // Cleared so the next comparison sees only the message from the second save.
            s.messages.clear();
            s.showNetworkPrinter(9101, 1);
            s.field<QCheckBox>("cbGaveta")->setChecked(true);
            s.click("btSalvar");
            QCOMPARE(s.shown(), QStringList{"Informação|Gravação efetuada com sucesso!"});
        }
        // A new screen on the same root must load what was saved. After loading, the network kind
        // enables the port and disables the device field.
        Screen again(root);
        printers::ReceiptPrinterSettings expected;
        expected.kind = ReceiptPrinterKind::Network;
        expected.host = QStringLiteral("127.0.0.1");
        expected.port = 9101;
        expected.codePage = printers::CodePage::Wpc1252;
        expected.openDrawer = true;
        QCOMPARE(again.screen.shown(), expected);
        QCOMPARE(printers::readReceiptPrinterSettings(root), expected);
        QVERIFY(again.field<QSpinBox>("edPorta")->isEnabled());
        QVERIFY(!again.field<QLineEdit>("edDispositivo")->isEnabled());
    }

    // The system printer kind with no printer set up: the lines in a PDF,
    // its folder made when missing.
    void systemPrinterFallsBackToAPdf()
    {
        // The PDF goes into a "tmp" folder that does not exist yet. Its existence is checked
        // before the poppler skip, so that part runs even without pdftotext.
        ScratchDatabase localFile(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
        data::DataModule local(data::Role::Local);
        local.connect(localFile.params());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tmp/Cupom-15.pdf"));
        const NoPrinter none;
        const auto printer =
            printers::receiptPrinterFor(printers::ReceiptPrinterSettings{}, local, nullptr, pdf, &none);
        const QStringList lines{QStringLiteral("MERCEARIA SÃO JOÃO"), QStringLiteral("VENDA Nº: 15"),
                                QStringLiteral("Total.....................:          12,30")};
        QCOMPARE(printer->print(lines, true), printers::PrintOutcome::SavedAsPdf);
        QVERIFY(QFile::exists(pdf));
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
        const QStringList pages = reports::probe::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        for (const QString& line : lines)
            QVERIFY2(pages.first().simplified().contains(line.simplified()), qPrintable(line));
        // One page of an 80 mm roll (227 pt wide).
        QCOMPARE(reports::probe::pdfPageSize(pdf).section(QLatin1Char(' '), 0, 0), QStringLiteral("227"));
    }

    // A receipt of many lines stays on one roll page, every line whole.
    void longReceiptOnOneRollPage()
    {
        ScratchDatabase localFile(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
        data::DataModule local(data::Role::Local);
        local.connect(localFile.params());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("Cupom-16.pdf"));
        const NoPrinter none;
        QStringList lines;
        // Each line is 42 characters. For i = 1, "001 ARROZ TIPO 1 5KG" is 20 characters, padded
        // with dots to 30, plus the 12 of "       12,30".
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("%1 ARROZ TIPO 1 5KG")
                             .arg(i, 3, 10, QLatin1Char('0'))
                             .leftJustified(30, QLatin1Char('.')) +
                         QStringLiteral("       12,30");
        const auto printer =
            printers::receiptPrinterFor(printers::ReceiptPrinterSettings{}, local, nullptr, pdf, &none);
        QCOMPARE(printer->print(lines, false), printers::PrintOutcome::SavedAsPdf);
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
        const QStringList pages = reports::probe::pdfPages(pdf);
        // All 120 lines must land on a single page.
        QCOMPARE(pages.size(), 1);
        QStringList shown;
        for (const QString& line : pages.first().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            shown << line.simplified();
        for (QString& line : lines)
            line = line.simplified();
        // The extracted lines must match one for one, in order, so no line was wrapped, split or
        // dropped.
        QCOMPARE(shown, lines);
    }
};

// QTEST_MAIN builds a QApplication, which the settings screen's widgets need.
QTEST_MAIN(TstReceiptPrinterScreen)
#include "tst_receipt_printer_screen.moc"
