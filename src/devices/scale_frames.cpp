/*
 * Cuts weight readings out of the bytes a scale sends, one frame per call, and leaves any
 * unfinished tail in the buffer for the next call. The continuous protocol sends text lines ended
 * by CR or LF. The enquiry protocols wrap a fixed number of characters between STX and ETX.
 * Anything that cannot be read as a frame is dropped and counted in malformed, which the caller
 * owns and which is only ever increased.
 */
#include "devices/scale_frames.h"

#include <QRegularExpression>

#include <algorithm>

namespace devices {

namespace {

constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
// A line longer than this without its end is noise, not a frame.
constexpr qsizetype MaxLine = 64;

// Requires at least one byte, so an empty text never counts as a state marker.
bool allOf(const QByteArray& text, char c) { return !text.isEmpty() && text.count(c) == text.size(); }

std::optional<WeightFrame> enquiryFrame(const QByteArray& body, int digits)
{
    if (body.size() != digits)
        return std::nullopt;
    if (allOf(body, 'I'))
        return WeightFrame{WeightState::Unstable, {}};
    if (allOf(body, 'S'))
        return WeightFrame{WeightState::Overload, {}};
    if (allOf(body, 'N'))
        return WeightFrame{WeightState::Negative, {}};
    if (!std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The digits are read with three decimals, so 01250 becomes 1,250.
    return WeightFrame{WeightState::Stable, core::Quantity::fromScaled(body.toLongLong(), 3)};
}

std::optional<WeightFrame> continuousFrame(const QByteArray& line)
{
    // Accepts a state, an optional two-letter field, a sign, up to six digits with up to three
    // decimals after a point or comma, and an optional KG. Example: "ST,GS,+  1.250 KG".
    static const QRegularExpression Pattern(
        QStringLiteral("^(ST|US|OL)[ ,]*(?:[A-Z]{2}[ ,]*)?([+-]?) *([0-9]{1,6}(?:[.,][0-9]{1,3})?) *(KG)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = Pattern.match(QString::fromLatin1(line.trimmed()));
    if (!m.hasMatch())
        return std::nullopt;
    const QString state = m.captured(1).toUpper();
    if (state == QLatin1String("OL"))
        return WeightFrame{WeightState::Overload, {}};
    if (state == QLatin1String("US"))
        return WeightFrame{WeightState::Unstable, {}};
    // A minus sign reports Negative with no weight. A plus sign, or no sign, reads as stable.
    if (m.captured(2) == QLatin1String("-"))
        return WeightFrame{WeightState::Negative, {}};
    QString number = m.captured(3);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    // Example: "1,25" becomes "1.25", so places is 2 and 125 is scaled by 2. A number without a
    // point is taken as whole units.
    const int places = point < 0 ? 0 : int(number.size() - point - 1);
    number.remove(QLatin1Char('.'));
    return WeightFrame{WeightState::Stable, core::Quantity::fromScaled(number.toLongLong(), places)};
}

} // namespace

std::optional<WeightFrame> takeWeightFrame(ScaleProtocol protocol, QByteArray& bytes, int& malformed)
{
    for (;;) {
        if (protocol == ScaleProtocol::Continuous) {
            qsizetype end = -1;
            // The first CR or LF ends the line. In a CR LF pair, the LF leaves an empty line that
            // the next pass skips.
            for (qsizetype i = 0; i < bytes.size() && end < 0; ++i)
                if (bytes[i] == '\r' || bytes[i] == '\n')
                    end = i;
            if (end < 0) {
                // A tail longer than MaxLine bytes with no end is discarded as noise and counted
                // once. Shorter tails wait for more bytes.
                if (bytes.size() > MaxLine) {
                    bytes.clear();
                    ++malformed;
                }
                return std::nullopt;
            }
            const QByteArray line = bytes.left(end);
            bytes.remove(0, end + 1);
            if (line.trimmed().isEmpty())
                continue;
            if (const auto frame = continuousFrame(line))
                return frame;
            ++malformed;
            continue;
        }

        // Bytes before STX are junk, and a buffer with no STX at all is dropped whole.
        const qsizetype start = bytes.indexOf(Stx);
        if (start < 0) {
            if (!bytes.isEmpty())
                ++malformed;
            bytes.clear();
            return std::nullopt;
        }
        if (start > 0) {
            ++malformed;
            bytes.remove(0, start);
        }
        const qsizetype end = bytes.indexOf(Etx, 1);
        const qsizetype nextStart = bytes.indexOf(Stx, 1);
        // A second STX before the ETX means the first frame lost its end, so reading resumes at
        // the later STX.
        if (nextStart >= 0 && (end < 0 || nextStart < end)) {
            // A frame cut short by the next one.
            ++malformed;
            bytes.remove(0, nextStart);
            continue;
        }
        if (end < 0) {
            if (bytes.size() > MaxLine) {
                bytes.clear();
                ++malformed;
            }
            return std::nullopt;
        }
        const QByteArray body = bytes.mid(1, end - 1);
        bytes.remove(0, end + 1);
        // Enquiry6 frames carry six characters and the other enquiry protocols five. A body of the
        // wrong length or content is counted, and the loop goes on to the next frame.
        if (const auto frame = enquiryFrame(body, protocol == ScaleProtocol::Enquiry6 ? 6 : 5))
            return frame;
        ++malformed;
    }
}

} // namespace devices
