/*
 * Process waiting through pidfds. OpenProcessFd and SignalProcess make the raw system calls,
 * WaitForExit polls the descriptor until it turns readable, and ReapChild combines them with
 * waitpid. ProgramCall builds an argv whose pointers point into its own strings.
 */
#include "platform/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Called directly: the C library's wrappers are not declared for C++ in every version we build on.
int OpenProcessFd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

bool SignalProcess(int pidfd, int signal) {
    return syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

bool WaitForExit(int pidfd, std::chrono::milliseconds limit) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + limit;
    for (;;) {
        // The time left is worked out again on each pass, so EINTR restarts do not stretch the
        // limit; past the deadline it is clamped to 0 and poll returns at once.
        const auto left = std::max<milliseconds::rep>(
            duration_cast<milliseconds>(deadline - steady_clock::now()).count(), 0);
        pollfd ended{pidfd, POLLIN, 0};
        const int ready = poll(&ended, 1, static_cast<int>(left));
        if (ready > 0) {
            return true;
        }
        // Zero means the limit ran out; any error other than EINTR also ends the wait with false.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

int ReapChild(pid_t child, std::chrono::milliseconds limit) {
    bool killed = false;
    const int pidfd = OpenProcessFd(child);
    if (pidfd >= 0) {
        if (!WaitForExit(pidfd, limit)) {
            kill(child, SIGKILL);
            killed = true;
        }
        close(pidfd);
    } else if (errno != ESRCH) {
        // No way to wait with a limit: better a killed child than a wait without end.
        kill(child, SIGKILL);
        killed = true;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child killed here gives -1 even when its status shows a normal exit.
    return !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramCall::ProgramCall(std::string program, std::vector<std::string> arguments) {
    words_.push_back(std::move(program));
    words_.insert(words_.end(), std::make_move_iterator(arguments.begin()),
                  std::make_move_iterator(arguments.end()));
    // argv_ holds pointers into the strings of words_, so words_ must not change after this loop;
    // copying is deleted because a copy would point into the other object's strings.
    for (std::string& word : words_) {
        argv_.push_back(word.data());
    }
    argv_.push_back(nullptr);
}
