#include "platform/DhcpControl.h"

#include "platform/AdapterList.h"
#include "platform/ChildProcess.h"
#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kKillWait{1000};
constexpr char kReleased = '1';
constexpr char kNotReleased = '0';

// The name goes into file paths and onto dhclient's command line: nothing that could be read as an
// option or leave the directory.
bool IsSafeInterfaceName(const std::string& name) {
    return !name.empty() && name.size() < IFNAMSIZ && name.front() != '-' && name != "." && name != ".." &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c != '/' && c < 0x7F; });
}

bool HasIPv4Address(const std::string& interfaceName) {
    const std::optional<std::vector<NetworkAdapter>> adapters = ReadAdapterList();
    return adapters.has_value() &&
           std::any_of(adapters->begin(), adapters->end(),
                       [&](const NetworkAdapter& adapter) { return adapter.name == interfaceName; });
}

// Everything the cycle process needs, made before the fork.
struct CyclePlan {
    int client = -1; // process descriptor of the running client
    int report = -1; // write end of the pipe that carries the release's outcome
    std::string pidFile;
    const ProgramCall* release = nullptr;
    const ProgramCall* clientForm = nullptr;
    std::chrono::milliseconds stopLimit;
    std::chrono::milliseconds releaseLimit;
};

// The cycle process, a forked child of a multi-threaded program: only async-signal-safe calls.
[[noreturn]] void RunCycle(const CyclePlan& plan) {
    // Its own session, so neither a terminal's Ctrl-C nor the end of this program reaches it, and
    // the signal handling of a plain process (the parent blocked every signal around the fork).
    setsid();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = open("/dev/null", O_RDWR);
    for (int standardFd = 0; standardFd < 3; ++standardFd) {
        dup2(null, standardFd);
    }
    // Nothing of this program stays open here but the two descriptors the cycle needs: no socket,
    // and not the single-instance lock, which a restarted program must be able to take at once.
    const unsigned low = static_cast<unsigned>(std::min(plan.client, plan.report));
    const unsigned high = static_cast<unsigned>(std::max(plan.client, plan.report));
    for (const auto& [first, last] :
         {std::pair{3U, low - 1}, std::pair{low + 1, high - 1}, std::pair{high + 1, ~0U}}) {
        if (first <= last) {
            close_range(first, last, 0);
        }
    }

    SignalProcess(plan.client, SIGTERM);
    if (!WaitForExit(plan.client, plan.stopLimit)) {
        SignalProcess(plan.client, SIGKILL);
        WaitForExit(plan.client, kKillWait);
    }
    // Gone, so `dhclient -r` finds no client to stop and does not sleep a second for it.
    unlink(plan.pidFile.c_str());

    const pid_t release = fork();
    if (release == 0) {
        execve(plan.release->Path(), plan.release->Argv(), environ);
        _exit(127);
    }
    const char outcome = release > 0 && ReapChild(release, plan.releaseLimit) == 0 ? kReleased : kNotReleased;
    // When the program has gone meanwhile, nobody reads the outcome: that must not end this process
    // before it has started the client again.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    [[maybe_unused]] const auto written = write(plan.report, &outcome, 1);
    sigaction(SIGPIPE, &standard, nullptr);

    execve(plan.clientForm->Path(), plan.clientForm->Argv(), environ);
    _exit(127);
}

// One byte from `fd`, waiting at most `limit`; 0 when none came.
char ReadByte(int fd, std::chrono::milliseconds limit) {
    pollfd readable{fd, POLLIN, 0};
    char byte = 0;
    for (;;) {
        const int ready = poll(&readable, 1, static_cast<int>(limit.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0 && read(fd, &byte, 1) == 1 ? byte : 0;
    }
}

} // namespace

DhclientControl::DhclientControl(Paths paths) : paths_(std::move(paths)) {}

DhclientControl::DhclientControl(Paths paths, Limits limits) : paths_(std::move(paths)), limits_(limits) {}

DhclientControl::~DhclientControl() {
    ReapCycle();
}

std::string DhclientControl::PidFile(const std::string& interfaceName) const {
    return paths_.runDirectory + "/dhclient." + interfaceName + ".pid";
}

std::string DhclientControl::LeaseFile(const std::string& interfaceName) const {
    return paths_.leaseDirectory + "/dhclient." + interfaceName + ".leases";
}

std::optional<pid_t> DhclientControl::RunningClient(const std::string& interfaceName) const {
    if (!IsSafeInterfaceName(interfaceName)) {
        return std::nullopt;
    }
    std::ifstream pidFile(PidFile(interfaceName));
    long pid = 0;
    if (!(pidFile >> pid) || pid <= 0) {
        return std::nullopt;
    }
    std::ifstream command(paths_.procDirectory + "/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(command, name) || name != "dhclient") {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

bool DhclientControl::ManagesInterface(const std::string& interfaceName) const {
    return RunningClient(interfaceName).has_value();
}

std::vector<std::string> DhclientControl::Arguments(const char* mode,
                                                    const std::string& interfaceName) const {
    return {mode, "-pf", PidFile(interfaceName), "-lf", LeaseFile(interfaceName), interfaceName};
}

bool DhclientControl::ReapCycle() {
    if (cycle_ < 0) {
        return false;
    }
    return ReapChild(std::exchange(cycle_, -1), limits_.start) == 0;
}

bool DhclientControl::Release(const std::string& interfaceName) {
    ReapCycle();
    const std::optional<pid_t> client = RunningClient(interfaceName);
    if (!client) {
        return false;
    }
    // Checked again once the descriptor is open: the signal can reach only the process checked.
    const UniqueFd clientFd(OpenProcessFd(*client));
    if (!clientFd.Valid() || RunningClient(interfaceName) != client) {
        return false;
    }
    // Without the rights to stop the client, nothing of the cycle is tried.
    if (!SignalProcess(clientFd.Get(), 0)) {
        return false;
    }
    const ProgramCall release(paths_.program, Arguments("-r", interfaceName));
    // -nw: to the background at once; the client then tries until the server answers.
    const ProgramCall clientForm(paths_.program, Arguments("-nw", interfaceName));
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    const CyclePlan plan{clientFd.Get(), writeEnd.Get(),     PidFile(interfaceName), &release,
                         &clientForm,    limits_.stopClient, limits_.release};

    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t cycle = fork();
    if (cycle == 0) {
        RunCycle(plan);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    writeEnd.Reset();
    if (cycle < 0) {
        return false;
    }
    cycle_ = cycle;
    cycleInterface_ = interfaceName;
    const bool released =
        ReadByte(readEnd.Get(), limits_.stopClient + kKillWait + limits_.release + kKillWait) == kReleased;
    if (!released) {
        ReapCycle(); // the client is back in its usual form; no renewal follows
    }
    return released;
}

bool DhclientControl::Renew(const std::string& interfaceName, const StopRequested& stopRequested) {
    if (cycle_ < 0 || cycleInterface_ != interfaceName || !ReapCycle()) {
        return false;
    }
    // The client runs on its own now; only this wait for its address has a limit.
    const auto deadline = std::chrono::steady_clock::now() + limits_.renew;
    while (!HasIPv4Address(interfaceName)) {
        if (std::chrono::steady_clock::now() >= deadline || (stopRequested && stopRequested())) {
            return false;
        }
        std::this_thread::sleep_for(limits_.addressCheck);
    }
    return true;
}
