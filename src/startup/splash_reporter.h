#pragma once

#include <QString>

namespace startup {

// What start-up shows while it works: a status text, a progress bar and the
// program version. Each call is visible at once.
class SplashReporter {
public:
    virtual ~SplashReporter() = default;

    virtual void open(int progressMaximum) = 0;
    virtual void setStatus(const QString& text) = 0;
    virtual void advance() = 0;
    virtual void setVersion(const QString& version) = 0;
    virtual void close() = 0;
};

} // namespace startup
