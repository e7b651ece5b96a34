/*
 * Reads one weight from the counter scale over a serial port and turns each way a reading can fail
 * into an operator message. The settings overload checks the settings and opens the port, then
 * hands off to the port overload. That overload loops until the time-out. For the asking protocols
 * it sends a request, and asks again when the scale stays silent or reports a weight still
 * settling. For the continuous protocol it only listens. Incoming bytes build up in one buffer
 * that takeWeightFrame drains frame by frame. After the time-out, the last state seen and whether
 * any bytes arrived choose the message that is thrown.
 */
#include "devices/scale_reader.h"

#include "devices/scale_frames.h"
#include "devices/serial_port.h"
#include "platform/operation_error.h"

#include <QThread>

namespace devices {

namespace {

// A scale that ignored a request is asked again after this long.
constexpr int AskAgainMs = 500;
// The pause before asking again for a weight that was still settling.
constexpr int SettlePauseMs = 100;

// Scale refusals carry a warning icon and the scale's caption, while the serial port's own
// failures use the error icon.
platform::OperationError refused(const QString& text)
{
    return {platform::MessageIcon::Warning, QStringLiteral("Balança"), text};
}

} // namespace

core::Quantity readWeight(const ScaleSettings& settings)
{
    checkScaleSettings(settings);
    // The port closes when this function returns or throws, because SerialPort closes its
    // descriptor in its destructor.
    SerialPort port(settings.line, QStringLiteral("a balança"));
    return readWeight(port, settings.protocol, settings.timeoutMs);
}

core::Quantity readWeight(SerialPort& port, ScaleProtocol protocol, int timeoutMs)
{
    // Only the continuous protocol sends on its own; the other protocols answer only when asked.
    const bool asking = protocol != ScaleProtocol::Continuous;
    const QDeadlineTimer deadline(timeoutMs);
    // Stale bytes from before this reading are dropped, so the first frame parsed is a current
    // one.
    port.discardInput();
    QByteArray bytes;
    int malformed = 0;
    bool answered = false;
    std::optional<WeightState> last;
    bool askNow = true;
    QDeadlineTimer askWindow = deadline;
    while (!deadline.hasExpired()) {
        if (asking && askNow) {
            port.write(QByteArray(1, '\x05'));
            askNow = false;
            // Each wait for an answer is capped at AskAgainMs and trimmed to the time left, e.g.
            // with 300 ms left the window is 300 ms.
            askWindow = QDeadlineTimer(qMin<qint64>(AskAgainMs, deadline.remainingTime()));
        }
        const QByteArray chunk = port.read(asking ? askWindow : deadline);
        // A silent window means the request went unanswered, so the next pass asks again; the
        // continuous protocol simply keeps waiting on the whole deadline.
        if (chunk.isEmpty()) {
            askNow = true;
            continue;
        }
        answered = true;
        bytes += chunk;
        bool settling = false;
        // Every complete frame in the buffer is handled in order, so a later frame in the same
        // chunk decides over an earlier unstable one.
        while (const std::optional<WeightFrame> frame = takeWeightFrame(protocol, bytes, malformed)) {
            last = frame->state;
            switch (frame->state) {
            case WeightState::Stable:
                // A stable reading of zero means nothing is on the scale, and it is refused rather
                // than returned.
                if (frame->weight.units() > 0)
                    return frame->weight;
                throw refused(
                    QStringLiteral("A balança está sem peso.\r\nColoque o produto na balança e tente novamente."));
            case WeightState::Overload:
                throw refused(QStringLiteral("Peso acima da capacidade da balança."));
            case WeightState::Negative:
                throw refused(QStringLiteral("A balança indica peso negativo.\r\nVerifique a tara e tente novamente."));
            case WeightState::Unstable:
                settling = true;
                break;
            }
        }
        // The pause keeps requests from flooding a scale that is still settling; it never runs
        // past the deadline.
        if (asking && settling) {
            QThread::msleep(ulong(qMin<qint64>(SettlePauseMs, deadline.remainingTime())));
            askNow = true;
        }
    }
    // An unstable last frame takes precedence: the scale was talking but never settled.
    if (last == WeightState::Unstable)
        throw refused(QStringLiteral("O peso não estabilizou.\r\nAguarde a balança parar e tente novamente."));
    // Bytes arrived or frames were dropped, yet no frame gave a state, which points to a wrong
    // protocol or speed.
    if (answered || malformed > 0)
        throw refused(QStringLiteral("A balança respondeu em um formato não reconhecido.\r\n"
                                     "Verifique o protocolo e a velocidade configurados para a balança."));
    throw refused(QStringLiteral("A balança não respondeu.\r\nVerifique se ela está ligada e conectada."));
}

} // namespace devices
