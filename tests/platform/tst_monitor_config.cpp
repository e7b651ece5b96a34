// PING.INI as the program writes it and the server monitor reads it.
#include "platform/install_root.h"
#include "platform/monitor_config.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares as empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The whole file as the configuration screen writes it, byte for byte: three sections in this
// order, CRLF line ends, and the server as site1.
const QByteArray FullFile = "[settings]\r\ntime=5\r\nactive=1\r\npopup=0\r\nwavefile=\r\n"
                            "[fail]\r\ncommand=\r\nfailcount=0\r\n"
                            "[sites]\r\nsite1=192.168.0.10\r\n";

} // namespace

class TstMonitorConfig : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt in init before each test over the same temporary folder.
    std::unique_ptr<platform::InstallRoot> m_root;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_root = std::make_unique<platform::InstallRoot>(m_dir.path());
        // Every test starts without the file, because the folder is shared across tests.
        QFile::remove(m_root->pingIni());
    }

    void clientConfigurationWritesTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("no file") << QByteArray();
        // Earlier values and the extra site2 are all replaced: writeMonitorConfig rewrites the
        // whole file, so the result equals FullFile whatever was there.
        QTest::newRow("another server, other values")
            << QByteArray("[settings]\r\ntime=9\r\nactive=0\r\npopup=1\r\nwavefile=x.wav\r\n"
                          "[fail]\r\ncommand=x\r\nfailcount=3\r\n"
                          "[sites]\r\nsite1=OUTRO\r\nsite2=MAIS\r\n");
    }
    void clientConfigurationWritesTheWholeFile()
    {
        QFETCH(QByteArray, before);
        if (!before.isEmpty())
            writeFile(m_root->pingIni(), before);
        QVERIFY(platform::writeMonitorConfig(*m_root, QStringLiteral("192.168.0.10")));
        QCOMPARE(contents(m_root->pingIni()), FullFile);
    }

    void startupRewritesOnlyTheSite_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // With no file, writeMonitorSite writes only the sites section.
        QTest::newRow("no file") << QByteArray() << QByteArray("[sites]\r\nsite1=SERVIDOR\r\n");
        QTest::newRow("written by the configuration screen")
            << FullFile << QByteArray(FullFile).replace("site1=192.168.0.10", "site1=SERVIDOR");
        // Only site1 survives, and the sites section is moved after the others: [sites] with A and
        // B ahead of [settings] becomes [settings] followed by [sites] with site1=SERVIDOR.
        QTest::newRow("other sites are erased")
            << QByteArray("[sites]\r\nsite1=A\r\nsite2=B\r\n[settings]\r\ntime=7\r\n")
            << QByteArray("[settings]\r\ntime=7\r\n[sites]\r\nsite1=SERVIDOR\r\n");
    }
    void startupRewritesOnlyTheSite()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            writeFile(m_root->pingIni(), before);
        QVERIFY(platform::writeMonitorSite(*m_root, QStringLiteral("SERVIDOR")));
        QCOMPARE(contents(m_root->pingIni()), after);
    }

    void monitorReadsWhatWasWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("failCount");
        QTest::addColumn<QString>("site");
        // Without a file the reader gives the defaults: 5 seconds, active, no failures counted and
        // no site.
        QTest::newRow("no file") << QByteArray() << 5 << true << 0 << QString();
        QTest::newRow("as written") << FullFile << 5 << true << 0 << QStringLiteral("192.168.0.10");
        // Section and key names match without regard to case, and a site with a port is kept as
        // written.
        QTest::newRow("own values, other spelling")
            << QByteArray(
                   "[SETTINGS]\r\nTime=2\r\nActive=0\r\n[Fail]\r\nFAILCOUNT=4\r\n[Sites]\r\nSite1=127.0.0.1:3051\r\n")
            << 2 << false << 4 << QStringLiteral("127.0.0.1:3051");
    }
    void monitorReadsWhatWasWritten()
    {
        QFETCH(QByteArray, file);
        if (!file.isEmpty())
            writeFile(m_root->pingIni(), file);
        const platform::MonitorConfig config = platform::MonitorConfig::read(*m_root);
        QTEST(config.intervalSeconds, "interval");
        QTEST(config.active, "active");
        QTEST(config.failCount, "failCount");
        QTEST(config.site, "site");
    }

    // An interval beyond what the timer counts in milliseconds would wrap
    // (to a short or a negative one, which stops the monitor).
    void intervalStaysWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<int>("seconds");
        QTest::newRow("lowest") << QByteArray("1") << 1;
        QTest::newRow("highest") << QByteArray("3600") << 3600;
        // Values below 1, zero and negatives included, are raised to 1.
        QTest::newRow("zero") << QByteArray("0") << 1;
        QTest::newRow("negative") << QByteArray("-5") << 1;
        // Anything above 3600 is held at an hour.
        QTest::newRow("an hour and a second") << QByteArray("3601") << 3600;
        // 4294968 s is 4294968000 ms, which a 32-bit count wraps to 4294968000 − 4294967296 = 704
        // ms; the cap keeps it at 3600 s instead.
        QTest::newRow("wraps to 0.7 s in 32 bits") << QByteArray("4294968") << 3600;
        // 3000000 s is 3000000000 ms, above the signed 32-bit maximum 2147483647, so it would turn
        // negative.
        QTest::newRow("wraps negative in 32 bits") << QByteArray("3000000") << 3600;
        QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << 3600;
        // A value too large for a 64-bit number is expected to give the default 5, the same as a
        // missing file.
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << 5;
    }
    void intervalStaysWithinBounds()
    {
        QFETCH(QByteArray, time);
        QFETCH(int, seconds);
        writeFile(m_root->pingIni(), "[settings]\r\ntime=" + time + "\r\n");
        const platform::MonitorConfig config = platform::MonitorConfig::read(*m_root);
        QCOMPARE(config.intervalSeconds, seconds);
        // The expected duration is computed in 64 bits, so the check itself cannot wrap.
        QCOMPARE(config.interval(), std::chrono::milliseconds(qint64(seconds) * 1000));
    }
};

QTEST_APPLESS_MAIN(TstMonitorConfig)
#include "tst_monitor_config.moc"
