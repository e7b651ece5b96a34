// The counter scale read through a pseudo-terminal that plays the scale.
#include "devices/fake_scale.h"

#include "core/ptbr.h"
#include "devices/scale_frames.h"
#include "devices/scale_reader.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using core::Quantity;
using devices::ScaleProtocol;
using test_devices::FakeScale;
using test_devices::PtyPair;

namespace {

// Each asked-mode frame sits between these two delimiters. framed wraps a body in them.
const QByteArray Stx("\x02");
const QByteArray Etx("\x03");

QByteArray framed(const char* body) { return Stx + body + Etx; }

// Builds enabled settings pointing at the pseudo-terminal's device. Line fields not set here keep
// their struct defaults. The 600 ms default time-out is what the refusals test measures against.
devices::ScaleSettings scaleOn(const PtyPair& pty, ScaleProtocol protocol, int timeoutMs = 600)
{
    devices::ScaleSettings s;
    s.enabled = true;
    s.line.device = pty.path();
    s.protocol = protocol;
    s.timeoutMs = timeoutMs;
    return s;
}

// The message of the refusal, or "" when a weight was read.
QString refusal(const devices::ScaleSettings& settings)
{
    // readWeight reports a refusal by throwing OperationError. The weight it returns is thrown
    // away here. Any other exception passes through and fails the test.
    try {
        devices::readWeight(settings);
        return {};
    } catch (const platform::OperationError& e) {
        return e.text();
    }
}

} // namespace

// Registered so the protocol can be a QTest data column.
Q_DECLARE_METATYPE(ScaleProtocol)

class TstScaleReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stableWeights_data()
    {
        QTest::addColumn<ScaleProtocol>("protocol");
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QString>("weight");
        // Enquiry5 frames carry five digits read with three decimals, so "01234" becomes 1,234.
        // Enquiry6 reads six digits, so "012345" becomes 12,345.
        const auto asked = ScaleProtocol::Enquiry5;
        QTest::newRow("five digits") << asked << QList<QByteArray>{framed("01234")} << "1,234";
        QTest::newRow("six digits") << ScaleProtocol::Enquiry6 << QList<QByteArray>{framed("012345")} << "12,345";
        // Unstable answers are passed over while the time-out lasts. The third, stable answer is
        // the one taken.
        QTest::newRow("settles after two unstable answers")
            << asked << QList<QByteArray>{framed("IIIII"), framed("IIIII"), framed("00500")} << "0,500";
        // Bytes before the start delimiter are skipped, and the frame after them is read.
        QTest::newRow("noise before the frame")
            << asked << QList<QByteArray>{"\xFF\x13zz" + framed("00250")} << "0,250";
        // The first answer is empty, so the fake scale stays silent to the first request. The
        // weight can only arrive if the reader keeps asking.
        QTest::newRow("first request ignored") << asked << QList<QByteArray>{{}, framed("00750")} << "0,750";
        // In continuous mode the scale sends lines unasked. An "ST" line with "+  1.234kg" gives
        // 1,234.
        QTest::newRow("continuous") << ScaleProtocol::Continuous << QList<QByteArray>{"ST,GS,+  1.234kg\r\n"}
                                    << "1,234";
        // The leading "kg\r\n" is the tail of a cut line and is discarded. The "US" line is
        // unstable and the noise line is skipped. The "ST" line with uppercase KG gives 0,995.
        QTest::newRow("continuous settling, noise and a cut line")
            << ScaleProtocol::Continuous
            << QList<QByteArray>{"kg\r\nUS,GS,+  0.980kg\r\n", "\x01\x7f??\r\n", "ST,NT,+000.995KG\r\n"} << "0,995";
        // A comma decimal with no sign is accepted. The value 2,5 is shown at three places as
        // 2,500.
        QTest::newRow("continuous, comma and no sign")
            << ScaleProtocol::Continuous << QList<QByteArray>{"ST 2,5 kg\n"} << "2,500";
    }
    void stableWeights()
    {
        QFETCH(ScaleProtocol, protocol);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QString, weight);
        PtyPair pty;
        const auto kind = protocol == ScaleProtocol::Continuous ? FakeScale::Kind::Continuous : FakeScale::Kind::Asked;
        FakeScale scale(pty, kind, answers, 1042, 30);
        // The weight is compared as pt-BR text, so the comma and the three decimals are part of
        // the expectation. The 2000 ms time-out leaves room for the settling rows.
        QCOMPARE(core::ptbr::quantity(devices::readWeight(scaleOn(pty, protocol, 2000))), weight);
    }

    // Nothing to take: the operator is told why.
    void refusals_data()
    {
        QTest::addColumn<ScaleProtocol>("protocol");
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QString>("message");
        const auto asked = ScaleProtocol::Enquiry5;
        const QString unstable = QStringLiteral("O peso não estabilizou.");
        const QString overload = QStringLiteral("Peso acima da capacidade da balança.");
        const QString garbage = QStringLiteral("A balança respondeu em um formato não reconhecido.");
        // Only a prefix of each message is checked. The refusal text may go on with detail after
        // it.
        QTest::newRow("unstable") << asked << QList<QByteArray>{framed("IIIII")} << unstable;
        QTest::newRow("overload") << asked << QList<QByteArray>{framed("SSSSS")} << overload;
        QTest::newRow("negative") << asked << QList<QByteArray>{framed("NNNNN")} << "A balança indica peso negativo.";
        QTest::newRow("zero") << asked << QList<QByteArray>{framed("00000")} << "A balança está sem peso.";
        // An empty list of answers means the scale never answers any request.
        QTest::newRow("silence") << asked << QList<QByteArray>{} << "A balança não respondeu.";
        QTest::newRow("garbage bytes") << asked << QList<QByteArray>{"\xFF\xFE\x13\x11garbage"} << garbage;
        // The frame length must match the protocol: a six-digit frame counts as garbage to a
        // five-digit reader.
        QTest::newRow("frame of the other length") << asked << QList<QByteArray>{framed("012345")} << garbage;
        QTest::newRow("letters in the weight") << asked << QList<QByteArray>{framed("01A34")} << garbage;
        // Bytes did arrive but the frame never closed. At the time-out this is reported as an
        // unrecognized format, not as silence.
        QTest::newRow("frame never closed") << asked << QList<QByteArray>{Stx + "01234"} << garbage;
        QTest::newRow("continuous unstable")
            << ScaleProtocol::Continuous << QList<QByteArray>{"US,GS,+  1.234kg\r\n"} << unstable;
        QTest::newRow("continuous overload")
            << ScaleProtocol::Continuous << QList<QByteArray>{"OL,GS,+  9.999kg\r\n"} << overload;
        QTest::newRow("continuous garbage")
            << ScaleProtocol::Continuous << QList<QByteArray>{"\x80\x81\x82 hello\r\n"} << garbage;
        QTest::newRow("continuous silence")
            << ScaleProtocol::Continuous << QList<QByteArray>{} << "A balança não respondeu.";
        // An asked-mode frame arriving as a line on a continuous stream is not taken as a reading.
        QTest::newRow("asked frames to a continuous reader")
            << ScaleProtocol::Continuous << QList<QByteArray>{framed("01234") + "\r\n"} << garbage;
    }
    void refusals()
    {
        QFETCH(ScaleProtocol, protocol);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QString, message);
        PtyPair pty;
        const auto kind = protocol == ScaleProtocol::Continuous ? FakeScale::Kind::Continuous : FakeScale::Kind::Asked;
        FakeScale scale(pty, kind, answers, 0, 30);
        QElapsedTimer clock;
        clock.start();
        // Every refusal runs with a 600 ms time-out, which the elapsed-time check below bounds at
        // 1500 ms.
        const QString text = refusal(scaleOn(pty, protocol, 600));
        QVERIFY2(text.startsWith(message), qPrintable(text));
        // The time-out bounds every reading.
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    }

    void lineLostMidAnswer()
    {
        PtyPair pty;
        // The scale starts answering and then hangs up partway through the frame. The reader must
        // report the interrupted line with its device path, not a time-out or garbage.
        FakeScale scale(pty, FakeScale::Kind::Asked, {framed("01234")}, 1042);
        scale.hangUpAfter(3);
        const QString text = refusal(scaleOn(pty, ScaleProtocol::Enquiry5, 2000));
        QVERIFY2(text.startsWith(QStringLiteral("A comunicação com a balança em %1 foi interrompida.").arg(pty.path())),
                 qPrintable(text));
    }

    // A weight is never taken from what the scale said before the request.
    void oldAnswersAreDropped()
    {
        PtyPair pty;
        const QByteArray stale = framed("09999");
        // The stale frame is written to the master end before the fake scale starts. It waits in
        // the buffer ahead of the request. If the reader did not discard input pending before the
        // request, it would read 9,999.
        QCOMPARE(::write(pty.master(), stale.constData(), size_t(stale.size())), ssize_t(stale.size()));
        FakeScale scale(pty, FakeScale::Kind::Asked, {framed("00100")});
        // fromScaled(100, 3) is 0,100, the answer given after the request.
        QCOMPARE(devices::readWeight(scaleOn(pty, ScaleProtocol::Enquiry5)), Quantity::fromScaled(100, 3));
    }

    void portThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("message");
        // Three ways a port cannot be used: a path that does not exist, a path that exists but is
        // not a serial port, and a blank port that counts as none given.
        QTest::newRow("missing") << "/dev/ttyNONE7"
                                 << "A balança não foi encontrada em /dev/ttyNONE7.";
        QTest::newRow("not a serial port") << "/dev/null"
                                           << "/dev/null não é uma porta serial";
        QTest::newRow("none given") << "  "
                                    << "Informe a porta serial da balança";
    }
    void portThatCannotBeUsed()
    {
        QFETCH(QString, device);
        QFETCH(QString, message);
        devices::ScaleSettings s;
        s.line.device = device;
        const QString text = refusal(s);
        QVERIFY2(text.startsWith(message), qPrintable(text));
    }

    // Frames split anywhere come together; a frame cut by the next is dropped.
    void framesAcrossChunks()
    {
        // bytes is the buffer that takeWeightFrame consumes from. malformed counts the frames it
        // drops.
        QByteArray bytes;
        int malformed = 0;
        // framed("00") is too short for Enquiry5 and is dropped as malformed. The unstable frame
        // and the stable 1,500 frame follow it.
        const QByteArray stream = framed("00") + framed("IIIII") + framed("01500");
        QList<devices::WeightFrame> frames;
        // Feeding one byte at a time makes every split point occur. After each byte the inner loop
        // drains every frame that is complete.
        for (const char c : stream) {
            bytes.append(c);
            while (const auto f = devices::takeWeightFrame(ScaleProtocol::Enquiry5, bytes, malformed))
                frames << *f;
        }
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].state, devices::WeightState::Unstable);
        QCOMPARE(frames[1], (devices::WeightFrame{devices::WeightState::Stable, Quantity::fromScaled(1500, 3)}));
        QCOMPARE(malformed, 1);
        // Every byte is consumed, the dropped frame's included, so nothing is left to stall the
        // next reading.
        QVERIFY(bytes.isEmpty());
    }

    void settingsKeptInTheTerminalSettings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConfigZoz.ini"));
        devices::ScaleSettings s;
        s.enabled = true;
        // The aggregate fills the line fields in order: device, baud 4800, data bits 7, even
        // parity, then 2.
        s.line = {QStringLiteral("/dev/ttyS1"), 4800, 7, devices::Parity::Even, 2};
        s.protocol = ScaleProtocol::Continuous;
        s.timeoutMs = 1500;
        {
            platform::IniFile ini(path);
            devices::writeScaleSettings(ini, s);
            // The inner scope saves and releases this IniFile before a fresh one reads the file,
            // so the round trip goes through the file on disk.
            QVERIFY(ini.save());
        }
        QCOMPARE(devices::readScaleSettings(platform::IniFile(path)), s);

        // Values no port takes read as the defaults; the time-out stays in its range.
        {
            platform::IniFile ini(path);
            // Each bad value is checked below. Baud 1234 reads as 9600, data bits 5 read as 8,
            // protocol "XYZ" reads as Enquiry5, and time-out 999999 is clamped to MaxTimeoutMs.
            ini.writeString(QStringLiteral("BALANCASERIAL"), QStringLiteral("VELOCIDADE"), QStringLiteral("1234"));
            ini.writeString(QStringLiteral("BALANCASERIAL"), QStringLiteral("BITSDADOS"), QStringLiteral("5"));
            ini.writeString(QStringLiteral("BALANCASERIAL"), QStringLiteral("PROTOCOLO"), QStringLiteral("XYZ"));
            ini.writeString(QStringLiteral("BALANCASERIAL"), QStringLiteral("TEMPOLIMITE"), QStringLiteral("999999"));
            QVERIFY(ini.save());
        }
        const devices::ScaleSettings read = devices::readScaleSettings(platform::IniFile(path));
        QCOMPARE(read.line.baud, 9600);
        QCOMPARE(read.line.dataBits, 8);
        QCOMPARE(read.protocol, ScaleProtocol::Enquiry5);
        QCOMPARE(read.timeoutMs, devices::ScaleSettings::MaxTimeoutMs);
    }
};

QTEST_GUILESS_MAIN(TstScaleReader)
#include "tst_scale_reader.moc"
