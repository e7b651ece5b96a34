// ESC/POS receipt printers: the bytes a network or device printer receives,
// read back to the exact text with the commands around it, the printer's
// own state asked before printing, every failure as the operator sees it,
// and the terminal's printer setting.
#include "escpos_decoder.h"
#include "fake_escpos_printer.h"

#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "printers/escpos_printer.h"
#include "printers/receipt_printer_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using printers::CodePage;
using printers::ReceiptPrinterKind;
using printers::ReceiptPrinterSettings;

// Registers the enum with Qt's meta-type system, which QTest::addColumn<CodePage> and
// QFETCH(CodePage, …) need before the data rows can carry a code page.
Q_DECLARE_METATYPE(printers::CodePage)

namespace {

// Commands as the decoder splits them, so they can be compared with DecodedPrint::commands. ESC @
// is two bytes. The cut's third byte is 'B', so the decoder takes four bytes for it rather than
// three.
const QByteArray Initialise("\x1b@", 2);
const QByteArray Cut("\x1dVB\x03", 4);
// Five bytes, the length the decoder always takes for an ESC p command.
const QByteArray DrawerPulse("\x1bp\x00\x19\xfa", 5);

// DLE EOT n, the real-time status request. FakeEscPosPrinter answers it only when n is in its map,
// and the decoder takes it as a three-byte command.
QByteArray status(int n) { return QByteArray("\x10\x04", 2) + char(n); }

// ESC t with 16 for Wpc1252 and 3 for any other page. These are the two values the decoder maps to
// windows-1252 and IBM860 when it reads the text back.
QByteArray codePageCommand(CodePage page) { return QByteArray("\x1bt", 2) + char(page == CodePage::Wpc1252 ? 16 : 3); }

// A short receipt with every kind of text a sale puts on paper.
const QStringList Receipt = {
    QStringLiteral("MERCEARIA SÃO JOÃO"),
    QStringLiteral("RUA DA CONCEIÇÃO, 12-CENTRO"),
    QStringLiteral("      CUPOM NÃO FISCAL"),
    QStringLiteral("VENDA Nº: 15 14/05/2024 10:00:00"),
    QStringLiteral("CLIENTE: 3-JOSÉ DE ARAÚJO"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("ITEM  CÓDIGO       DESCRIÇÃO"),
    QStringLiteral("001   7891234567895 PÃO FRANCÊS KG"),
    QStringLiteral("           0,500 x 12,90         I1     6,45"),
    QStringLiteral("002   789123 AÇÚCAR 1ª QUALIDADE ÀS 5KG"),
    QStringLiteral(""),
    QStringLiteral("Total.....................:          12,30"),
    QStringLiteral("Obrigado pela preferência, volte sempre!"),
};

// Characters a code page lacks and bytes that must not reach the printer as commands.
const QString RiskyLine = QStringLiteral("CAFÉ\x1bp\x01 – “BOM” ñ €");
// The risky line as read back through IBM860. The ESC and 0x01 bytes come back as spaces, so
// neither becomes a command. The en dash and curly quotes become ASCII, ñ stays, and € becomes
// '?'.
const QString RiskyLine860 = QStringLiteral("CAFÉ p  - \"BOM\" ñ ?");
// Through windows-1252 the dash, the curly quotes and € survive, and only the two control bytes
// turn into spaces.
const QString RiskyLine1252 = QStringLiteral("CAFÉ p  – “BOM” ñ €");

ReceiptPrinterSettings network(quint16 port, CodePage page = CodePage::Pc860)
{
    ReceiptPrinterSettings s;
    s.kind = ReceiptPrinterKind::Network;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.codePage = page;
    return s;
}

// Short waits for answers that never come.
const printers::LinkTimeouts Quick{.connectMs = 3000, .stallMs = 5000, .answerMs = 150};

// Runs the action and returns the OperationError it threw as "caption|text", the same shape the
// screen test records. Returns an empty string when the action finishes normally. Any other
// exception passes through to QTest.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::OperationError& e) {
        return e.caption() + QLatin1Char('|') + e.text();
    }
    return {};
}

} // namespace

class TstEscPosPrinter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The drawer pulse is sent only when the terminal setting is on and the print call asks for
    // it. The middle two rows each have only one of the two set.
    void receiptReachesANetworkPrinter_data()
    {
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<bool>("drawerSetting");
        QTest::addColumn<bool>("drawerAsked");
        QTest::addColumn<QString>("riskyPrinted");
        QTest::newRow("PC860") << CodePage::Pc860 << false << false << RiskyLine860;
        QTest::newRow("WPC1252, cash sale with the drawer") << CodePage::Wpc1252 << true << true << RiskyLine1252;
        QTest::newRow("drawer asked, not set for this terminal") << CodePage::Pc860 << false << true << RiskyLine860;
        QTest::newRow("drawer set, not a cash sale") << CodePage::Wpc1252 << true << false << RiskyLine1252;
    }
    void receiptReachesANetworkPrinter()
    {
        QFETCH(CodePage, page);
        QFETCH(bool, drawerSetting);
        QFETCH(bool, drawerAsked);
        QFETCH(QString, riskyPrinted);
        // Requests 1 and 4 get 0x12, the same value the status rows use for a printer that goes on
        // to print. Request 2 gets no answer, and the expected command list shows it is never
        // sent.
        FakeEscPosPrinter fake({{1, 0x12}, {4, 0x12}});
        ReceiptPrinterSettings settings = network(fake.port(), page);
        settings.openDrawer = drawerSetting;
        printers::EscPosPrinter printer(settings, Quick);
        QCOMPARE(printer.print(Receipt + QStringList{RiskyLine}, drawerAsked), printers::PrintOutcome::Printed);

        // received() waits, up to five seconds, for the printer code to close its connection, so
        // all bytes are in before decoding.
        const DecodedPrint got = decodeEscPos(fake.received());
        // An empty fault also proves that no control byte from the risky line reached the stream,
        // since the decoder stops at any unknown byte below 0x20.
        QCOMPARE(got.fault, QString());
        QCOMPARE(got.lines, Receipt + QStringList{riskyPrinted});
        // Exact order: both status requests before anything is printed, then initialise, code page
        // and, after the text, the cut. The drawer pulse comes last, after the cut.
        QList<QByteArray> commands{status(1), status(4), Initialise, codePageCommand(page), Cut};
        if (drawerSetting && drawerAsked)
            commands << DrawerPulse;
        QCOMPARE(got.commands, commands);
    }

    // The bytes of the letters, as the printer's tables place them.
    void lettersInTheirCodePage_data()
    {
        QTest::addColumn<CodePage>("page");
        QTest::addColumn<QByteArray>("bytes");
        // The bytes expected for the twelve letters printed below, in the same order and one byte
        // per letter.
        QTest::newRow("PC860") << CodePage::Pc860 << QByteArray("\x84\x87\x8e\x80\x94\x99\xa6\xa7\x85\x91\x81\x9a");
        QTest::newRow("WPC1252") << CodePage::Wpc1252 << QByteArray("\xe3\xe7\xc3\xc7\xf5\xd5\xaa\xba\xe0\xc0\xfc\xdc");
    }
    // A device printer writing to a plain file, so the whole file can be compared byte for byte.
    // No status requests are expected, and no drawer pulse because the call passes false.
    void lettersInTheirCodePage()
    {
        QFETCH(CodePage, page);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("lp0"));
        // The temporary QFile creates the empty device file and closes it at the end of the
        // statement, before the printer opens it.
        QFile(device).open(QIODevice::WriteOnly);
        ReceiptPrinterSettings settings;
        settings.kind = ReceiptPrinterKind::Device;
        settings.device = device;
        settings.codePage = page;
        printers::EscPosPrinter(settings, Quick).print({QStringLiteral("ãçÃÇõÕªºàÀüÜ")}, false);
        QFile out(device);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), Initialise + codePageCommand(page) + bytes + '\n' + Cut);
    }

    // A device file: the receipt and its commands, nothing asked of a plain file.
    void receiptWrittenToADeviceFile()
    {
        // Two prints to the same file, both appended. Each print starts again with initialise and
        // code page. The drawer pulse follows only the first, the only call that asks for it, and
        // it comes after that print's cut.
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("lp0"));
        {
            QFile f(device);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ReceiptPrinterSettings settings;
        settings.kind = ReceiptPrinterKind::Device;
        settings.device = device;
        settings.openDrawer = true;
        printers::EscPosPrinter printer(settings, Quick);
        printer.print(Receipt, true);
        printer.print({QStringLiteral("2ª VIA")}, false); // a reprint follows the first

        QFile written(device);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const DecodedPrint got = decodeEscPos(written.readAll());
        QCOMPARE(got.fault, QString());
        QCOMPARE(got.lines, Receipt + QStringList{QStringLiteral("2ª VIA")});
        QCOMPARE(got.commands, (QList<QByteArray>{Initialise, codePageCommand(CodePage::Pc860), Cut, DrawerPulse,
                                                  Initialise, codePageCommand(CodePage::Pc860), Cut}));
    }

    // Each message is a prefix with %1 standing for the device path. The test compares only the
    // start, so for the folder row nothing after ":\r\n" is checked.
    void deviceFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "Erro|Impressora de cupom não encontrada em %1.\r\n"
                                    "Verifique se ela está ligada e conectada a este computador.";
        QTest::newRow("no permission")
            << "read-only"
            << "Erro|Sem permissão para usar a impressora de cupom em %1.\r\n"
               "O usuário deste computador precisa ter acesso ao dispositivo (grupo \"lp\").";
        QTest::newRow("a folder") << "folder"
                                  << "Erro|Não foi possível abrir a impressora de cupom em %1:\r\n";
    }
    void deviceFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("lp0"));
        // "missing" creates nothing. "read-only" leaves a file that only its owner may read.
        // "folder" puts a directory where the device should be.
        if (kind == QLatin1String("read-only")) {
            // Root can open the read-only file anyway, so no error would come, and the row is
            // skipped instead of failing.
            if (::geteuid() == 0)
                QSKIP("file permissions do not bind the superuser");
            QFile f(device);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.setPermissions(QFile::ReadOwner);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lp0")));
        }
        ReceiptPrinterSettings settings;
        settings.kind = ReceiptPrinterKind::Device;
        settings.device = device;
        const QString failure = failureOf([&] { printers::EscPosPrinter(settings, Quick).print(Receipt, false); });
        QVERIFY2(failure.startsWith(message.arg(device)), qPrintable(failure));
    }

    // closedPort() returns a port that was just released, so the connection is refused. The full
    // message is compared, and asking for the drawer changes nothing.
    void refusedConnection()
    {
        const quint16 port = closedPort();
        const QString failure = failureOf([&] { printers::EscPosPrinter(network(port), Quick).print(Receipt, true); });
        QCOMPARE(failure, QStringLiteral("Erro|A impressora de cupom em 127.0.0.1:%1 recusou a conexão.\r\n"
                                         "Verifique se ela está ligada e se o endereço e a porta estão certos.")
                              .arg(port));
    }

    // What the printer answers to DLE EOT 1, 2 and 4 (-1: no answer).
    void printerStateBeforePrinting_data()
    {
        // Each column is the byte answered to DLE EOT 1, 2 or 4, with -1 for no answer. An empty
        // message means the receipt was printed without an error.
        QTest::addColumn<int>("printerStatus");
        QTest::addColumn<int>("offlineCause");
        QTest::addColumn<int>("paperSensor");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("message"); // empty: printed
        const QString paperOut = QStringLiteral("Atenção|A impressora de cupom está sem papel.\r\n"
                                                "Coloque uma bobina nova e imprima novamente.");
        QTest::newRow("offline at the paper end") << 0x1A << 0x32 << 0x72 << true << paperOut;
        QTest::newRow("paper sensor at the end") << 0x12 << 0x12 << 0x72 << true << paperOut;
        QTest::newRow("paper near its end") << 0x12 << 0x12 << 0x1E << true << "";
        QTest::newRow("cover open") << 0x1A << 0x16 << 0x12 << true
                                    << "Atenção|A tampa da impressora de cupom está aberta.\r\n"
                                       "Feche a tampa e imprima novamente.";
        QTest::newRow("offline, cause not told") << 0x1A << -1 << -1 << true
                                                 << "Atenção|A impressora de cupom está fora de linha (offline).\r\n"
                                                    "Verifique a impressora e imprima novamente.";
        // With no answers, each wait is limited by Quick's 150 ms answer time, and printing still
        // goes ahead.
        QTest::newRow("printer that never answers") << -1 << -1 << -1 << true << "";
        QTest::newRow("answer that is no status") << 0x08 << 0x20 << 0x60 << true << "";
        // 0x1A to request 1 gives the offline message in other rows. Here it is never seen because
        // queryStatus is off and no request is sent.
        QTest::newRow("not asked when the setting is off") << 0x1A << 0x32 << 0x72 << false << "";
    }
    void printerStateBeforePrinting()
    {
        QFETCH(int, printerStatus);
        QFETCH(int, offlineCause);
        QFETCH(int, paperSensor);
        QFETCH(bool, ask);
        QFETCH(QString, message);
        QMap<int, quint8> answers;
        // Only the requests with a non-negative byte go into the fake's map. The others stay
        // unanswered.
        for (const auto& [n, answer] : {std::pair{1, printerStatus}, {2, offlineCause}, {4, paperSensor}})
            if (answer >= 0)
                answers.insert(n, quint8(answer));
        FakeEscPosPrinter fake(answers);
        ReceiptPrinterSettings settings = network(fake.port());
        settings.queryStatus = ask;
        QCOMPARE(failureOf([&] { printers::EscPosPrinter(settings, Quick).print(Receipt, false); }), message);

        const DecodedPrint got = decodeEscPos(fake.received());
        QCOMPARE(got.fault, QString());
        // Initialise and the receipt lines appear only when printing went ahead. A status that
        // stops the print leaves only the requests in the stream.
        QCOMPARE(got.commands.contains(Initialise), message.isEmpty());
        QCOMPARE(got.lines, message.isEmpty() ? Receipt : QStringList());
        // Request 1 is sent exactly when queryStatus is set, whatever the outcome.
        QCOMPARE(got.commands.contains(status(1)), ask);
    }

    // With no ini file, reading gives the default settings, whose kind is System.
    void settingsKeptForTheTerminal()
    {
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        QCOMPARE(printers::readReceiptPrinterSettings(root), ReceiptPrinterSettings{});
        QCOMPARE(ReceiptPrinterSettings{}.kind, ReceiptPrinterKind::System);

        ReceiptPrinterSettings chosen = network(9101, CodePage::Wpc1252);
        chosen.openDrawer = true;
        chosen.queryStatus = false;
        // The machine number written beside the printer settings must still read back after the
        // save, so writing the settings keeps other keys in the same file. The round trip must
        // give back every field, compared with ReceiptPrinterSettings's ==.
        platform::IniFile ini(root.configZozIni());
        ini.writeString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA"), QStringLiteral("3"));
        printers::writeReceiptPrinterSettings(ini, chosen);
        QVERIFY(ini.save());
        QCOMPARE(printers::readReceiptPrinterSettings(root), chosen);
        QCOMPARE(
            platform::IniFile(root.configZozIni()).readString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA")),
            QStringLiteral("3"));
    }

    void settingsThatReachNoPrinter_data()
    {
        // The kind travels as int and is cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("message");
        // A device path of one space must get the same message as no path at all.
        QTest::newRow("no device") << int(ReceiptPrinterKind::Device) << " "
                                   << "" << 9100
                                   << "Informe o dispositivo da impressora de cupom (por exemplo, /dev/usb/lp0).";
        QTest::newRow("no address") << int(ReceiptPrinterKind::Network) << ""
                                    << "" << 9100 << "Informe o endereço (IP ou nome) da impressora de cupom.";
        // Port 0 and port 65536 get the same range message. A network printer needs both a host
        // and a valid port.
        QTest::newRow("port 0") << int(ReceiptPrinterKind::Network) << ""
                                << "pos1" << 0 << "A porta da impressora de cupom deve estar entre 1 e 65535.";
        QTest::newRow("port too high") << int(ReceiptPrinterKind::Network) << ""
                                       << "pos1" << 65536
                                       << "A porta da impressora de cupom deve estar entre 1 e 65535.";
        // The System kind passes with no device, host or port.
        QTest::newRow("system printer needs nothing") << int(ReceiptPrinterKind::System) << ""
                                                      << "" << 0 << "";
    }
    void settingsThatReachNoPrinter()
    {
        QFETCH(int, kind);
        QFETCH(QString, device);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, message);
        ReceiptPrinterSettings s;
        s.kind = ReceiptPrinterKind(kind);
        s.device = device;
        s.host = host;
        s.port = port;
        QCOMPARE(failureOf([&] { printers::checkReceiptPrinterSettings(s); }),
                 message.isEmpty() ? QString() : QStringLiteral("Erro|") + message);
    }
};

// A QCoreApplication suffices here because no widget is made. The fake printer runs its own event
// loop in its thread.
QTEST_GUILESS_MAIN(TstEscPosPrinter)
#include "tst_escpos_printer.moc"
