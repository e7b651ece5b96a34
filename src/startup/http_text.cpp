/*
 * Performs a blocking HTTP or HTTPS GET that no cache may answer. It waits in a local event loop
 * that ignores user input, and a single-shot timer aborts the reply once the limit passes. The
 * caller gets either the body or none.
 */
#include "startup/http_text.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace startup {

namespace {

// Whatever the server does, a screen waiting on it gets its answer back.
constexpr int GenerousLimitMs = 30000;

} // namespace

std::optional<QByteArray> fetchText(const QUrl& url, int limitMs)
{
    // Only valid http and https URLs are requested; any other scheme or an invalid URL returns
    // none without touching the network.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Aborting makes the reply finish with an error, which quits the loop and makes the result
    // none.
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limitMs > 0 ? limitMs : GenerousLimitMs);
    // A reply that has already finished would never quit the loop, so waiting is skipped for it.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The reply is a child of the local manager and goes away with it when the function returns.
    std::optional<QByteArray> body;
    if (reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    return body;
}

} // namespace startup
