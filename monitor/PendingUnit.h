#pragma once

#include "monitor/LeaseCycleLimit.h"
#include "platform/AdapterList.h"
#include "platform/DhcpControl.h"
#include "platform/WorkerThread.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One datagram taken from a discovery socket.
struct DiscoveryDatagram {
    std::vector<std::uint8_t> bytes;
    std::uint32_t source = 0;    // sender's IPv4 address, network form
    unsigned interfaceIndex = 0; // interface it arrived on
};

// The send and receive sockets of one adapter, set up and joined to the control group.
class DiscoverySocket {
public:
    virtual ~DiscoverySocket() = default;
    virtual bool Send(std::span<const std::uint8_t> datagram) = 0;
    // Waits up to `timeout` for one datagram on the receive socket.
    virtual std::optional<DiscoveryDatagram> Receive(std::chrono::milliseconds timeout) = 0;
};

// What the probe needs from the system; the unit tests hand in fakes.
struct ProbeEnvironment {
    std::function<std::optional<std::vector<NetworkAdapter>>()> listAdapters;
    // nullptr when a set-up step that must succeed failed; that ends the whole probe.
    std::function<std::unique_ptr<DiscoverySocket>(const NetworkAdapter&)> openSocket;
    std::function<bool(const std::string& dottedTarget)> ping;
    // The adapter's default gateway and DHCP server (network form): among several hosts that
    // answer discovery, the router is the one of these. Unset or empty: the first answer is taken.
    std::function<std::vector<std::uint32_t>(const NetworkAdapter&)> lanRouters;
    std::unique_ptr<DhcpControl> dhcp;
    std::shared_ptr<LeaseCycleLimit> leaseCycles;   // nullptr: the lease is cycled on every run
    std::function<std::chrono::milliseconds()> now; // a steady clock
};

// The main window's flags as they stood when the check run started.
struct ProbeConditions {
    bool initialCheckRunning = false;
    bool linkProblem = false;
};

// The fields of the router's answer to the discovery probe; addresses first octet first.
struct DiscoverAnswer {
    std::uint8_t operationMode = 0;
    std::array<std::uint8_t, 4> wanIP{};
    std::array<std::uint8_t, 4> lanIP{};
};

// What one probe found, for the user-interface thread to apply; `generation` names the check run
// that started the probe, so a result of an older run can be told apart and dropped.
struct ProbeResult {
    std::uint64_t generation = 0;
    std::optional<std::uint32_t> hostIP;  // address of the last adapter tried (after any renewal)
    std::optional<DiscoverAnswer> answer; // set when the router answered on some adapter
    int adapterIndex = -1;                // Ethernet adapter where the router counts as found
    bool routerReachable = false;
    bool Found() const { return adapterIndex >= 0; }
};

struct RouterModel;

// Applies a probe's result to the model on the user-interface thread, the way the probe itself
// would have written it; a result of any run but `currentGeneration` is dropped (false).
bool ApplyProbeResult(const ProbeResult& result, std::uint64_t currentGeneration, RouterModel& model);

// Reads a ReplyDiscover; nullopt for anything else, including one too short to hold its fields.
std::optional<DiscoverAnswer> ReadDiscoverAnswer(std::span<const std::uint8_t> datagram);

// The adapter probe: on each Ethernet adapter in turn it asks the control group for the router,
// and on the first adapter that answers it pings the router and releases and renews the adapter's
// DHCP lease (unless the lease was cycled a short while ago). An answer counts only when it comes
// in after this attempt's discovery datagram; of several hosts that answer within the attempt, the
// adapter's gateway or DHCP server is taken, else the first. The result goes to `publish` once,
// from the probe's thread, unless the owner stopped the probe first. The owner keeps the probe and
// joins it (Stop); a stop request is honoured between discovery attempts and ends the wait for the
// renewed address, but never comes between a DHCP release and the start of its renewal.
class TPending : public WorkerThread {
public:
    static constexpr int MaxAdapters = 10;
    static constexpr int AttemptsPerAdapter = 5;
    static constexpr std::chrono::milliseconds AttemptPeriod{1000};
    // Datagrams read and dropped before a send; a socket buffer holds fewer, and a flood cannot keep
    // the probe from sending.
    static constexpr int MaxStaleDatagrams = 512;

    TPending(std::uint64_t generation, ProbeConditions conditions, ProbeEnvironment environment,
             std::function<void(const ProbeResult&)> publish);
    ~TPending() override;

protected:
    void Execute() override;

private:
    enum class Discovery { Answered, Silent, Stopped };
    Discovery Discover(DiscoverySocket& socket, const NetworkAdapter& adapter, DiscoverAnswer& answer);
    bool IsRouterAnswer(const DiscoveryDatagram& datagram, const NetworkAdapter& adapter,
                        DiscoverAnswer& answer) const;
    // Ping, then DHCP release and renewal on `adapter` when its lease may be cycled; true when the
    // adapter counts as found.
    bool ConfirmRouter(const NetworkAdapter& adapter, const DiscoverAnswer& answer, ProbeResult& result);

    const std::uint64_t generation_;
    const ProbeConditions conditions_;
    ProbeEnvironment environment_;
    std::function<void(const ProbeResult&)> publish_;
};
