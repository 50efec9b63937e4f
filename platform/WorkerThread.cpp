#include "platform/WorkerThread.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

WorkerThread::WorkerThread() : terminateEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WorkerThread::~WorkerThread() {
    // The derived part is gone by now, so Execute() must have ended already: derived classes
    // call Stop() in their own destructor.
    assert(!thread_.joinable() || !running_.load());
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WorkerThread::Start() {
    if (thread_.joinable()) {
        return;
    }
    terminated_.store(false);
    if (terminateEvent_.Valid()) {
        std::uint64_t pending = 0; // a request left over from before this run
        [[maybe_unused]] const ssize_t drained = read(terminateEvent_.Get(), &pending, sizeof pending);
    }
    running_.store(true);
    thread_ = std::thread([this] {
        Execute();
        running_.store(false);
    });
}

void WorkerThread::Terminate() {
    terminated_.store(true);
    if (terminateEvent_.Valid()) {
        const std::uint64_t one = 1;
        // Only a full counter can refuse the write, and a full counter is readable all the same.
        [[maybe_unused]] const ssize_t written = write(terminateEvent_.Get(), &one, sizeof one);
    }
}

bool WorkerThread::SleepUnlessTerminated(std::chrono::milliseconds duration) const {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (!Terminated()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd waiting{TerminateEvent(), POLLIN, 0}; // a negative descriptor is skipped: a plain sleep
        if (poll(&waiting, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            return Terminated();
        }
    }
    return true;
}

void WorkerThread::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void WorkerThread::Stop() {
    Terminate();
    WaitFor();
}
