#include "platform/WorkerThread.h"

#include <cassert>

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
    running_.store(true);
    thread_ = std::thread([this] {
        Execute();
        running_.store(false);
    });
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
