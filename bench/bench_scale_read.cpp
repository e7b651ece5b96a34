// Times one weight read from the counter scale at 9600 baud, the scale
// played on a pseudo-terminal that sends each byte in the time the line
// takes (1042 µs, 8N1):
//
//   balcora-bench-scale-read [N] [ANSWER_DELAY_MS]
//
// N reads of each protocol (500): asked (ENQ, then STX + 5 digits + ETX
// after the scale's own delay, 0 ms unless given) and continuous (lines sent
// back to back). Prints the median, p95 and maximum of each.
#include "devices/fake_scale.h"

#include "devices/scale_reader.h"
#include "devices/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <thread>

namespace {

QTextStream out(stdout);

constexpr int ByteMicros = 1042;

double percentile(QList<double> ms, double p)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(std::min<qsizetype>(ms.size() - 1, qsizetype(p * double(ms.size()))));
}

void run(const char* name, devices::ScaleProtocol protocol, test_devices::FakeScale::Kind kind,
         const QByteArray& answer, int reads, int answerDelayMs)
{
    test_devices::PtyPair pty;
    test_devices::FakeScale scale(pty, kind, {answer}, ByteMicros, 0);
    scale.answerAfter(answerDelayMs);
    devices::SerialLine line;
    line.device = pty.path();
    devices::SerialPort port(line, QStringLiteral("a balança"));
    QList<double> times;
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer clock;
        clock.start();
        devices::readWeight(port, protocol, 2000);
        times << double(clock.nsecsElapsed()) / 1e6;
    }
    out << name << ": " << reads << " reads, median " << QString::number(percentile(times, 0.5), 'f', 1) << " ms, p95 "
        << QString::number(percentile(times, 0.95), 'f', 1) << " ms, max "
        << QString::number(*std::max_element(times.begin(), times.end()), 'f', 1) << " ms\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int delay = argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    run("asked (ENQ, 5 digits)", devices::ScaleProtocol::Enquiry5, test_devices::FakeScale::Kind::Asked,
        QByteArray("\x02"
                   "01234\x03"),
        reads, delay);
    run("continuous", devices::ScaleProtocol::Continuous, test_devices::FakeScale::Kind::Continuous,
        QByteArray("ST,GS,+  1.234kg\r\n"), reads, delay);
    return 0;
}
