#include "platform/ChildProcess.h"
#include "platform/DhcpControl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace std::chrono_literals;

namespace {

// An interface that no machine has, so the wait for its renewed address never ends by itself.
const std::string kNoSuchInterface = "mw-none0";
// A descriptor of the test left open across exec, as a socket or lock of the program could be.
constexpr int kOurFd = 57;

pid_t Spawn(const std::vector<std::string>& words) {
    const ProgramCall call(words.front(), std::vector<std::string>(words.begin() + 1, words.end()));
    pid_t child = -1;
    EXPECT_EQ(posix_spawn(&child, call.Path(), nullptr, nullptr, call.Argv(), environ), 0);
    return child;
}

TEST(ChildProcess, ReapChildGivesTheExitStatusAndKillsAtTheLimit) {
    EXPECT_EQ(ReapChild(Spawn({"/bin/true"}), 5s), 0);
    EXPECT_EQ(ReapChild(Spawn({"/bin/false"}), 5s), 1);
    // The argument reaches the program as one word, never through a shell.
    EXPECT_EQ(ReapChild(Spawn({"/bin/test", "-e", "/; exit 0"}), 5s), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReapChild(Spawn({"/bin/sleep", "10"}), 200ms), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// A fake /run and /proc beside a fake dhclient that logs each call: its mode and whether the pid
// file was still there. The "running client" is a real process, so that stopping it can be seen.
class DhclientFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run as parallel processes: each gets its own tree.
        root_ = std::filesystem::path(::testing::TempDir()) / ("mw-dhclient-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "run");
        std::filesystem::create_directories(root_ / "proc" / "4343");
        std::ofstream(root_ / "proc" / "4343" / "comm") << "bash\n";
    }
    void TearDown() override {
        if (client_ > 0) {
            kill(client_, SIGKILL);
            waitpid(client_, nullptr, 0);
        }
        std::filesystem::remove_all(root_);
    }

    // A fake dhclient whose release ends with `releaseStatus`.
    std::string FakeProgram(int releaseStatus) {
        const auto path = root_ / "dhclient";
        std::ofstream(path) << "#!/bin/sh\nstate=present; [ -e \"$3\" ] || state=gone\n"
                            << "[ -e /proc/self/fd/" << kOurFd << " ] && state=\"$state ours-open\"\n"
                            << "echo \"$1 $state $6\" >> " << (root_ / "calls").string() << "\n"
                            << "[ \"$1\" != -r ] || exit " << releaseStatus << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }
    DhclientControl Control(const std::string& program, DhclientControl::Limits limits = {}) {
        return DhclientControl(
            {program, (root_ / "run").string(), (root_ / "leases").string(), (root_ / "proc").string()},
            limits);
    }
    void WritePid(const std::string& interfaceName, const std::string& pid) {
        std::ofstream(root_ / "run" / ("dhclient." + interfaceName + ".pid")) << pid << "\n";
    }
    // A live process that the fake /proc names "dhclient", managing `interfaceName`.
    void StartClient(const std::string& interfaceName) {
        client_ = Spawn({"/bin/sleep", "60"});
        std::filesystem::create_directories(root_ / "proc" / std::to_string(client_));
        std::ofstream(root_ / "proc" / std::to_string(client_) / "comm") << "dhclient\n";
        WritePid(interfaceName, std::to_string(client_));
    }
    // How the running client ended: the signal that ended it, 0 while it runs.
    int ClientEndSignal() {
        int status = 0;
        if (waitpid(client_, &status, WNOHANG) != client_) {
            return 0;
        }
        client_ = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    std::string Calls() {
        std::ifstream file(root_ / "calls");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path root_;
    pid_t client_ = -1;
};

TEST_F(DhclientFiles, ReleaseStopsTheClientReleasesAndStartsTheClientAgain) {
    StartClient(kNoSuchInterface);
    ASSERT_EQ(dup2(STDERR_FILENO, kOurFd), kOurFd);
    DhclientControl control = Control(FakeProgram(0), {.renew = 300ms});
    EXPECT_EQ(control.PidFile(kNoSuchInterface), (root_ / "run" / "dhclient.mw-none0.pid").string());
    EXPECT_EQ(control.LeaseFile(kNoSuchInterface), (root_ / "leases" / "dhclient.mw-none0.leases").string());
    ASSERT_TRUE(control.ManagesInterface(kNoSuchInterface));

    EXPECT_TRUE(control.Release(kNoSuchInterface));
    EXPECT_EQ(ClientEndSignal(), SIGTERM) << "the running client was stopped";
    // The fake interface never gets an address: the wait ends at its limit, the client stays started.
    EXPECT_FALSE(control.Renew(kNoSuchInterface, {}));
    // The release found no pid file, so dhclient has no client of its own to stop and wait for;
    // nothing the program holds open reaches dhclient.
    EXPECT_EQ(Calls(), "-r gone mw-none0\n-nw gone mw-none0\n");
    close(kOurFd);
}

TEST_F(DhclientFiles, AFailedReleaseStillStartsTheClientAgain) {
    StartClient(kNoSuchInterface);
    DhclientControl control = Control(FakeProgram(1));
    EXPECT_FALSE(control.Release(kNoSuchInterface));
    EXPECT_EQ(ClientEndSignal(), SIGTERM);
    EXPECT_EQ(Calls(), "-r gone mw-none0\n-nw gone mw-none0\n");
    EXPECT_FALSE(control.Renew(kNoSuchInterface, {})) << "no renewal after a failed release";
}

TEST_F(DhclientFiles, RenewalWaitEndsAtOnceWhenTheProgramStops) {
    StartClient(kNoSuchInterface);
    DhclientControl control = Control(FakeProgram(0), {.renew = 60s});
    ASSERT_TRUE(control.Release(kNoSuchInterface));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(control.Renew(kNoSuchInterface, [] { return true; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(Calls(), "-r gone mw-none0\n-nw gone mw-none0\n") << "the client was started before the wait";
}

TEST_F(DhclientFiles, NothingIsDoneWhereDhclientDoesNotManageTheInterface) {
    WritePid("eth1", "4343");
    WritePid("eth2", "999999999");
    DhclientControl control = Control(FakeProgram(0));
    EXPECT_FALSE(control.Release("eth1")) << "pid of another program";
    EXPECT_FALSE(control.Release("eth2")) << "stale pid file";
    EXPECT_FALSE(control.Release("eth3")) << "no pid file: not managed by DHCP";
    EXPECT_FALSE(control.Renew("eth3", {})) << "no renewal without a release";
    EXPECT_EQ(Calls(), "");
}

TEST_F(DhclientFiles, RefusesNamesThatAreNotPlainInterfaceNames) {
    WritePid("-x", "4242");
    std::filesystem::create_directories(root_ / "proc" / "4242");
    std::ofstream(root_ / "proc" / "4242" / "comm") << "dhclient\n";
    DhclientControl control = Control(FakeProgram(0));
    for (const std::string name : {"", "-x", "../run/eth0", "eth 0", "averyveryverylongname"}) {
        EXPECT_FALSE(control.Release(name)) << name;
        EXPECT_FALSE(control.Renew(name, {})) << name;
    }
    EXPECT_EQ(Calls(), "");
}

} // namespace
