#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

// Child processes are waited for through process file descriptors and poll(), never by looking at
// their state again and again. WaitForExit and ReapChild use only async-signal-safe calls, so a
// freshly forked child of this multi-threaded program may use them too.

// A descriptor of process `pid` (closed on exec), or -1.
int OpenProcessFd(pid_t pid);
// Sends `signal` to the process behind `pidfd`: never to a later process that reuses its id.
bool SignalProcess(int pidfd, int signal);

// Waits until the process behind `pidfd` has ended, at most `limit`; true when it has.
bool WaitForExit(int pidfd, std::chrono::milliseconds limit);

// Waits for the child `child` to end, at most `limit`, and reaps it; a child still running at the
// limit is killed. Its exit status, or -1 when it was killed or ended by a signal.
int ReapChild(pid_t child, std::chrono::milliseconds limit);

// A program and its arguments in the form execve takes, built before a fork so that the child
// needs no allocation. The words are passed as they are: no shell ever reads them.
class ProgramCall {
public:
    ProgramCall(std::string program, std::vector<std::string> arguments);
    ProgramCall(const ProgramCall&) = delete;
    ProgramCall& operator=(const ProgramCall&) = delete;

    const char* Path() const { return words_.front().c_str(); }
    char* const* Argv() const { return argv_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};
