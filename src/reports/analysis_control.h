#pragma once

#include <functional>
#include <stdexcept>

namespace reports {

// Thrown out of an analysis its caller stopped.
class AnalysisCancelled : public std::runtime_error {
public:
    AnalysisCancelled() : std::runtime_error("analysis cancelled") {}
};

// How a long analysis tells how far it got and learns that it must stop.
struct AnalysisControl {
    std::function<void(int done, int total)> progress;
    std::function<bool()> cancelled;

    // Reports the progress (now and then, not for every row) and throws
    // AnalysisCancelled once the caller stopped the analysis.
    void step(int done, int total) const
    {
        checkCancelled();
        if (progress && (done == total || done % 256 == 0))
            progress(done, total);
    }

    void checkCancelled() const
    {
        if (cancelled && cancelled())
            throw AnalysisCancelled();
    }
};

} // namespace reports
