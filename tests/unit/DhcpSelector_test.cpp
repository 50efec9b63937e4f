/*
 * Tests ChoosingDhcpControl, which takes an ordered list of DHCP backends and sends each release
 * or renewal to the first one whose Manages answers yes, and SystemDhcpControl, which puts the
 * registered backend factories ahead of dhclient. FakeBackend writes every call into a shared
 * vector, so a test can check which backend was asked and in what order. The fixture hands the
 * fakes to the control but keeps raw pointers to them, so a test can change what they manage, or
 * make them fail, between calls.
 */
#include "platform/DhcpControlSelector.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Manages the interfaces it is given; records what it was asked to do.
struct FakeBackend final : DhcpBackend {
    // calls is held by reference, so the vector it names must outlive this fake.
    FakeBackend(std::string name, std::vector<std::string>& calls) : name(std::move(name)), calls(calls) {}

    bool Manages(const std::string& interfaceName) override { return managed.count(interfaceName) != 0; }
    bool Release(const std::string& interfaceName) override {
        calls.push_back(name + " release " + interfaceName);
        if (releaseWorks) {
            managed.erase(interfaceName); // like dhclient after -r: nothing left running
        }
        return releaseWorks;
    }
    bool Renew(const std::string& interfaceName, const StopRequested&) override {
        calls.push_back(name + " renew " + interfaceName);
        return renewWorks;
    }

    std::string name;
    std::vector<std::string>& calls;
    std::set<std::string> managed;
    bool releaseWorks = true;
    bool renewWorks = true;
};

class DhcpSelector : public ::testing::Test {
protected:
    DhcpSelector() {
        // The order in which backends are pushed is the order in which they are asked, so "nm"
        // wins wherever both manage an interface.
        auto manager = std::make_unique<FakeBackend>("nm", calls);
        auto dhclient = std::make_unique<FakeBackend>("dhclient", calls);
        // These pointers stay valid only as long as control owns the fakes.
        nm = manager.get();
        fallback = dhclient.get();
        std::vector<std::unique_ptr<DhcpBackend>> backends;
        backends.push_back(std::move(manager));
        backends.push_back(std::move(dhclient));
        control = std::make_unique<ChoosingDhcpControl>(std::move(backends));
    }

    // Declared before control so that the vector outlives the fakes that refer to it.
    std::vector<std::string> calls;
    FakeBackend* nm = nullptr;
    FakeBackend* fallback = nullptr;
    std::unique_ptr<ChoosingDhcpControl> control;
};

TEST_F(DhcpSelector, TheFirstBackendThatManagesTheInterfaceReleasesAndRenewsIt) {
    nm->managed = {"eth0"};
    // eth0 is managed by both fakes, which shows that the first one wins; eth1 is managed only by
    // the fallback.
    fallback->managed = {"eth0", "eth1"};
    EXPECT_TRUE(control->Release("eth0"));
    EXPECT_TRUE(control->Renew("eth0", {}));
    EXPECT_TRUE(control->Release("eth1"));
    // No longer "managed" after the release, yet the renewal still goes to the one that released.
    EXPECT_TRUE(control->Renew("eth1", {}));
    EXPECT_EQ(calls, (std::vector<std::string>{"nm release eth0", "nm renew eth0", "dhclient release eth1",
                                               "dhclient renew eth1"}));
}

TEST_F(DhcpSelector, AnInterfaceNoBackendManagesIsNotReleasedNorRenewed) {
    EXPECT_FALSE(control->Release("eth0"));
    EXPECT_FALSE(control->Renew("eth0", {}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(DhcpSelector, FailuresOfTheOwningBackendAreTheResultWithoutTryingAnother) {
    nm->managed = {"eth0"};
    fallback->managed = {"eth0"};
    // The release stops at nm's failure: dhclient also manages eth0 but is never tried, as the
    // expected call list shows.
    nm->releaseWorks = false;
    EXPECT_FALSE(control->Release("eth0"));

    nm->releaseWorks = true;
    nm->renewWorks = false;
    EXPECT_TRUE(control->Release("eth0"));
    EXPECT_FALSE(control->Renew("eth0", {}));
    EXPECT_EQ(calls, (std::vector<std::string>{"nm release eth0", "nm release eth0", "nm renew eth0"}));
}

TEST_F(DhcpSelector, RenewWithoutAnEarlierReleaseAsksWhoManagesTheInterfaceNow) {
    fallback->managed = {"eth0"};
    // With no earlier release, the renewal is routed by asking Manages at that moment; nobody
    // manages eth1, so it returns false and records no call.
    EXPECT_TRUE(control->Renew("eth0", {}));
    EXPECT_FALSE(control->Renew("eth1", {}));
    EXPECT_EQ(calls, (std::vector<std::string>{"dhclient renew eth0"}));
}

TEST(SystemDhcpControl, RegisteredBackendsComeBeforeDhclientAndAnEmptyFactoryIsSkipped) {
    std::vector<std::string> calls;
    // This factory returns nullptr and so adds no backend, yet the next factory's "nm" must still
    // be asked before dhclient.
    RegisterDhcpBackend([] { return nullptr; });
    RegisterDhcpBackend([&calls] {
        auto backend = std::make_unique<FakeBackend>("nm", calls);
        backend->managed = {"mw-test0"};
        return backend;
    });
    const std::unique_ptr<DhcpControl> control = SystemDhcpControl();
    EXPECT_TRUE(control->Release("mw-test0"));
    EXPECT_TRUE(control->Renew("mw-test0", {}));
    // dhclient has no pid file for an interface of this name: nothing is run, release fails.
    EXPECT_FALSE(control->Release("mw-none0"));
    EXPECT_EQ(calls, (std::vector<std::string>{"nm release mw-test0", "nm renew mw-test0"}));
}

} // namespace
