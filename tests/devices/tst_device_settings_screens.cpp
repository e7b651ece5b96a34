// The scale and customer-display settings screens offscreen: what they save
// for the terminal, and their test buttons against a pseudo-terminal.
#include "devices/fake_scale.h"

#include "devices/customer_display_settings.h"
#include "devices/scale_settings.h"
#include "devices/ui/tfconfigbalserial.h"
#include "devices/ui/tfconfigvisor.h"
#include "platform/ini_file.h"
#include "platform/testing/recording_message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using platform::testing::RecordingMessageService;
using test_devices::FakeScale;
using test_devices::PtyPair;

namespace {

template <typename Screen>
struct Opened {
    explicit Opened(const QString& root) : screen(messages, platform::InstallRoot(root)) { screen.show(); }
    template <typename W>
    W* field(const char* name) const
    {
        W* w = screen.template findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    void click(const char* button) { QTest::mouseClick(field<QPushButton>(button), Qt::LeftButton); }
    QString last() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }

    RecordingMessageService messages;
    Screen screen;
};

} // namespace

class TstDeviceSettingsScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scaleSavedAndTested()
    {
        // The temporary directory is the install root. The terminal settings file ConfigZoz.ini is
        // written inside it and removed along with it when the test ends.
        QTemporaryDir root;
        PtyPair pty;
        // In asked mode the fake scale answers the test button with one framed reading, "02500".
        // Read with three decimals, that is 2,500 kg.
        FakeScale scale(pty, FakeScale::Kind::Asked,
                        {"\x02"
                         "02500\x03"});
        {
            // The inner scope destroys this screen before the file is read back. The saved values
            // are then checked from disk alone, not from a screen still alive.
            Opened<devices::TFConfigBalSerial> s(root.path());
            s.field<QCheckBox>("cbAtiva")->setChecked(true);
            s.field<QLineEdit>("edPorta")->setText(pty.path());
            // Index 2 of the parity combo is the one that reads back below as Parity::Odd.
            s.field<QComboBox>("cbParidade")->setCurrentIndex(2);
            s.field<QSpinBox>("edTempoLimite")->setValue(800);
            // Tried as shown, before saving.
            s.click("btTestar");
            // The test button reads the scale with the port, parity and time-out now in the
            // fields. Nothing has been written to the settings file yet at this point.
            QCOMPARE(s.last(), QStringLiteral("Peso lido na balança: 2,500 kg"));
            s.click("btSalvar");
            QCOMPARE(s.last(), QStringLiteral("Gravação efetuada com sucesso!"));
        }
        // The values are read back through the same settings reader the device code uses, from the
        // file under the install root.
        const devices::ScaleSettings saved =
            devices::readScaleSettings(platform::IniFile(root.filePath(QStringLiteral("ConfigZoz.ini"))));
        QVERIFY(saved.enabled);
        QCOMPARE(saved.line.device, pty.path());
        QCOMPARE(saved.line.parity, devices::Parity::Odd);
        QCOMPARE(saved.timeoutMs, 800);

        // A fresh screen over the same root must load exactly the settings that were saved,
        // compared field for field.
        Opened<devices::TFConfigBalSerial> again(root.path());
        QCOMPARE(again.screen.shown(), saved);
        // A scale in use needs its port.
        again.field<QLineEdit>("edPorta")->clear();
        // The scale is still enabled here, so saving with an empty port is refused.
        again.click("btSalvar");
        QVERIFY2(again.last().startsWith(QStringLiteral("Informe a porta serial da balança")),
                 qPrintable(again.last()));
        // The refused save must leave the file as it was after the first save.
        QCOMPARE(devices::readScaleSettings(platform::IniFile(root.filePath(QStringLiteral("ConfigZoz.ini")))), saved);
    }

    void scaleTestTellsWhatWentWrong()
    {
        QTemporaryDir root;
        PtyPair pty;
        // An all-"S" frame is the scale's overload answer. The refusals table of the reader test
        // expects the same text for it.
        FakeScale scale(pty, FakeScale::Kind::Asked, {"\x02SSSSS\x03"});
        Opened<devices::TFConfigBalSerial> s(root.path());
        s.field<QLineEdit>("edPorta")->setText(pty.path());
        s.click("btTestar");
        // The test button shows the reader's own refusal text, so the operator learns the cause.
        QCOMPARE(s.last(), QStringLiteral("Peso acima da capacidade da balança."));
    }

    void displaySavedAndTested()
    {
        QTemporaryDir root;
        PtyPair pty;
        {
            Opened<devices::TFConfigVisor> s(root.path());
            // With no display type chosen yet, the test button refuses and tells the operator to
            // choose one.
            s.click("btTestar");
            QCOMPARE(s.last(), QStringLiteral("Escolha o tipo de visor para testar."));
            // The combo's indices follow the values of CustomerDisplayKind, so casting the enum
            // selects that kind.
            s.field<QComboBox>("cbTipo")->setCurrentIndex(int(devices::CustomerDisplayKind::Serial));
            // The serial kind enables the speed combo and disables the address field. Network does
            // the reverse below.
            QVERIFY(s.field<QComboBox>("cbVelocidade")->isEnabled());
            QVERIFY(!s.field<QLineEdit>("edEndereco")->isEnabled());
            s.field<QLineEdit>("edPorta")->setText(pty.path());
            s.click("btTestar");
            QCOMPARE(s.last(), QStringLiteral("Texto de teste enviado para o visor do cliente."));
            // The pseudo-terminal records what was written, which proves the test text reached the
            // port and not only a message box.
            QVERIFY(pty.written().contains("TESTE DO VISOR"));
            s.click("btSalvar");
            QCOMPARE(s.last(), QStringLiteral("Gravação efetuada com sucesso!"));
        }
        const devices::CustomerDisplaySettings saved =
            devices::readCustomerDisplaySettings(platform::IniFile(root.filePath(QStringLiteral("ConfigZoz.ini"))));
        QCOMPARE(saved.kind, devices::CustomerDisplayKind::Serial);
        QCOMPARE(saved.line.device, pty.path());

        Opened<devices::TFConfigVisor> again(root.path());
        QCOMPARE(again.screen.shown(), saved);
        // Switching the saved serial display to network makes the address required. Saving without
        // one is refused with the address message.
        again.field<QComboBox>("cbTipo")->setCurrentIndex(int(devices::CustomerDisplayKind::Network));
        QVERIFY(!again.field<QComboBox>("cbVelocidade")->isEnabled());
        again.click("btSalvar");
        QCOMPARE(again.last(), QStringLiteral("Informe o endereço (IP ou nome) do visor do cliente."));
    }
};

QTEST_MAIN(TstDeviceSettingsScreens)
#include "tst_device_settings_screens.moc"
