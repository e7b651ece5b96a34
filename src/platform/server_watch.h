#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QTimer;

namespace platform {

class Session;

// Follows, once a second, the server a client terminal works against, for
// every window that shows it. Each look reports the server's state; after a
// period offline the resynchronisation is offered once, through the window
// in front that takes offers (the one that asked last), which may decline
// while it is busy and is asked again at the next look. On a terminal that is
// not a client there is nothing to watch: the looks stop.
class ServerWatch final : public QObject {
    Q_OBJECT
public:
    using Probe = std::function<bool()>;
    // Whether the window can show the resynchronisation now.
    using Ready = std::function<bool()>;
    using Offer = std::function<void()>;

    ServerWatch(Session& session, Probe online, QObject* parent = nullptr);
    ~ServerWatch() override;

    // Starts the looks, unless they run already.
    void start();
    void stop();
    QTimer* timer() const { return m_timer; }

    // One look at the server.
    void check();
    // The server's state at the last look (false before the first).
    bool online() const { return m_online; }

    // Offers go through `offer` while `owner` lives, until it withdraws; an
    // empty `ready` is always ready.
    void takeOffers(QObject* owner, Offer offer, Ready ready = {});
    void withdrawOffers(QObject* owner);

Q_SIGNALS:
    // After each look at a client terminal's server.
    void checked(bool online);
    // The terminal turned out not to be a client: the looks have stopped.
    void notWatched();

private:
    void offerResynchronisation();

    struct Taker {
        QPointer<QObject> owner;
        Offer offer;
        Ready ready;
    };

    Session& m_session;
    Probe m_probe;
    QTimer* m_timer;
    std::vector<Taker> m_takers;
    bool m_online = false;
    bool m_offering = false;
};

} // namespace platform
