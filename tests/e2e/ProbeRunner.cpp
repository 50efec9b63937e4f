// Runs one adapter probe (or one ping) on this machine's real interfaces and prints what happened as
// key=value lines. The e2e test starts it inside a test namespace with `ip netns exec`; never run it
// in the machine's own namespace.
//
//   ProbeRunner probe [startup]      a check run's probe; "startup" = during the start-up check
//   ProbeRunner ping ADDRESS MS      one ICMP echo
#include "link/SettingsModel.h"
#include "monitor/PendingUnit.h"
#include "monitor/SystemProbeEnvironment.h"
#include "platform/IcmpPing.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Passes every call through and remembers its outcome, for the report.
class RecordingDhcp final : public DhcpControl {
public:
    RecordingDhcp(std::unique_ptr<DhcpControl> real, int& released, int& renewed)
        : real_(std::move(real)), released_(released), renewed_(renewed) {}
    bool Release(const std::string& name) override { return (released_ = real_->Release(name)) != 0; }
    bool Renew(const std::string& name, const StopRequested& stop) override {
        return (renewed_ = real_->Renew(name, stop)) != 0;
    }

private:
    std::unique_ptr<DhcpControl> real_;
    int& released_;
    int& renewed_;
};

std::string Dotted(std::uint32_t networkForm) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = networkForm;
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

int RunProbe(bool startup) {
    int pinged = -1;
    int released = -1;
    int renewed = -1;
    ProbeEnvironment environment = SystemProbeEnvironment();
    auto ping = environment.ping;
    environment.ping = [&, ping](const std::string& target) { return (pinged = ping(target)) != 0; };
    environment.dhcp = std::make_unique<RecordingDhcp>(std::move(environment.dhcp), released, renewed);

    std::optional<ProbeResult> result;
    const auto start = std::chrono::steady_clock::now();
    TPending probe(1, ProbeConditions{startup, false}, std::move(environment),
                   [&](const ProbeResult& published) { result = published; });
    probe.Start();
    probe.WaitFor();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);

    if (!result) {
        std::printf("published=0\n");
        return 1;
    }
    std::printf("published=1\nadapter=%d\nreachable=%d\nhost=%s\n", result->adapterIndex,
                result->routerReachable ? 1 : 0, result->hostIP ? Dotted(*result->hostIP).c_str() : "");
    if (result->answer) {
        std::printf("lan=%s\nwan=%s\nmode=%d\n", DottedAddress(result->answer->lanIP).c_str(),
                    DottedAddress(result->answer->wanIP).c_str(), result->answer->operationMode);
    }
    std::printf("ping=%d\nrelease=%d\nrenew=%d\nms=%lld\n", pinged, released, renewed,
                static_cast<long long>(took.count()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "probe") == 0) {
        return RunProbe(argc >= 3 && std::strcmp(argv[2], "startup") == 0);
    }
    if (argc == 4 && std::strcmp(argv[1], "ping") == 0) {
        std::printf("ping=%d\n", Ping_Server(argv[2], std::atoi(argv[3])) ? 1 : 0);
        return 0;
    }
    std::fprintf(stderr, "usage: ProbeRunner probe [startup] | ping ADDRESS MS\n");
    return 2;
}
