/*
 * Turns termination signals into an event-loop exit with a self-pipe. The handler sets an atomic
 * flag and writes one byte to a non-blocking pipe. A QSocketNotifier on the read end then drains
 * the pipe and calls QCoreApplication::exit(0) in the thread that owns the application object. The
 * pipe and notifier are created once; later calls only re-run sigaction.
 */
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};
std::atomic<bool> received = false;
// Lock-free, so the store in the signal handler needs no lock.
static_assert(std::atomic<bool>::is_always_lock_free);

void onSignal(int)
{
    // write may change errno, which the interrupted code could be about to read, so it is
    // restored.
    const int savedErrno = errno;
    received.store(true, std::memory_order_relaxed);
    const char byte = 1;
    // When the pipe is full the write fails and the byte is dropped, which is harmless because an
    // unread byte is already waiting to wake the notifier.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void drainPipe()
{
    char bytes[64];
    // Reads until the non-blocking pipe is empty, so bytes from a burst of signals do not wake the
    // notifier again.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

void installHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

void quitOnTerminationSignals()
{
    // If pipe2 fails, the function returns before any handler is installed.
    if (signalPipe[0] < 0) {
        // Non-blocking: a burst of signals never blocks the handler.
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        // The notifier is owned by the application object and lives as long as it does.
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
            drainPipe();
            QCoreApplication::exit(0);
        });
    }
    installHandlers();
}

void reinstallTerminationHandlers()
{
    // Does nothing until quitOnTerminationSignals has created the pipe.
    if (signalPipe[0] >= 0)
        installHandlers();
}

bool terminationRequested() { return received.load(std::memory_order_relaxed); }

} // namespace platform
