/*
 * Runs the router discovery probe TPending against fakes. A FakeNetwork holds a clock that moves
 * only while a socket waits, so the timing results are exact. ProbeRig wires adapters, sockets,
 * gateway lookup, ping and DHCP control into a ProbeEnvironment; Run() starts the probe, waits for
 * it, and takes the one published ProbeResult. A table of cases, plus single tests, fixes the
 * rules: which adapters are probed, how often and when discovery is sent, which datagram counts as
 * the answer, and when the ping or the lease cycle decides the result. The last test checks that
 * ApplyProbeResult writes a result into the model only for the run that started the probe.
 */
#include "monitor/PendingUnit.h"

#include "link/Protocol.h"
#include "link/SettingsModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Octets = std::array<std::uint8_t, 4>;

// The first octet lands in the lowest byte in memory, which is network byte order, the form the
// probe compares against.
std::uint32_t Address(Octets octets) {
    std::uint32_t address = 0;
    std::memcpy(&address, octets.data(), 4);
    return address;
}

// Builds a reply from the acknowledgement token, reply kind, operation mode and a zero status,
// followed by the WAN and then the LAN address, each with its last octet first.
std::vector<std::uint8_t> Answer(Octets lan, Octets wan = {0, 0, 0, 0}, std::uint8_t mode = 1) {
    std::vector<std::uint8_t> bytes(protocol::AckToken.begin(), protocol::AckToken.end());
    bytes.push_back(protocol::ReplyDiscover);
    bytes.push_back(mode);
    bytes.push_back(0); // status
    bytes.insert(bytes.end(), wan.rbegin(), wan.rend());
    bytes.insert(bytes.end(), lan.rbegin(), lan.rend());
    return bytes;
}

const Octets kRouterLan{192, 0, 2, 1};

// A datagram the fake network delivers to an adapter some time after one of the probe's sends.
struct Arrival {
    // The default arrival is a well-formed answer from the router's own LAN address, 100 ms after
    // the first send, on the adapter that sent.
    int afterSend = 1; // 1 = after the first discovery datagram on that adapter; 0 = unprompted
    std::chrono::milliseconds delay{100};
    std::vector<std::uint8_t> bytes = Answer(kRouterLan);
    std::uint32_t source = Address(kRouterLan);
    unsigned interfaceIndex = 0; // 0 = the adapter's own
};

// The adapters, their sockets and a clock that only moves when the probe waits.
struct FakeNetwork {
    // Guards every field, since the probe thread reaches them through the sockets and the clock
    // while the test thread reads them.
    std::mutex lock;
    // Fake time: Receive moves it forward, and nothing else does, apart from a test setting its
    // start.
    std::chrono::milliseconds now{0};
    std::map<unsigned, std::vector<std::chrono::milliseconds>> sendTimes; // by interface index
    std::map<unsigned, std::vector<Arrival>> arrivals;
    std::vector<unsigned> opened;
    // Interface indices for which opening a socket returns null.
    std::vector<unsigned> failOpen;
    // A real sleep before each receive, for tests that must act while the probe is still in its
    // attempts.
    std::chrono::milliseconds realDelayPerReceive{0};
};

class FakeSocket final : public DiscoverySocket {
public:
    // Made while the network's lock is held.
    FakeSocket(FakeNetwork& network, unsigned index) : network_(network), index_(index) {
        // Unprompted arrivals are queued when the socket opens, so they are already waiting before
        // the first send.
        for (const Arrival& arrival : network_.arrivals[index_]) {
            if (arrival.afterSend == 0) {
                pending_.push_back({network_.now + arrival.delay, arrival});
            }
        }
    }

    bool Send(std::span<const std::uint8_t> datagram) override {
        std::vector<std::uint8_t> expected(protocol::CommandToken.begin(), protocol::CommandToken.end());
        expected.push_back(protocol::CmdDiscover);
        // Every datagram the probe sends must be exactly the command token followed by the
        // discovery command.
        EXPECT_THAT(datagram, ElementsAreArray(expected));
        std::lock_guard guard(network_.lock);
        auto& sends = network_.sendTimes[index_];
        sends.push_back(network_.now);
        for (const Arrival& arrival : network_.arrivals[index_]) {
            // Arrivals whose afterSend equals this send's ordinal are queued, due at the current
            // fake time plus their delay.
            if (arrival.afterSend == static_cast<int>(sends.size())) {
                pending_.push_back({network_.now + arrival.delay, arrival});
            }
        }
        return true;
    }

    std::optional<DiscoveryDatagram> Receive(std::chrono::milliseconds timeout) override {
        std::this_thread::sleep_for(network_.realDelayPerReceive);
        std::lock_guard guard(network_.lock);
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            // The first queued arrival that falls due within the timeout is delivered, which is
            // queue order rather than the earliest due time. The clock jumps to its due time but
            // never back. For example, a send at 0 with a 100 ms delay is due at 100, and
            // Receive(1000 ms) returns it with now at 100.
            if (it->first <= network_.now + timeout) {
                network_.now = std::max(network_.now, it->first);
                const Arrival arrival = it->second;
                pending_.erase(it);
                return DiscoveryDatagram{arrival.bytes, arrival.source,
                                         arrival.interfaceIndex != 0 ? arrival.interfaceIndex : index_};
            }
        }
        // With nothing due, the whole timeout passes on the fake clock, so a silent wait of 1000
        // ms moves time by exactly one second.
        network_.now += timeout;
        return std::nullopt;
    }

private:
    FakeNetwork& network_;
    unsigned index_;
    std::vector<std::pair<std::chrono::milliseconds, Arrival>> pending_;
};

struct FakeDhcp final : DhcpControl {
    bool releaseWorks = true;
    bool renewWorks = true;
    std::vector<std::string>* calls = nullptr;
    // Runs inside Renew, before its result is returned, so a test can act in the middle of a
    // renewal.
    std::function<void(const StopRequested&)> onRenew;
    bool Release(const std::string& name) override {
        // Calls are recorded as "release name" and "renew name" in the order the probe makes them.
        calls->push_back("release " + name);
        return releaseWorks;
    }
    bool Renew(const std::string& name, const StopRequested& stopRequested) override {
        calls->push_back("renew " + name);
        if (onRenew) {
            onRenew(stopRequested);
        }
        return renewWorks;
    }
};

NetworkAdapter Ethernet(std::string name, unsigned index, Octets address) {
    return {std::move(name), index, Address(address), true};
}

NetworkAdapter Wireless(std::string name, unsigned index, Octets address) {
    return {std::move(name), index, Address(address), false};
}

// One probe over fakes; the test sets the fields, Run() starts the probe and joins it.
struct ProbeRig {
    FakeNetwork network;
    // Returned by copy on every listAdapters call; nullopt stands for an adapter list that could
    // not be read.
    std::optional<std::vector<NetworkAdapter>> adapters;
    bool pingAnswers = true;
    bool releaseWorks = true;
    bool renewWorks = true;
    ProbeConditions conditions;
    std::vector<Octets> lanRouters; // the adapters' gateway and DHCP server
    // Left empty, as in most tests here, the lease is cycled on every run that gets an answer.
    std::shared_ptr<LeaseCycleLimit> leaseCycles;
    // Address the adapter at that index has after a renewal, when it changed.
    std::map<unsigned, Octets> renewedAddress;
    std::function<void(const StopRequested&)> duringRenewal;

    std::vector<std::string> pinged;
    std::vector<std::string> dhcpCalls;
    std::vector<ProbeResult> published;

    // The closures capture this, so the rig must outlive the probe it makes.
    std::unique_ptr<TPending> Make(std::uint64_t generation = 7) {
        ProbeEnvironment environment;
        environment.listAdapters = [this] { return adapters; };
        environment.openSocket = [this](const NetworkAdapter& adapter) -> std::unique_ptr<DiscoverySocket> {
            std::lock_guard guard(network.lock);
            network.opened.push_back(adapter.index);
            if (std::count(network.failOpen.begin(), network.failOpen.end(), adapter.index) != 0) {
                return nullptr;
            }
            return std::make_unique<FakeSocket>(network, adapter.index);
        };
        // Every adapter gets the same list of gateway and DHCP-server addresses.
        environment.lanRouters = [this](const NetworkAdapter&) {
            std::vector<std::uint32_t> routers;
            for (const Octets& router : lanRouters) {
                routers.push_back(Address(router));
            }
            return routers;
        };
        environment.ping = [this](const std::string& target) {
            pinged.push_back(target);
            return pingAnswers;
        };
        auto dhcp = std::make_unique<FakeDhcp>();
        dhcp->releaseWorks = releaseWorks;
        dhcp->renewWorks = renewWorks;
        dhcp->calls = &dhcpCalls;
        dhcp->onRenew = [this](const StopRequested& stopRequested) {
            if (duringRenewal) {
                duringRenewal(stopRequested);
            }
            // The renewed address is written into the rig's adapter list, so it only shows if the
            // probe lists the adapters again after Renew.
            for (auto& adapter : *adapters) {
                if (renewedAddress.contains(adapter.index)) {
                    adapter.address = Address(renewedAddress[adapter.index]);
                }
            }
        };
        environment.dhcp = std::move(dhcp);
        environment.leaseCycles = leaseCycles;
        environment.now = [this] {
            std::lock_guard guard(network.lock);
            return network.now;
        };
        return std::make_unique<TPending>(generation, conditions, std::move(environment),
                                          [this](const ProbeResult& result) { published.push_back(result); });
    }

    ProbeResult Run() {
        auto probe = Make();
        probe->Start();
        probe->WaitFor();
        // Exactly one publication per finished run is expected, even when nothing was found.
        EXPECT_EQ(published.size(), 1u);
        return published.empty() ? ProbeResult{} : published.front();
    }

    std::size_t Sends(unsigned index) { return network.sendTimes[index].size(); }
};

// The send times five attempts must have, one second apart.
std::vector<std::chrono::milliseconds> EverySecondFrom(std::chrono::milliseconds start) {
    return {start, start + 1000ms, start + 2000ms, start + 3000ms, start + 4000ms};
}

// The probe's edge cases as one table: what the network and the system do, what the probe reports.
struct ProbeCase {
    const char* name;
    // Only eth1 gets these arrivals, so eth0 is always silent.
    std::vector<Arrival> arrivalsOnSecond; // adapters: eth0 (index 2), wlan0 (3), eth1 (index 5)
    ProbeConditions conditions;
    bool pingAnswers;
    bool releaseWorks;
    bool renewWorks;
    // Expected:
    int adapterIndex;
    bool answered;
    std::size_t sendsOnSecond;
    std::vector<std::string> dhcpCalls;
};

// Lets failure messages show the case name instead of raw bytes.
void PrintTo(const ProbeCase& c, std::ostream* out) {
    *out << c.name;
}

const ProbeConditions kStartupCheck{true, false};
const ProbeConditions kLaterRun{false, false};
const ProbeConditions kAfterLinkProblem{false, true};

// One byte short of a full reply.
std::vector<std::uint8_t> Shortened(std::vector<std::uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
}

// A discovery command, the same datagram the probe itself sends, rather than a reply.
std::vector<std::uint8_t> ForeignCommand() {
    std::vector<std::uint8_t> bytes(protocol::CommandToken.begin(), protocol::CommandToken.end());
    bytes.push_back(protocol::CmdDiscover);
    return bytes;
}

const std::vector<std::string> kReleaseOnly{"release eth1"};
const std::vector<std::string> kReleaseRenew{"release eth1", "renew eth1"};

class ProbeTable : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTable, FindsTheRouterOnlyAsTheRulesSay) {
    const ProbeCase& c = GetParam();
    ProbeRig rig;
    rig.adapters = std::vector{Ethernet("eth0", 2, {10, 0, 0, 5}), Wireless("wlan0", 3, {172, 16, 0, 9}),
                               Ethernet("eth1", 5, {192, 0, 2, 100})};
    rig.network.arrivals[5] = c.arrivalsOnSecond;
    rig.conditions = c.conditions;
    rig.pingAnswers = c.pingAnswers;
    rig.releaseWorks = c.releaseWorks;
    rig.renewWorks = c.renewWorks;

    const ProbeResult result = rig.Run();

    EXPECT_EQ(result.generation, 7u);
    EXPECT_EQ(result.adapterIndex, c.adapterIndex);
    // RouterReachable must follow adapterIndex: a router counts only when an adapter was found.
    EXPECT_EQ(result.routerReachable, c.adapterIndex >= 0);
    EXPECT_EQ(result.answer.has_value(), c.answered);
    EXPECT_EQ(rig.Sends(2), 5u) << "the first Ethernet adapter is silent";
    EXPECT_EQ(rig.Sends(5), c.sendsOnSecond);
    EXPECT_THAT(rig.network.opened, ElementsAre(2, 5)) << "only Ethernet adapters are probed";
    // hostIP is the address of the last adapter tried, eth1, whether or not it answered.
    EXPECT_EQ(result.hostIP, Address({192, 0, 2, 100})) << "address of the last adapter tried";
    EXPECT_EQ(rig.dhcpCalls, c.dhcpCalls);
    // The ping goes to the answer's LAN address, and only when an answer was taken.
    EXPECT_EQ(rig.pinged, c.answered ? std::vector<std::string>{"192.0.2.1"} : std::vector<std::string>{});
}

// After an answer, the probe pings the answer's LAN address and releases eth1's lease, and it
// renews only when the release succeeded. In kLaterRun the ping alone decides, even when renewal
// fails. In kStartupCheck and kAfterLinkProblem a failed release leaves the ping deciding, but a
// failed renewal after a good release means no adapter is found. A wrong source, another interface
// or a short reply is no answer, so all five sends go out and DHCP is not touched. A foreign
// datagram at 100 ms is skipped, and the answer at 900 ms still lands within the first attempt.
INSTANTIATE_TEST_SUITE_P(
    Pending, ProbeTable,
    ::testing::Values(
        ProbeCase{"RouterOnSecondEthernetAdapter",
                  {Arrival{}},
                  kLaterRun,
                  true,
                  true,
                  true,
                  1,
                  true,
                  1,
                  kReleaseRenew},
        ProbeCase{"AnswerOnTheFourthAttempt",
                  {Arrival{.afterSend = 4}},
                  kLaterRun,
                  true,
                  true,
                  true,
                  1,
                  true,
                  4,
                  kReleaseRenew},
        ProbeCase{"StartupCheckPingCountsWhereTheLeaseCannotBeCycled",
                  {Arrival{}},
                  kStartupCheck,
                  true,
                  false,
                  true,
                  1,
                  true,
                  1,
                  kReleaseOnly},
        ProbeCase{"RunAfterAFailedOnePingCountsWhereTheLeaseCannotBeCycled",
                  {Arrival{}},
                  kAfterLinkProblem,
                  true,
                  false,
                  true,
                  1,
                  true,
                  1,
                  kReleaseOnly},
        ProbeCase{"StartupCheckRenewalFailsAfterARelease",
                  {Arrival{}},
                  kStartupCheck,
                  true,
                  true,
                  false,
                  -1,
                  true,
                  1,
                  kReleaseRenew},
        ProbeCase{"StartupCheckReleaseAndRenewal",
                  {Arrival{}},
                  kStartupCheck,
                  true,
                  true,
                  true,
                  1,
                  true,
                  1,
                  kReleaseRenew},
        ProbeCase{"LaterRunPingCountsThoughRenewalFails",
                  {Arrival{}},
                  kLaterRun,
                  true,
                  true,
                  false,
                  1,
                  true,
                  1,
                  kReleaseRenew},
        ProbeCase{"LinkProblemPingDoesNotCount",
                  {Arrival{}},
                  kAfterLinkProblem,
                  true,
                  true,
                  false,
                  -1,
                  true,
                  1,
                  kReleaseRenew},
        ProbeCase{
            "LaterRunNoPingNoRelease", {Arrival{}}, kLaterRun, false, false, true, -1, true, 1, kReleaseOnly},
        ProbeCase{"ReplyFromWrongSourceIsNoAnswer",
                  {Arrival{.source = Address({192, 0, 2, 66})}},
                  kLaterRun,
                  true,
                  true,
                  true,
                  -1,
                  false,
                  5,
                  {}},
        ProbeCase{"ReplyOnAnotherInterfaceIsNoAnswer",
                  {Arrival{.interfaceIndex = 2}},
                  kLaterRun,
                  true,
                  true,
                  true,
                  -1,
                  false,
                  5,
                  {}},
        ProbeCase{"ShortReplyIsNoAnswer",
                  {Arrival{.bytes = Shortened(Answer(kRouterLan))}},
                  kLaterRun,
                  true,
                  true,
                  true,
                  -1,
                  false,
                  5,
                  {}},
        ProbeCase{"ForeignDatagramIsSkippedWithinTheAttempt",
                  {Arrival{.delay = 100ms, .bytes = ForeignCommand(), .source = Address({192, 0, 2, 7})},
                   Arrival{.delay = 900ms}},
                  kLaterRun,
                  true,
                  true,
                  true,
                  1,
                  true,
                  1,
                  kReleaseRenew}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST(Pending, SilentRouterGetsFiveDiscoveriesASecondApartOnEveryEthernetAdapter) {
    ProbeRig rig;
    rig.adapters = std::vector{Ethernet("eth0", 2, {10, 0, 0, 5}), Ethernet("eth1", 5, {192, 0, 2, 100})};
    const ProbeResult result = rig.Run();
    EXPECT_EQ(rig.network.sendTimes[2], EverySecondFrom(0ms));
    // eth0's five silent attempts use the full 5000 ms of fake time, so eth1 starts sending at
    // 5000 ms.
    EXPECT_EQ(rig.network.sendTimes[5], EverySecondFrom(5000ms));
    EXPECT_EQ(result.adapterIndex, -1);
    EXPECT_FALSE(result.routerReachable);
    EXPECT_FALSE(result.answer.has_value());
    EXPECT_TRUE(rig.pinged.empty());
    EXPECT_TRUE(rig.dhcpCalls.empty());
}

TEST(Pending, ReadsTheAnswerFieldsLastOctetFirst) {
    ProbeRig rig;
    rig.adapters = std::vector{Ethernet("eth0", 2, {192, 168, 2, 100})};
    rig.network.arrivals[2] = {
        Arrival{.bytes = Answer({192, 168, 2, 1}, {203, 0, 113, 9}, 2), .source = Address({192, 168, 2, 1})}};
    const ProbeResult result = rig.Run();
    ASSERT_TRUE(result.answer.has_value());
    const std::vector<std::uint8_t> wire = Answer({192, 168, 2, 1});
    EXPECT_THAT(std::vector(wire.begin() + 37, wire.end()), ElementsAre(0x01, 0x02, 0xA8, 0xC0));
    EXPECT_THAT(result.answer->lanIP, ElementsAre(192, 168, 2, 1));
    EXPECT_THAT(result.answer->wanIP, ElementsAre(203, 0, 113, 9));
    EXPECT_EQ(result.answer->operationMode, 2);
    EXPECT_THAT(rig.pinged, ElementsAre("192.168.2.1"));
}

// A second host on the LAN that answers discovery by itself, from its own address.
const Octets kOtherHost{192, 0, 2, 3};
// A well-formed answer that names kOtherHost as its LAN address and comes from that address, so it
// passes the source check.
Arrival FromOtherHost(int afterSend, std::chrono::milliseconds delay) {
    return Arrival{
        .afterSend = afterSend, .delay = delay, .bytes = Answer(kOtherHost), .source = Address(kOtherHost)};
}

TEST(Pending, AnAnswerWaitingBeforeTheAttemptsSendIsNotTaken) {
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        std::optional<Octets> found;
        std::size_t sends;
    };
    // An unprompted answer is due at time 0 and queued when the socket opens, before the first
    // send. It is never taken: the router's reply after the send wins in one attempt, and with no
    // reply all five attempts run.
    const Case cases[] = {
        {"the router answers after the send",
         {FromOtherHost(0, 0ms), Arrival{.delay = 100ms}},
         kRouterLan,
         1},
        {"nobody answers the send", {FromOtherHost(0, 0ms)}, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRig rig;
        rig.adapters = std::vector{Ethernet("eth0", 2, {192, 0, 2, 100})};
        rig.network.arrivals[2] = c.arrivals;
        const ProbeResult result = rig.Run();
        EXPECT_EQ(result.answer ? std::optional(result.answer->lanIP) : std::nullopt, c.found);
        EXPECT_EQ(rig.Sends(2), c.sends);
    }
}

TEST(Pending, OfSeveralAnswersTheGatewayOrDhcpServerIsTaken) {
    struct Case {
        const char* name;
        std::vector<Octets> lanRouters;
        Octets found;
    };
    const Case cases[] = {
        {"the router is the gateway", {kRouterLan}, kRouterLan},
        {"neither is known: the first", {}, kOtherHost},
        {"neither is the gateway: the first", {{192, 0, 2, 254}}, kOtherHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRig rig;
        rig.adapters = std::vector{Ethernet("eth0", 2, {192, 0, 2, 100})};
        rig.lanRouters = c.lanRouters;
        // The other host answers at 50 ms and the router at 300 ms, both after the first send.
        // When the gateway list names the router, the later answer is chosen; otherwise the first
        // one is.
        rig.network.arrivals[2] = {FromOtherHost(1, 50ms), Arrival{.delay = 300ms}};
        const ProbeResult result = rig.Run();
        ASSERT_TRUE(result.answer);
        EXPECT_EQ(result.answer->lanIP, c.found);
        EXPECT_EQ(rig.Sends(2), 1u) << "decided within the first attempt";
        // One ping, to whichever answer was chosen.
        EXPECT_EQ(rig.pinged, std::vector<std::string>{DottedAddress(c.found)});
    }
}

TEST(Pending, HostAddressIsReadAgainAfterTheRenewal) {
    ProbeRig rig;
    rig.adapters = std::vector{Ethernet("eth1", 5, {192, 0, 2, 100})};
    rig.network.arrivals[5] = {Arrival{}};
    rig.renewedAddress[5] = {192, 0, 2, 120};
    const ProbeResult result = rig.Run();
    // eth1 is the only adapter, so it is at position 0; the host address is the one set during
    // Renew, not the one listed at the start.
    EXPECT_EQ(result.adapterIndex, 0);
    EXPECT_EQ(result.hostIP, Address({192, 0, 2, 120}));
}

TEST(Pending, TheLeaseIsCycledAtMostOnceInAWhileAndThePingCountsMeanwhile) {
    // One limit is shared by four probes, each starting at its own fake time, so the time of the
    // last lease cycle carries from one probe to the next.
    const auto limit = std::make_shared<LeaseCycleLimit>();
    struct Run {
        std::chrono::milliseconds start;
        ProbeConditions conditions;
        bool pingAnswers;
        std::vector<std::string> dhcpCalls;
        int adapterIndex;
    };
    const std::vector<std::string> cycle{"release eth1", "renew eth1"};
    // At 40 s and 80 s the gap since the first cycle is too short, so no DHCP call is made and the
    // ping decides, finding the adapter or not. After MinimumGap plus a second, the lease is
    // cycled again.
    const Run runs[] = {
        {0ms, kStartupCheck, true, cycle, 0},
        // The router-lost loop: the lease stays, and the router's ping is what finds it.
        {40s, kAfterLinkProblem, true, {}, 0},
        {80s, kAfterLinkProblem, false, {}, -1},
        {LeaseCycleLimit::MinimumGap + 1s, kAfterLinkProblem, true, cycle, 0},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.start.count());
        ProbeRig rig;
        rig.leaseCycles = limit;
        rig.network.now = run.start;
        rig.conditions = run.conditions;
        rig.pingAnswers = run.pingAnswers;
        rig.adapters = std::vector{Ethernet("eth1", 5, {192, 0, 2, 100})};
        rig.network.arrivals[5] = {Arrival{}};
        const ProbeResult result = rig.Run();
        EXPECT_EQ(rig.dhcpCalls, run.dhcpCalls);
        EXPECT_EQ(result.adapterIndex, run.adapterIndex);
    }
}

TEST(Pending, TheWaitForTheRenewedAddressEndsWhenTheProbeIsAskedToStop) {
    ProbeRig rig;
    rig.adapters = std::vector{Ethernet("eth1", 5, {192, 0, 2, 100})};
    rig.network.arrivals[5] = {Arrival{}};
    auto probe = rig.Make();
    std::optional<bool> stopBefore;
    std::optional<bool> stopAfter;
    // Runs on the probe thread inside Renew: the stop check reads false, Terminate makes it read
    // true, and the probe then ends without publishing.
    rig.duringRenewal = [&](const StopRequested& stopRequested) {
        stopBefore = stopRequested();
        probe->Terminate();
        stopAfter = stopRequested();
    };
    probe->Start();
    probe->WaitFor();
    EXPECT_EQ(stopBefore, false);
    EXPECT_EQ(stopAfter, true);
    EXPECT_TRUE(rig.published.empty());
}

TEST(Pending, EndsWithoutResultWhenNothingCanBeProbed) {
    struct Setup {
        std::optional<std::vector<NetworkAdapter>> adapters;
        std::vector<unsigned> failOpen;
        std::vector<unsigned> expectOpened;
    };
    // Cases, in order: the adapter list cannot be read, it is empty, or it holds only a wireless
    // adapter, so nothing is opened. In the last, the first socket fails to open.
    const Setup setups[] = {
        {std::nullopt, {}, {}},
        {std::vector<NetworkAdapter>{}, {}, {}},
        {std::vector{Wireless("wlan0", 3, {172, 16, 0, 9})}, {}, {}},
        // A socket set-up failure ends the whole probe: the second adapter is not tried.
        {std::vector{Ethernet("eth0", 2, {10, 0, 0, 5}), Ethernet("eth1", 5, {192, 0, 2, 100})}, {2}, {2}},
    };
    for (const Setup& setup : setups) {
        ProbeRig rig;
        rig.adapters = setup.adapters;
        rig.network.failOpen = setup.failOpen;
        rig.network.arrivals[5] = {Arrival{}};
        // Run() still expects one published result, here with no adapter found.
        const ProbeResult result = rig.Run();
        EXPECT_EQ(result.adapterIndex, -1);
        EXPECT_EQ(rig.network.opened, setup.expectOpened);
        EXPECT_TRUE(rig.pinged.empty());
    }
}

TEST(Pending, ProbesAtMostTenEthernetAdapters) {
    ProbeRig rig;
    rig.adapters.emplace();
    for (unsigned index = 1; index <= 12; ++index) {
        rig.adapters->push_back(
            Ethernet("eth" + std::to_string(index), index, {10, 0, 0, static_cast<std::uint8_t>(index)}));
    }
    // The answer waits on the eleventh adapter, which is never opened because only the first ten
    // Ethernet adapters are probed.
    rig.network.arrivals[11] = {Arrival{.source = Address(kRouterLan)}};
    const ProbeResult result = rig.Run();
    EXPECT_EQ(rig.network.opened.size(), 10u);
    EXPECT_EQ(result.adapterIndex, -1);
}

TEST(Pending, StopRequestEndsTheAttemptsAndPublishesNothing) {
    ProbeRig rig;
    rig.adapters = std::vector{Ethernet("eth0", 2, {10, 0, 0, 5})};
    // The real sleep per receive keeps the probe in its attempts long enough for Stop to land
    // before the fifth send.
    rig.network.realDelayPerReceive = 20ms;
    auto probe = rig.Make();
    probe->Start();
    // Waits on the real clock, under the network lock, until the first send is recorded.
    while ([&] {
        std::lock_guard guard(rig.network.lock);
        return rig.network.sendTimes[2].empty();
    }()) {
        std::this_thread::sleep_for(1ms);
    }
    probe->Stop();
    EXPECT_LT(rig.Sends(2), 5u);
    EXPECT_TRUE(rig.published.empty());
}

TEST(Pending, ResultIsAppliedOnlyToTheRunThatStartedTheProbe) {
    // Operation mode 2, then the WAN address, then the LAN address.
    const DiscoverAnswer answer{2, {203, 0, 113, 9}, {192, 168, 2, 1}};
    struct Case {
        const char* name;
        ProbeResult result;
        std::int32_t adapterIndex;
        std::int32_t routerReachable;
        bool answerStored;
    };
    const Case cases[] = {
        {"found", {3, Address({192, 168, 2, 100}), answer, 1, true}, 1, 1, true},
        {"answered, not counted", {3, Address({192, 168, 2, 100}), answer, -1, false}, -1, 1, true},
        {"silent", {3, Address({10, 0, 0, 5}), std::nullopt, -1, false}, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouterModel model;
        model.link.AdapterIndex = -1;
        // RouterReachable starts at 1, so the "silent" case shows that applying a result clears it
        // to 0.
        model.link.RouterReachable = 1; // as a late reply of the previous run can leave it
        // Generation 4 is not the result's 3, so the call returns false and the model keeps its
        // zero host address and LAN address.
        EXPECT_FALSE(ApplyProbeResult(c.result, 4, model)) << "an older run's result";
        EXPECT_EQ(model.link.HostIP, 0u);
        EXPECT_EQ(model.settings.LanIP, AddressOctets{});

        ASSERT_TRUE(ApplyProbeResult(c.result, 3, model));
        EXPECT_EQ(model.link.HostIP, *c.result.hostIP);
        EXPECT_EQ(model.link.AdapterIndex, c.adapterIndex);
        // RouterReachable ends at 1 whenever an answer came, even though the "answered, not
        // counted" result reports false, and at 0 for the silent result.
        EXPECT_EQ(model.link.RouterReachable, c.routerReachable);
        EXPECT_EQ(model.settings.LanIP == answer.lanIP, c.answerStored);
        EXPECT_EQ(model.settings.WanIP == answer.wanIP, c.answerStored);
        // The answer's addresses and operation mode are stored only when the result carries an
        // answer; otherwise the mode stays 0.
        EXPECT_EQ(model.settings.OperationMode, c.answerStored ? 2 : 0);
    }
}

} // namespace
