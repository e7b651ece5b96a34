// The customer display's texts and the bytes a pseudo-terminal captures.
#include "devices/fake_scale.h"

#include "devices/customer_display.h"
#include "platform/operation_error.h"

#include <QTest>

using core::Money;
using core::Quantity;
using devices::DisplayText;
using test_devices::PtyPair;

Q_DECLARE_METATYPE(DisplayText)

namespace {

// The bytes expected before the text of display line `line`; the line number goes in as a raw
// byte.
QByteArray at(int line) { return QByteArray("\x1F\x24\x01") + char(line); }

// Settings for a serial display on the pty's slave path. The code page is Pc860 unless a test asks
// for another.
devices::CustomerDisplaySettings serialDisplay(const PtyPair& pty, printers::CodePage page = printers::CodePage::Pc860)
{
    devices::CustomerDisplaySettings s;
    s.kind = devices::CustomerDisplayKind::Serial;
    s.line.device = pty.path();
    s.codePage = page;
    return s;
}

} // namespace

class TstCustomerDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<DisplayText>("text");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("bottom");
        QTest::newRow("idle") << devices::idleText() << "    CAIXA LIVRE"
                              << "";
        // Quantity 1234 at scale 3 shows as 1,234 and 3702 at scale 2 as R$ 37,02. Eight
        // characters, four spaces and eight more fill the 20 columns.
        QTest::newRow("weighed item") << devices::itemText(QStringLiteral("QUEIJO MINAS"),
                                                           Quantity::fromScaled(1234, 3), QStringLiteral("KG"),
                                                           Money::fromScaled(3702, 2))
                                      << "QUEIJO MINAS"
                                      << "1,234 KG    R$ 37,02";
        // The unit's trailing space is dropped: "2 UN", eight spaces and "R$ 40,00" make 20
        // columns.
        QTest::newRow("whole units") << devices::itemText(QStringLiteral("ARROZ"), Quantity::fromInt(2),
                                                          QStringLiteral("UN "), Money::fromScaled(4000, 2))
                                     << "ARROZ"
                                     << "2 UN        R$ 40,00";
        // No room for the amount: the price alone, which matters most.
        QTest::newRow("price too long for the amount")
            << devices::itemText(QStringLiteral("TV"), Quantity::fromScaled(12345, 3), QStringLiteral("KG"),
                                 Money::fromScaled(123456789, 2))
            << "TV"
            << "     R$ 1.234.567,89";
        // The amount is aligned to the right of the 20 columns: twelve spaces and then "R$ 59,25".
        QTest::newRow("total") << devices::totalText(Money::fromScaled(5925, 2)) << "TOTAL"
                               << "            R$ 59,25";
        QTest::newRow("change") << devices::changeText(Money::fromScaled(75, 2)) << "TROCO"
                                << "             R$ 0,75";
    }
    void texts()
    {
        QFETCH(DisplayText, text);
        QFETCH(QString, top);
        QFETCH(QString, bottom);
        QCOMPARE(text.top, top);
        QCOMPARE(text.bottom, bottom);
    }

    // Each line goes to its place in full, cut at 20 columns, accents in the
    // code page's bytes; the display is set up once.
    void bytesOnTheLine()
    {
        PtyPair pty;
        devices::CustomerDisplay display(serialDisplay(pty));
        display.show({QStringLiteral("PÃO FRANCÊS INTEGRAL ESPECIAL"), QStringLiteral("ç")});
        // These set-up bytes come first, once. The last of them follows the code page; it differs
        // for Wpc1252 below.
        QByteArray expected = QByteArray("\x1B\x40\x1B\x74\x03");
        // The top text is cut at 20 characters, which ends it at "INTEGRAL". The one-character
        // bottom line is padded with 19 spaces.
        expected += at(1) + "P\x8EO FRANC\x89S INTEGRAL" + at(2) + "\x87" + QByteArray(19, ' ');
        QCOMPARE(pty.written(), expected);

        display.show(devices::idleText());
        // No set-up bytes this time, and the idle top line is padded out to 20 columns.
        QCOMPARE(pty.written(), at(1) + "    CAIXA LIVRE     " + at(2) + QByteArray(20, ' '));
    }

    void windowsCodePage()
    {
        PtyPair pty;
        devices::CustomerDisplay display(serialDisplay(pty, printers::CodePage::Wpc1252));
        display.show({QStringLiteral("AÇÚCAR"), {}});
        const QByteArray got = pty.written();
        QVERIFY(got.startsWith(QByteArray("\x1B\x40\x1B\x74\x10")));
        QVERIFY(got.contains("A\xC7\xDA"
                             "CAR"));
    }

    // A display that went away fails with its own message.
    void displayGone()
    {
        auto pty = std::make_unique<PtyPair>();
        devices::CustomerDisplaySettings settings = serialDisplay(*pty);
        devices::CustomerDisplay display(settings);
        display.show(devices::idleText());
        // Draining what was written leaves nothing pending on the line when it is pulled.
        pty->written();
        pty->hangUp();
        try {
            display.show(devices::totalText(Money::fromInt(1)));
            QFAIL("shown on a display that is gone");
        } catch (const platform::OperationError& e) {
            // The message names the device path from the settings.
            QVERIFY2(e.text().startsWith(
                         QStringLiteral("O visor do cliente em %1 não respondeu.").arg(settings.line.device)),
                     qPrintable(e.text()));
        }
    }

    void noDisplaySendsNothing()
    {
        // Default settings make an unconfigured display, and show must then return without
        // throwing.
        devices::CustomerDisplay display({});
        QVERIFY(!display.isConfigured());
        display.show(devices::idleText());
    }
};

QTEST_GUILESS_MAIN(TstCustomerDisplay)
#include "tst_customer_display.moc"
