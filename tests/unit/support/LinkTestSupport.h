#pragma once

// Shared by the router link tests: datagrams spelled as strings, a model in which this host is
// the administrator, and a transport that records what it was given.

#include "link/CommandSender.h"
#include "link/Protocol.h"
#include "link/RuleRows.h"
#include "link/SettingsModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace linktest {

inline std::string Frame(std::string_view token, std::uint8_t code, std::string_view payload) {
    std::string datagram(token);
    datagram += static_cast<char>(code);
    datagram += payload;
    return datagram;
}
inline std::string Command(std::uint8_t code, std::string_view payload = {}) {
    return Frame(protocol::CommandToken, code, payload);
}
inline std::string Reply(std::uint8_t code, std::string_view payload = {}) {
    return Frame(protocol::AckToken, code, payload);
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}
inline std::string Text(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

constexpr AddressOctets RouterLan{192, 0, 2, 1};
constexpr AddressOctets ThisHost{192, 0, 2, 10};

// Fresh tables (all free), this host as the administrator and every guarded query as sent, so a
// reply is taken as its answer; held on the heap, it is large.
inline std::unique_ptr<RouterModel> AdminModel() {
    auto model = std::make_unique<RouterModel>();
    FreeAllSlots(model->portForwarding);
    FreeAllSlots(model->macAccess);
    FreeAllSlots(model->parental);
    model->settings.LanIP = RouterLan;
    model->link.HostIP = ToNetworkAddress(ThisHost);
    model->settings.AdminIP = model->link.HostIP;
    model->link.ReplyGuard.fill(GuardArmed);
    return model;
}

class RecordingSink : public DatagramSink {
public:
    bool SendDatagram(NetworkAddress hostIP, std::span<const std::uint8_t> datagram) override {
        hosts.push_back(hostIP);
        sent.push_back(Text(datagram));
        return succeed;
    }

    bool succeed = true;
    std::vector<NetworkAddress> hosts;
    std::vector<std::string> sent;
};

// The sender of a user who has passed the password gate.
class AuthorizedSender : public CommandSender {
public:
    AuthorizedSender(RouterModel& model, DatagramSink& sink) : CommandSender(model, sink) {
        SetAuthorized([] { return true; });
    }
};

} // namespace linktest
