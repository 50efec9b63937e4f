// The adapter probe against the test router on a private test LAN (scripts/netns): discovery over
// real multicast, a real ICMP echo and a real DHCP release and renewal against dnsmasq. Everything
// runs inside the namespaces the test makes; it needs root and is skipped without it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp, so each child runs with this process's environment, including the PATH
// used to find "ip".
extern char** environ;

using namespace std::chrono_literals;

namespace {

using KeyValues = std::map<std::string, std::string>;

// A status of -1 means the program was not started, was not waited for, or ended by a signal;
// output still holds whatever reached standard output.
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a program without a shell and collects its standard output.
Outcome RunCommand(const std::vector<std::string>& command) {
    // The pointers refer into command, which outlives the spawn. The const_cast is needed only
    // because posix_spawnp takes char* const[].
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    int pipeFds[2];
    // O_CLOEXEC closes both pipe ends in the child at exec. Only the copy placed on fd 1 stays
    // open there. On failure the default Outcome, status -1, is returned.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // Standard input comes from /dev/null, so a child that reads input gets end of file at once
    // instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading. Otherwise read never sees end of file,
    // because a writer would still be open.
    close(pipeFds[1]);
    Outcome outcome;
    char buffer[4096];
    // The loop reads until every holder of the write end has closed it, or until an error.
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        outcome.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    // Waits only for a child that was really started; on a failed spawn child is not a valid pid.
    if (spawned == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return outcome;
}

// Splits each line at its first '=', so a value may itself contain '='. Lines without '=' are
// skipped, and a repeated key keeps its last value; "host=" gives host an empty value.
KeyValues Parse(const std::string& text) {
    KeyValues values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

// Returns an empty string for an empty file or one that cannot be opened.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// One test LAN with the test router in "rt"; everything is torn down in TearDown.
class ProbeLan : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "network namespaces need root";
        }
        // Unique among live runs: this process's id at a fixed width, then a count.
        char runId[16];
        // Example: pid 0x1234 with counter 3 gives "pb0012343". The shared counter keeps ids apart
        // between tests of one process.
        std::snprintf(runId, sizeof runId, "pb%06x%x", static_cast<unsigned>(getpid()), counter_++ % 16);
        runId_ = runId;
        const Outcome up = RunCommand({kSourceDir + "/scripts/netns", "up", runId_});
        // Exit status 77 from the netns script is treated as "cannot be done here" and skips the
        // test instead of failing it.
        if (up.status == 77) {
            GTEST_SKIP() << "network namespaces cannot be made here";
        }
        ASSERT_EQ(up.status, 0) << up.output;
        // Set only after the script succeeded, so TearDown runs "down" only for a LAN that came
        // up.
        lanUp_ = true;
        // The script's key=value output supplies RUN_DIR, RT_NS, RT_IP, PC_NS, PC_IF and
        // RT_SPARE_IP. A key it did not print reads back as an empty string through operator[].
        lan_ = Parse(up.output);
        logFile_ = std::filesystem::path(lan_["RUN_DIR"]) / "router-probe.log";
        readyFile_ = std::filesystem::path(lan_["RUN_DIR"]) / "router-probe.ready";
    }

    void TearDown() override {
        // The router is stopped and reaped before the LAN it lives in is taken down.
        if (router_ > 0) {
            kill(router_, SIGTERM);
            int status = 0;
            waitpid(router_, &status, 0);
        }
        if (lanUp_) {
            RunCommand({kSourceDir + "/scripts/netns", "down", runId_});
        }
    }

    void StartRouter(const std::vector<std::string>& faults) {
        std::vector<std::string> command{"ip",
                                         "netns",
                                         "exec",
                                         lan_["RT_NS"],
                                         "/usr/bin/python3",
                                         kSourceDir + "/tests/e2e/router/testrouter.py",
                                         "--lan-ip",
                                         lan_["RT_IP"],
                                         "--log",
                                         logFile_.string(),
                                         "--ready",
                                         readyFile_.string()};
        // Fault flags such as --silent follow the fixed arguments.
        command.insert(command.end(), faults.begin(), faults.end());
        std::vector<char*> argv;
        for (std::string& word : command) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        // No file actions are given, so the router's messages go to this test's own output; its
        // pid is kept for TearDown and for the fault loop.
        ASSERT_EQ(posix_spawnp(&router_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        // Ready once its ready file is there; the limit is a hang guard for a much slower machine.
        for (int waited = 0; !std::filesystem::exists(readyFile_); waited += 50) {
            ASSERT_LT(waited, 120000) << "the test router did not get ready";
            // WNOHANG reaps a router that already exited. Resetting router_ keeps TearDown from
            // signalling or waiting on a reaped pid.
            if (waitpid(router_, nullptr, WNOHANG) == router_) {
                router_ = -1;
                FAIL() << "the test router ended at start (its error is above)";
            }
            std::this_thread::sleep_for(50ms);
        }
    }

    KeyValues InPc(const std::vector<std::string>& runnerArguments) {
        std::vector<std::string> command{"ip", "netns", "exec", lan_["PC_NS"], kRunner};
        command.insert(command.end(), runnerArguments.begin(), runnerArguments.end());
        const Outcome outcome = RunCommand(command);
        // EXPECT rather than ASSERT, so the parsed lines still reach the caller's own checks when
        // the runner fails.
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        return Parse(outcome.output);
    }

    // Discovery datagrams the router received (token of a command, code 0x20).
    int DiscoveriesSeen() {
        // The router log is tab-separated; 32 is the discovery code 0x20.
        int count = 0;
        std::istringstream lines(ReadFile(logFile_));
        for (std::string line; std::getline(lines, line);) {
            count += line.find("\tcmd\t32\t") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::string PcAddress() {
        const Outcome shown =
            RunCommand({"ip", "-n", lan_["PC_NS"], "-4", "-o", "addr", "show", "dev", lan_["PC_IF"]});
        const auto inet = shown.output.find("inet ");
        return inet == std::string::npos
                   ? ""
                   : shown.output.substr(inet + 5, shown.output.find('/', inet) - inet - 5);
    }

    static bool InPool(const std::string& address) {
        const auto lastDot = address.rfind('.');
        if (lastDot == std::string::npos || address.substr(0, lastDot) != "192.0.2") {
            return false;
        }
        const int host = std::stoi(address.substr(lastDot + 1));
        return host >= 100 && host <= 149;
    }

    inline static const std::string kSourceDir = MW_SOURCE_DIR;
    inline static const std::string kRunner = MW_PROBE_RUNNER;
    // Static, so every fixture instance of this process draws from the one counter.
    inline static int counter_ = 0;
    std::string runId_;
    bool lanUp_ = false;
    KeyValues lan_;
    std::filesystem::path logFile_;
    std::filesystem::path readyFile_;
    // -1 whenever no router process is held.
    pid_t router_ = -1;
};

TEST_F(ProbeLan, FindsTheRouterByPingAndDhcpRenewalPastAForeignDatagram) {
    // The foreign token makes the router send a datagram the probe must not take as an answer.
    // Exactly one discovery in the log shows that datagram did not start another attempt.
    StartRouter({"--foreign-token", "discover"});
    const KeyValues probe = InPc({"probe"});
    EXPECT_EQ(probe.at("published"), "1");
    EXPECT_EQ(probe.at("adapter"), "0");
    EXPECT_EQ(probe.at("reachable"), "1");
    EXPECT_EQ(probe.at("lan"), "192.0.2.1");
    EXPECT_EQ(probe.at("wan"), "203.0.113.45");
    EXPECT_EQ(probe.at("mode"), "1");
    EXPECT_EQ(probe.at("ping"), "1");
    // Both values are 1 only when the recording DHCP wrapper saw the real release and renewal
    // report success.
    EXPECT_EQ(probe.at("release"), "1");
    EXPECT_EQ(probe.at("renew"), "1");
    EXPECT_EQ(DiscoveriesSeen(), 1) << "the foreign datagram did not end the attempt";
    // The lease went back to dnsmasq and came again; the host address is the one held now.
    EXPECT_NE(ReadFile(std::filesystem::path(lan_["RUN_DIR"]) / "dnsmasq.log").find("DHCPRELEASE"),
              std::string::npos);
    EXPECT_TRUE(InPool(probe.at("host"))) << probe.at("host");
    EXPECT_EQ(probe.at("host"), PcAddress());

    // Each ping waits at most its given milliseconds: 2000 for the spare router address, 1000 for
    // the address nobody holds.
    EXPECT_EQ(InPc({"ping", lan_["RT_SPARE_IP"], "2000"}).at("ping"), "1");
    EXPECT_EQ(InPc({"ping", "192.0.2.77", "1000"}).at("ping"), "0") << "nobody holds this address";
}

TEST_F(ProbeLan, StartupCheckFindsTheRouterByPingOnAStaticAddress) {
    StartRouter({});
    // Stop the DHCP client of "pc" (ours, by its id) and give the interface a fixed address.
    const std::string pidFile = "/run/dhclient." + lan_["PC_IF"] + ".pid";
    // Reads the dhclient pid file; an empty or non-numeric file makes stoi throw.
    const pid_t dhclient = std::stoi(ReadFile(pidFile));
    ASSERT_GT(dhclient, 1);
    kill(dhclient, SIGKILL);
    // Waits up to 5000 ms, in 20 ms steps, until the client's /proc entry is gone before the
    // address is replaced.
    for (int waited = 0; std::filesystem::exists("/proc/" + std::to_string(dhclient)); waited += 20) {
        ASSERT_LT(waited, 5000);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(RunCommand({"ip", "-n", lan_["PC_NS"], "addr", "flush", "dev", lan_["PC_IF"]}).status, 0);
    ASSERT_EQ(
        RunCommand({"ip", "-n", lan_["PC_NS"], "addr", "add", "192.0.2.50/24", "dev", lan_["PC_IF"]}).status,
        0);

    const KeyValues probe = InPc({"probe", "startup"});
    EXPECT_EQ(probe.at("published"), "1");
    EXPECT_EQ(probe.at("ping"), "1");
    EXPECT_EQ(probe.at("release"), "0") << "no DHCP layer can cycle a fixed address";
    EXPECT_EQ(probe.at("adapter"), "0") << "so the ping counts, also during the start-up check";
    EXPECT_EQ(probe.at("reachable"), "1");
    EXPECT_EQ(probe.at("host"), "192.0.2.50");
    EXPECT_EQ(PcAddress(), "192.0.2.50");
}

TEST_F(ProbeLan, GivesUpAfterFiveAttemptsWhenTheRouterIsSilentOrAnswersFromElsewhere) {
    const std::vector<std::vector<std::string>> faults{{"--silent"}, {"--wrong-source", "192.0.2.2"}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.front());
        // Between faults the previous router is stopped and its log deleted, so DiscoveriesSeen
        // counts only this run's datagrams.
        if (router_ > 0) {
            kill(router_, SIGTERM);
            waitpid(router_, nullptr, 0);
            router_ = -1;
            std::filesystem::remove(logFile_);
        }
        StartRouter(fault);
        const KeyValues probe = InPc({"probe"});
        EXPECT_EQ(probe.at("published"), "1");
        EXPECT_EQ(probe.at("adapter"), "-1");
        EXPECT_EQ(probe.at("reachable"), "0");
        EXPECT_EQ(probe.count("lan"), 0u);
        // -1 means the ping and release wrappers were never called: with no valid answer the probe
        // gets no further than discovery.
        EXPECT_EQ(probe.at("ping"), "-1");
        EXPECT_EQ(probe.at("release"), "-1");
        EXPECT_EQ(DiscoveriesSeen(), 5);
        const int took = std::stoi(probe.at("ms"));
        // Five attempts must take at least 4900 ms in all; 8000 ms is the upper bound.
        EXPECT_GE(took, 4900);
        EXPECT_LT(took, 8000);
    }
}

} // namespace
