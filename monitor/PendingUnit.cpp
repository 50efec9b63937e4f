#include "monitor/PendingUnit.h"

#include "link/Protocol.h"
#include "link/ReplyDecoder.h"
#include "link/SettingsModel.h"

#include <netinet/in.h>

#include <algorithm>

namespace {

// ReplyDiscover: token, code, operation mode, status, WanIP and LanIP each last octet first.
constexpr std::size_t kOperationModeOffset = protocol::PayloadOffset;
constexpr std::size_t kWanIPOffset = protocol::PayloadOffset + 2;
constexpr std::size_t kLanIPOffset = kWanIPOffset + 4;
constexpr std::size_t kDiscoverAnswerSize = kLanIPOffset + 4;
static_assert(kDiscoverAnswerSize == 41);

std::vector<std::uint8_t> DiscoverDatagram() {
    std::vector<std::uint8_t> datagram(protocol::CommandToken.begin(), protocol::CommandToken.end());
    datagram.push_back(protocol::CmdDiscover);
    return datagram;
}

std::array<std::uint8_t, 4> ReversedAddress(std::span<const std::uint8_t> datagram, std::size_t offset) {
    return {datagram[offset + 3], datagram[offset + 2], datagram[offset + 1], datagram[offset]};
}

} // namespace

std::optional<DiscoverAnswer> ReadDiscoverAnswer(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kDiscoverAnswerSize || !StartsWithAckToken(datagram) ||
        datagram[protocol::CodeOffset] != protocol::ReplyDiscover) {
        return std::nullopt;
    }
    return DiscoverAnswer{datagram[kOperationModeOffset], ReversedAddress(datagram, kWanIPOffset),
                          ReversedAddress(datagram, kLanIPOffset)};
}

bool ApplyProbeResult(const ProbeResult& result, std::uint64_t currentGeneration, RouterModel& model) {
    if (result.generation != currentGeneration) {
        return false;
    }
    if (result.hostIP) {
        model.link.HostIP = *result.hostIP;
    }
    if (result.answer) {
        model.settings.OperationMode = result.answer->operationMode;
        model.settings.WanIP = result.answer->wanIP;
        model.settings.LanIP = result.answer->lanIP;
    }
    if (result.Found()) {
        model.link.RouterReachable = 1;
        model.link.AdapterIndex = result.adapterIndex;
    } else if (!result.answer && result.hostIP) {
        // The last adapter tried stayed silent; an answer that did not count changes neither.
        model.link.RouterReachable = 0;
        model.link.AdapterIndex = -1;
    }
    return true;
}

TPending::TPending(std::uint64_t generation, ProbeConditions conditions, ProbeEnvironment environment,
                   std::function<void(const ProbeResult&)> publish)
    : generation_(generation), conditions_(conditions), environment_(std::move(environment)),
      publish_(std::move(publish)) {}

TPending::~TPending() {
    Stop();
}

void TPending::Execute() {
    ProbeResult result;
    result.generation = generation_;
    const std::optional<std::vector<NetworkAdapter>> adapters = environment_.listAdapters();
    int ethernetIndex = 0;
    for (const NetworkAdapter& adapter : adapters.value_or(std::vector<NetworkAdapter>{})) {
        if (!adapter.ethernet) {
            continue;
        }
        if (ethernetIndex >= MaxAdapters || Terminated()) {
            break;
        }
        std::unique_ptr<DiscoverySocket> socket = environment_.openSocket(adapter);
        if (!socket) {
            break;
        }
        result.hostIP = adapter.address;
        DiscoverAnswer answer;
        const Discovery discovery = Discover(*socket, adapter, answer);
        socket.reset(); // nobody uses this adapter's sockets after its attempts
        if (discovery == Discovery::Silent) {
            ++ethernetIndex;
            continue;
        }
        if (discovery == Discovery::Stopped || Terminated()) {
            break;
        }
        result.answer = answer;
        if (ConfirmRouter(adapter, answer, result)) {
            result.routerReachable = true;
            result.adapterIndex = ethernetIndex;
        }
        break; // only the first adapter that answers is looked at
    }
    if (!Terminated() && publish_) {
        publish_(result);
    }
}

TPending::Discovery TPending::Discover(DiscoverySocket& socket, const NetworkAdapter& adapter,
                                       DiscoverAnswer& answer) {
    static const std::vector<std::uint8_t> discover = DiscoverDatagram();
    const std::vector<std::uint32_t> lanRouters =
        environment_.lanRouters ? environment_.lanRouters(adapter) : std::vector<std::uint32_t>{};
    const auto isLanRouter = [&](const DiscoverAnswer& read) {
        return std::find(lanRouters.begin(), lanRouters.end(), ToNetworkAddress(read.lanIP)) !=
               lanRouters.end();
    };
    for (int attempt = 0; attempt < AttemptsPerAdapter; ++attempt) {
        if (Terminated()) {
            return Discovery::Stopped;
        }
        // What is waiting already was not sent for this attempt's question: a host that answers
        // unprompted must not win the attempt before it begins.
        for (int stale = 0; stale < MaxStaleDatagrams && socket.Receive(std::chrono::milliseconds(0));
             ++stale) {
        }
        socket.Send(discover); // a lost send is one silent attempt, as a lost answer is
        // Anything that is not a router's answer is skipped; the attempt keeps its whole second.
        // Without a gateway or DHCP server to prefer, the first answer cannot be bettered.
        std::optional<DiscoverAnswer> first;
        const std::chrono::milliseconds end = environment_.now() + AttemptPeriod;
        for (std::chrono::milliseconds left = AttemptPeriod; left.count() > 0;
             left = end - environment_.now()) {
            const std::optional<DiscoveryDatagram> datagram = socket.Receive(left);
            DiscoverAnswer read;
            if (!datagram || !IsRouterAnswer(*datagram, adapter, read)) {
                continue;
            }
            if (lanRouters.empty() || isLanRouter(read)) {
                answer = read;
                return Discovery::Answered;
            }
            if (!first) {
                first = read;
            }
        }
        if (first) {
            answer = *first;
            return Discovery::Answered;
        }
    }
    return Discovery::Silent;
}

// The answer counts only when the router itself sent it (its source is the LanIP it carries) and it
// came in on the adapter being probed, so no other host can steer the program elsewhere.
bool TPending::IsRouterAnswer(const DiscoveryDatagram& datagram, const NetworkAdapter& adapter,
                              DiscoverAnswer& answer) const {
    const std::optional<DiscoverAnswer> read = ReadDiscoverAnswer(datagram.bytes);
    if (!read || datagram.source != ToNetworkAddress(read->lanIP) ||
        datagram.interfaceIndex != adapter.index) {
        return false;
    }
    answer = *read;
    return true;
}

bool TPending::ConfirmRouter(const NetworkAdapter& adapter, const DiscoverAnswer& answer,
                             ProbeResult& result) {
    const bool pingAnswered = environment_.ping(DottedAddress(answer.lanIP));

    // The renewal is done whether or not the ping answered; it may give the adapter a new address.
    const bool mayCycle =
        environment_.dhcp && !Terminated() &&
        (!environment_.leaseCycles || environment_.leaseCycles->TryBegin(environment_.now()));
    const bool released = mayCycle && environment_.dhcp->Release(adapter.name);
    const bool renewed = released && environment_.dhcp->Renew(adapter.name, [this] { return Terminated(); });
    if (released) {
        if (const auto adapters = environment_.listAdapters()) {
            if (const std::optional<NetworkAdapter> now = FindAdapter(*adapters, adapter.index)) {
                result.hostIP = now->address;
            }
        }
    }
    // During the start-up check and after a recorded link problem the renewal is the proof that the
    // way to the router works, and a ping alone does not count. Where the lease was not cycled (no
    // DHCP layer can act on this interface, or it was cycled a short while ago) the address stands
    // as it was, and the router's answer to the ping is the proof.
    const bool pingCounts =
        pingAnswered && (!released || (!conditions_.initialCheckRunning && !conditions_.linkProblem));
    return pingCounts || renewed;
}
