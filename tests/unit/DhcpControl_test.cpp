#include "platform/DhcpControl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

TEST(DhcpControl, RunProgramReportsExitStatusAndKillsAtTheLimit) {
    EXPECT_TRUE(RunProgram("/bin/true", {}, 5s));
    EXPECT_FALSE(RunProgram("/bin/false", {}, 5s));
    EXPECT_FALSE(RunProgram("/nonexistent/program", {}, 5s));
    // The argument reaches the program as one word, never through a shell.
    EXPECT_FALSE(RunProgram("/bin/test", {"-e", "/; exit 0"}, 5s));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunProgram("/bin/sleep", {"10"}, 200ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// A fake /run and /proc: the interface is managed while its pid file names a live "dhclient".
class DhclientFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run as parallel processes: each gets its own tree.
        root_ = std::filesystem::path(::testing::TempDir()) / ("mw-dhclient-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "run");
        std::filesystem::create_directories(root_ / "proc" / "4242");
        std::filesystem::create_directories(root_ / "proc" / "4343");
        std::ofstream(root_ / "proc" / "4242" / "comm") << "dhclient\n";
        std::ofstream(root_ / "proc" / "4343" / "comm") << "bash\n";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    DhclientControl Control(const std::string& program) {
        return DhclientControl(
            {program, (root_ / "run").string(), (root_ / "leases").string(), (root_ / "proc").string()});
    }
    void WritePid(const std::string& interfaceName, const std::string& pid) {
        std::ofstream(root_ / "run" / ("dhclient." + interfaceName + ".pid")) << pid << "\n";
    }

    std::filesystem::path root_;
};

TEST_F(DhclientFiles, ReleaseOnlyWhereDhclientManagesTheInterface) {
    WritePid("eth0", "4242");
    WritePid("eth1", "4343");
    WritePid("eth2", "9999");
    DhclientControl control = Control("/bin/true");
    EXPECT_EQ(control.PidFile("eth0"), (root_ / "run" / "dhclient.eth0.pid").string());
    EXPECT_EQ(control.LeaseFile("eth0"), (root_ / "leases" / "dhclient.eth0.leases").string());
    EXPECT_TRUE(control.Release("eth0"));
    EXPECT_FALSE(control.Release("eth1")) << "pid of another program";
    EXPECT_FALSE(control.Release("eth2")) << "stale pid file";
    EXPECT_FALSE(control.Release("eth3")) << "no pid file: not managed by DHCP";
    EXPECT_FALSE(Control("/bin/false").Release("eth0")) << "dhclient failed";
}

TEST_F(DhclientFiles, RefusesNamesThatAreNotPlainInterfaceNames) {
    WritePid("-x", "4242");
    DhclientControl control = Control("/bin/true");
    for (const std::string name : {"", "-x", "../run/eth0", "eth 0", "averyveryverylongname"}) {
        EXPECT_FALSE(control.Release(name)) << name;
        EXPECT_FALSE(control.Renew(name)) << name;
    }
}

TEST_F(DhclientFiles, RenewalNeedsTheProgramAndAnAddressAfterIt) {
    EXPECT_FALSE(Control("/bin/false").Renew("lo"));
    // Loopback never counts as an adapter with an address, so even a working client is not enough.
    EXPECT_FALSE(Control("/bin/true").Renew("lo"));
}

} // namespace
