// The network probe: only loopback addresses are used.
#include "platform/reachability_probe.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <unistd.h>

namespace {

// Whether this system lets an ordinary process send ICMP echoes.
bool icmpSocketsAllowed()
{
    // This kernel setting holds the lowest and highest group IDs allowed to open ICMP datagram
    // sockets; the process's own group must fall between them.
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ping_group_range"));
    if (!range.open(QIODevice::ReadOnly))
        return false;
    // simplified collapses the whitespace between the two bounds to one space, so split yields
    // exactly two parts.
    const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
    const long group = static_cast<long>(getgid());
    // An unreadable file or anything but two numbers counts as not allowed, which skips the echo
    // test.
    return bounds.size() == 2 && bounds[0].toLong() <= group && group <= bounds[1].toLong();
}

} // namespace

class TstReachabilityProbe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void portTargetsAnswerWhileSomethingListens()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        // A host:port target makes the probe try that TCP port on loopback.
        const QString target = QStringLiteral("127.0.0.1:%1").arg(listener.serverPort());
        platform::SystemReachabilityProbe probe;
        QVERIFY(probe.answers(target));
        listener.close();
        // Closing the listener must turn the answer false, showing the result comes from the live
        // port.
        QVERIFY(!probe.answers(target));
    }

    void unknownTargetsNeverAnswer_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown name") << QStringLiteral("no-such-host.invalid");
        QTest::newRow("unknown name with port") << QStringLiteral("no-such-host.invalid:3050");
    }
    void unknownTargetsNeverAnswer()
    {
        QFETCH(QString, target);
        platform::SystemReachabilityProbe probe;
        // The 500 ms limit keeps lookups of the reserved .invalid name from stalling the test.
        QVERIFY(!probe.answers(target, std::chrono::milliseconds(500)));
    }

    void loopbackAnswersTheEcho()
    {
        if (!icmpSocketsAllowed())
            QSKIP("this system refuses ICMP datagram sockets; the probe falls back to the database port");
        platform::SystemReachabilityProbe probe;
        QVERIFY(probe.answers(QStringLiteral("127.0.0.1")));
    }
};

QTEST_GUILESS_MAIN(TstReachabilityProbe)
#include "tst_reachability_probe.moc"
