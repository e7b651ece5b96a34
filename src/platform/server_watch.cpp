/*
 * Polls a probe on a one-second timer and routes the resynchronisation offer to the most recently
 * registered live window. On each tick it checks that the terminal is a client, records the probe
 * result, clears the session's reconnection flag when offline, and makes an offer once the server
 * is back and the flag is unset. Setting the flag before offering keeps later ticks from offering
 * again until an offline tick clears it.
 */
#include "platform/server_watch.h"

#include "platform/session.h"

#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace platform {

ServerWatch::ServerWatch(Session& session, Probe online, QObject* parent)
    : QObject(parent), m_session(session), m_probe(std::move(online)), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("tmrStatus"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ServerWatch::check);
}

ServerWatch::~ServerWatch() = default;

void ServerWatch::start()
{
    if (!m_timer->isActive())
        m_timer->start();
}

void ServerWatch::stop() { m_timer->stop(); }

void ServerWatch::check()
{
    // Re-checked on every tick, so a terminal that is not a client stops the timer at its next
    // tick.
    if (m_session.installationMode() != InstallationMode::Client) {
        m_timer->stop();
        Q_EMIT notWatched();
        return;
    }
    m_online = m_probe();
    if (!m_online)
        m_session.setReconnectionHandled(false);
    Q_EMIT checked(m_online);
    if (m_online && !m_session.reconnectionHandled())
        offerResynchronisation();
}

void ServerWatch::offerResynchronisation()
{
    // A look taken while an offer is on screen leaves it alone.
    if (m_offering)
        return;
    // QPointer turns null when its owner is deleted, so takers of destroyed windows are dropped
    // here.
    std::erase_if(m_takers, [](const Taker& t) { return t.owner.isNull(); });
    if (m_takers.empty())
        return;
    // Only the last taker is asked. If it declines, no earlier taker is tried and the flag stays
    // unset, so the next tick asks again.
    const Taker taker = m_takers.back();
    if (taker.ready && !taker.ready())
        return;
    m_offering = true;
    // The guard clears m_offering on any exit from offer, exceptions included; the check above
    // stops a tick arriving while the offer is on screen from offering twice.
    const auto done = qScopeGuard([this] { m_offering = false; });
    // Marked first: a period offline while it is on screen asks again.
    m_session.setReconnectionHandled(true);
    taker.offer();
}

void ServerWatch::takeOffers(QObject* owner, Offer offer, Ready ready)
{
    // Registering again with the same owner replaces its entry and moves it to the back.
    withdrawOffers(owner);
    m_takers.push_back({owner, std::move(offer), std::move(ready)});
}

void ServerWatch::withdrawOffers(QObject* owner)
{
    std::erase_if(m_takers, [owner](const Taker& t) { return t.owner.isNull() || t.owner == owner; });
}

} // namespace platform
