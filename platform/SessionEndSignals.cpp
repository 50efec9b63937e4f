/*
 * Turns SIGTERM, SIGHUP and SIGINT into SessionEnding: the handler writes a byte into a pipe, and
 * a notifier on the read end runs Drain on the event loop, which empties the pipe and emits once.
 */
#include "platform/SessionEndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Ctrl-C in a terminal ends the session as the desktop's end does, releasing the administrator role.
constexpr int kSessionEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Write end of the installed object's pipe, or -1; while it is set, a second object does not
// install.
volatile sig_atomic_t g_writeFd = -1;

void OnSessionEndSignal(int) {
    // write can change errno under the interrupted code.
    const int savedErrno = errno;
    const char byte = 1;
    if (g_writeFd >= 0) {
        [[maybe_unused]] const auto written = write(g_writeFd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

SessionEndSignals::SessionEndSignals(QObject* parent) : QObject(parent) {
    int fds[2];
    // Non-blocking: a full pipe drops the byte instead of stalling the handler, and Drain's read
    // loop stops once the pipe is empty.
    if (g_writeFd >= 0 || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    readEnd_.Reset(fds[0]);
    writeEnd_.Reset(fds[1]);
    g_writeFd = writeEnd_.Get();

    struct sigaction action {};
    action.sa_handler = OnSessionEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSessionEndSignals) {
        sigaction(signal, &action, nullptr);
    }
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SessionEndSignals::Drain);
    installed_ = true;
}

SessionEndSignals::~SessionEndSignals() {
    if (!installed_) {
        return;
    }
    for (const int signal : kSessionEndSignals) {
        std::signal(signal, SIG_DFL);
    }
    g_writeFd = -1;
}

void SessionEndSignals::Drain() {
    char buffer[64];
    bool received = false;
    while (read(readEnd_.Get(), buffer, sizeof buffer) > 0) {
        received = true;
    }
    if (received) {
        emit SessionEnding();
    }
}
