#pragma once

#include <atomic>
#include <thread>

// A worker thread in the style the program's workers are written in: created idle, started with
// Start(), asked to stop with Terminate(), and polled with Terminated() from inside Execute().
// Unlike a self-freeing thread, the owner keeps it and joins it: Stop() (or WaitFor()) must run
// before the derived object goes away, which the derived destructor does by calling Stop().
class WorkerThread {
public:
    WorkerThread() = default;
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs Execute() on a new thread. Does nothing while a previous run is still joinable.
    void Start();
    // Asks Execute() to end at its next check of Terminated().
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    // True from Start() until Execute() has returned.
    bool Running() const { return running_.load(); }
    // Joins the thread if it was started; safe to call twice and from the owner only.
    void WaitFor();
    // Terminate() then WaitFor().
    void Stop();

protected:
    virtual void Execute() = 0;

private:
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> running_{false};
};
