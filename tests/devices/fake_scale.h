#pragma once
// A pseudo-terminal pair standing in for a serial cable, and a counter scale
// played on its far end.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace test_devices {

// The program opens path() as its serial port; the test is the device on
// the master side.
class PtyPair {
public:
    PtyPair()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open so the line stays up between the program's openings, raw
        // so nothing sent is echoed back before the program sets it up.
        m_slave = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        ::tcgetattr(m_slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair()
    {
        hangUp();
        ::close(m_slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    QString path() const { return m_path; }
    int master() const { return m_master.load(); }
    // Pulls the line: the program's reads fail from now on.
    void hangUp()
    {
        const int fd = m_master.exchange(-1);
        if (fd >= 0)
            ::close(fd);
    }
    // What the program wrote, once nothing more came for quietMs.
    QByteArray written(int quietMs = 100) const
    {
        QByteArray got;
        pollfd p{m_master.load(), POLLIN, 0};
        while (::poll(&p, 1, quietMs) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }

private:
    std::atomic<int> m_master{-1};
    int m_slave = -1;
    QString m_path;
};

// A scale on the master side of `pty`, on a thread of its own. Asked, it
// answers each ENQ with the next of its answers (the last one again once
// they run out; an empty answer is silence); continuous, it sends them in
// turn every intervalMs, the last one repeated. Each byte takes byteMicros
// (1042 at 9600 baud, 8N1).
class FakeScale {
public:
    enum class Kind { Asked, Continuous };

    FakeScale(PtyPair& pty, Kind kind, QList<QByteArray> answers, int byteMicros = 0, int intervalMs = 50)
        : m_pty(pty), m_kind(kind), m_answers(std::move(answers)), m_byteMicros(byteMicros), m_intervalMs(intervalMs),
          m_thread([this] { play(); })
    {
    }
    ~FakeScale()
    {
        m_stop = true;
        m_thread.join();
    }

    // The line is pulled after `bytes` bytes of the next answer.
    void hangUpAfter(int bytes) { m_hangUpAfter = bytes; }
    // How long the scale takes before it answers a request.
    void answerAfter(int ms) { m_answerDelayMs = ms; }
    int asked() const { return m_asked; }

private:
    QByteArray next()
    {
        if (m_answers.isEmpty())
            return {};
        const QByteArray answer = m_answers.at(std::min<qsizetype>(m_sent, m_answers.size() - 1));
        ++m_sent;
        return answer;
    }

    // False once the line was pulled.
    bool send(const QByteArray& bytes)
    {
        int sent = 0;
        for (const char c : bytes) {
            if (m_hangUpAfter >= 0 && sent == m_hangUpAfter) {
                m_pty.hangUp();
                return false;
            }
            const int fd = m_pty.master();
            if (fd < 0)
                return false;
            // Nobody reading: a scale that talks on its own just loses the byte.
            if (::write(fd, &c, 1) != 1 && errno != EAGAIN)
                return false;
            ++sent;
            if (m_byteMicros > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(m_byteMicros));
        }
        return true;
    }

    void play()
    {
        QElapsedTimer sinceLast;
        sinceLast.start();
        bool first = true;
        while (!m_stop) {
            const int fd = m_pty.master();
            if (fd < 0)
                return;
            pollfd p{fd, POLLIN, 0};
            const bool readable = ::poll(&p, 1, 5) > 0 && (p.revents & POLLIN);
            char buffer[64];
            const ssize_t n = readable ? ::read(fd, buffer, sizeof buffer) : 0;
            if (m_kind == Kind::Asked) {
                for (ssize_t i = 0; i < n; ++i)
                    if (buffer[i] == '\x05') {
                        ++m_asked;
                        if (m_answerDelayMs > 0)
                            std::this_thread::sleep_for(std::chrono::milliseconds(m_answerDelayMs.load()));
                        if (!send(next()))
                            return;
                    }
            } else if (first || sinceLast.elapsed() >= m_intervalMs) {
                first = false;
                sinceLast.restart();
                if (!send(next()))
                    return;
            }
        }
    }

    PtyPair& m_pty;
    Kind m_kind;
    QList<QByteArray> m_answers;
    int m_byteMicros;
    int m_intervalMs;
    qsizetype m_sent = 0;
    std::atomic<int> m_hangUpAfter{-1};
    std::atomic<int> m_answerDelayMs{0};
    std::atomic<int> m_asked{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace test_devices
