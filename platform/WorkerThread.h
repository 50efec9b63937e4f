#pragma once

#include "platform/UniqueFd.h"

#include <atomic>
#include <chrono>
#include <thread>

// A worker thread in the style the program's workers are written in: created idle, started with
// Start(), asked to stop with Terminate(), and polled with Terminated() from inside Execute().
// Unlike a self-freeing thread, the owner keeps it and joins it: Stop() (or WaitFor()) must run
// before the derived object goes away, which the derived destructor does by calling Stop().
//
// A worker that blocks (on a socket, a child process) adds TerminateEvent() to what it waits for:
// the descriptor turns readable the moment Terminate() is called, so the worker can wait with no
// timeout and still end at once when asked.
class WorkerThread {
public:
    WorkerThread();
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs Execute() on a new thread. Does nothing while a previous run is still joinable.
    void Start();
    // Asks Execute() to end at its next check of Terminated() and wakes its waits.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // True from Start() until Execute() has returned.
    bool Running() const { return running_.load(); }
    // Joins the thread if it was started; safe to call twice and from the owner only.
    void WaitFor();
    // Terminate() then WaitFor().
    void Stop();

protected:
    virtual void Execute() = 0;

    // Readable once Terminate() has been called; -1 when the system gave no descriptor, in which
    // case a worker must fall back to waits with a timeout.
    int TerminateEvent() const { return terminateEvent_.Get(); }
    // Sleeps for `duration` unless Terminate() comes first; true when terminated.
    bool SleepUnlessTerminated(std::chrono::milliseconds duration) const;

private:
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> running_{false};
    UniqueFd terminateEvent_;
};
