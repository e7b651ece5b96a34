// What the program's connector sends where: only the password-proof login
// plugins are offered to a server, and a local path is opened in-process
// unless balcora.conf asks for this machine's server.
#include "startup_fixture.h"

#include "platform/reachability_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A TCP listener on an ephemeral loopback port that keeps every byte it is
// sent and closes each connection once the peer falls silent (a client
// waiting for the server's answer then gives up).
class RecordingListener {
public:
    // Binding with a zeroed sin_port lets the kernel choose a free port, which getsockname reads
    // back. The thread starts only after m_port is set, and any failed socket call ends the test
    // run.
    RecordingListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 4) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("cannot listen on loopback");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // serve checks m_stop after each 20 ms poll, so join returns soon after any connection in
    // progress falls silent. The socket is closed only after the thread has stopped using it.
    ~RecordingListener()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }

    quint16 port() const { return m_port; }
    // Atomic, so the test thread can read it while serve counts.
    int connections() const { return m_connections; }
    // Copied under the lock because serve appends from its own thread.
    QByteArray received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    // True when poll reports an event on fd before the timeout. A peer that has closed also
    // counts, and the read that follows then returns 0.
    static bool readable(int fd, int milliseconds)
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) > 0;
    }

    // Serves one peer at a time: it reads until the peer is silent for 300 ms or read returns 0 or
    // an error, then closes the peer and goes back to waiting.
    void serve()
    {
        while (!m_stop) {
            if (!readable(m_socket, 20))
                continue;
            const int peer = ::accept(m_socket, nullptr, nullptr);
            if (peer < 0)
                continue;
            ++m_connections;
            char buffer[4096];
            while (readable(peer, 300)) {
                const ssize_t n = ::read(peer, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                std::lock_guard lock(m_mutex);
                m_received.append(buffer, n);
            }
            ::close(peer);
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    QByteArray m_received;
    std::thread m_thread;
};

// The protocol of a connection's own attachment: empty when embedded.
QString protocolOf(data::DataModule& module)
{
    // current_connection limits the row to this connection's own attachment.
    return module.connection()
        .queryValue(QStringLiteral("select trim(MON$REMOTE_PROTOCOL) from MON$ATTACHMENTS "
                                   "where MON$ATTACHMENT_ID = current_connection"))
        .toString();
}

} // namespace

class TstDatabaseConnector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The listener stands in for a remote server that never answers, so connectServer must throw.
    // The bytes it got must contain the database path, offer Srp256, not offer Legacy_Auth and
    // never carry the configured password in the clear. The third connector argument reports that
    // this machine has no local server.
    void serverIsOfferedOnlyPasswordProofLogins()
    {
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        startup_testing::writeFile(root.configFile(), "[Database]\r\nUser=SYSDBA\r\nPassword=segredo\r\n");
        RecordingListener listener;
        startup::FirebirdConnector connector(root, platform::DbCredentials::read(root), [] { return false; });
        data::DataModule server(data::Role::Server);

        const QString database = QStringLiteral("127.0.0.1/%1:/srv/balcora/BALCORA.FDB").arg(listener.port());
        QVERIFY_THROWS_EXCEPTION(data::DbError, connector.connectServer(server, database));

        const QByteArray sent = listener.received();
        QVERIFY2(sent.contains("/srv/balcora/BALCORA.FDB"), "the listener did not receive the connect request");
        QVERIFY(sent.contains("Srp256"));
        QVERIFY(!sent.contains("Legacy_Auth"));
        QVERIFY(!sent.contains("segredo"));
    }

    void localPathUsesThisMachinesServerOnlyWhenConfigured_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("serverAsked");
        QTest::newRow("no balcora.conf") << QByteArray() << false;
        QTest::newRow("login only") << QByteArray("[Database]\r\nUser=sysdba\r\n") << false;
        QTest::newRow("LocalServer=0") << QByteArray("[Database]\r\nLocalServer=0\r\n") << false;
        QTest::newRow("LocalServer=1") << QByteArray("[database]\r\nlocalserver=1\r\n") << true;
    }
    // In every row the local file path is opened in-process, with no remote protocol. Only with
    // LocalServer=1, written in lower case in that row, does the connector ask whether this
    // machine's server answers, which shows up as one connection to the listener.
    void localPathUsesThisMachinesServerOnlyWhenConfigured()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, serverAsked);
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        if (!config.isEmpty())
            startup_testing::writeFile(root.configFile(), config);
        const QString file = dir.filePath(QStringLiteral("BALCORA.FDB"));
        startup_testing::StartupFixture::copyTemplate(startup_testing::DatabaseTemplates::instance().server(), file);
        RecordingListener listener;
        // Stands in for this machine's server port; it never accepts a login.
        const auto localServerAnswers = [&listener] {
            // The probe's answer is ignored: the lambda always reports no server, so the
            // in-process open is expected in every row.
            platform::tcpPortAnswers(QStringLiteral("127.0.0.1"), listener.port(), 500ms);
            return false;
        };
        startup::FirebirdConnector connector(root, platform::DbCredentials::read(root), localServerAnswers);
        data::DataModule server(data::Role::Server);

        connector.connectServer(server, file);

        QVERIFY(server.connection().isOpen());
        QVERIFY(protocolOf(server).isEmpty());
        // QTRY_COMPARE keeps polling because the listener counts on its own thread.
        QTRY_COMPARE(listener.connections(), serverAsked ? 1 : 0);
        // The probe only opens a TCP connection and sends no login bytes.
        QVERIFY(listener.received().isEmpty());
    }
};

QTEST_MAIN(TstDatabaseConnector)
#include "tst_database_connector.moc"
