#include "platform/DhcpControl.h"

#include "platform/AdapterList.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kReleaseLimit{10000};
constexpr std::chrono::milliseconds kWaitStep{20};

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

} // namespace

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::chrono::milliseconds limit) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(kWaitStep);
    }
}

std::string DhclientControl::PidFile(const std::string& interfaceName) const {
    return paths_.runDirectory + "/dhclient." + interfaceName + ".pid";
}

std::string DhclientControl::LeaseFile(const std::string& interfaceName) const {
    return paths_.leaseDirectory + "/dhclient." + interfaceName + ".leases";
}

bool DhclientControl::ManagesInterface(const std::string& interfaceName) const {
    if (!IsSafeInterfaceName(interfaceName)) {
        return false;
    }
    std::ifstream pidFile(PidFile(interfaceName));
    long pid = 0;
    if (!(pidFile >> pid) || pid <= 0) {
        return false;
    }
    std::ifstream command(paths_.procDirectory + "/" + std::to_string(pid) + "/comm");
    std::string name;
    return static_cast<bool>(std::getline(command, name)) && name == "dhclient";
}

std::vector<std::string> DhclientControl::Arguments(const char* mode,
                                                    const std::string& interfaceName) const {
    return {mode, "-pf", PidFile(interfaceName), "-lf", LeaseFile(interfaceName), interfaceName};
}

bool DhclientControl::Release(const std::string& interfaceName) {
    if (!ManagesInterface(interfaceName)) {
        return false;
    }
    return RunProgram(paths_.program, Arguments("-r", interfaceName), kReleaseLimit);
}

bool DhclientControl::Renew(const std::string& interfaceName) {
    if (!IsSafeInterfaceName(interfaceName)) {
        return false;
    }
    return RunProgram(paths_.program, Arguments("-1", interfaceName), renewLimit_) &&
           HasIPv4Address(interfaceName);
}
