#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace startup {

// A short HTTP GET that no cache may answer, waiting in a local event loop.
// limitMs bounds the whole request (connecting, sending, receiving and
// waiting); 0 uses a generous limit. None when it fails, answers with an
// error status or runs out of time.
std::optional<QByteArray> fetchText(const QUrl& url, int limitMs);

} // namespace startup
