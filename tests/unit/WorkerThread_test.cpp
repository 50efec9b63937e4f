#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class CountingWorker final : public WorkerThread {
public:
    ~CountingWorker() override { Stop(); }
    std::atomic<int> loops{0};

protected:
    void Execute() override {
        while (!Terminated()) {
            ++loops;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(WorkerThread, RunsUntilTerminatedAndIsJoinedByItsOwner) {
    CountingWorker worker;
    EXPECT_FALSE(worker.Running());
    worker.Start();
    while (worker.loops.load() < 3) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(worker.Running());
    worker.Stop();
    EXPECT_FALSE(worker.Running());
    EXPECT_TRUE(worker.Terminated());
    worker.Stop(); // a second stop is harmless
}

TEST(WorkerThread, DestroyingAStartedWorkerStopsIt) {
    auto worker = std::make_unique<CountingWorker>();
    worker->Start();
    worker.reset(); // must not hang or touch freed memory
    SUCCEED();
}

class WaitingWorker final : public WorkerThread {
public:
    ~WaitingWorker() override { Stop(); }
    std::atomic<bool> ended{false};

protected:
    void Execute() override { ended = SleepUnlessTerminated(std::chrono::seconds(10)); }
};

TEST(WorkerThread, TerminateEndsAWaitAtOnceAndDoesNotCarryIntoTheNextRun) {
    using namespace std::chrono_literals;
    WaitingWorker worker;
    worker.Start();
    std::this_thread::sleep_for(20ms);
    const auto asked = std::chrono::steady_clock::now();
    worker.Stop();
    // Far below the 10 s wait: the terminate woke it (a bound with room for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_TRUE(worker.ended.load());

    worker.Start(); // the old request is spent: the new run waits again
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(worker.Running());
    worker.Stop();
    EXPECT_FALSE(worker.Running());
}

} // namespace
