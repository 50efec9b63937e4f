/*
 * Applies one decoded reply to the RouterModel on the user-interface thread. ApplyReply first
 * refuses senders other than the router's LanIP and status replies naming another LanIP, then
 * tests and sets the code's guard. Each field type has its own Apply overload that writes the
 * settings image, rebuilds the rule tables and returns an Aftermath; the one-character replies go
 * through ApplyCharReply, which also tracks the firmware hand-shake flags. The Aftermath then
 * drives the section display and the follow-up command, with the received flag set between them.
 */
#include "link/ReplyApply.h"

#include "link/KeyCodec.h"
#include "link/ListCodecs.h"
#include "link/RuleRows.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// What a reply does besides writing its fields.
struct Aftermath {
    bool showSection = false;
    std::optional<CommandCode> followUp;
};
// Shorthand for replies that show their section again and send nothing further.
const Aftermath Shown{.showSection = true, .followUp = std::nullopt};

Aftermath Apply(const StatusReplyFields& f, RouterModel& model, ReplyEffects&) {
    RouterSettingsImage& s = model.settings;
    s.WanIP = f.WanIP;
    s.WanNetmask = f.WanNetmask;
    s.LanIP = f.LanIP;
    s.LanNetmask = f.LanNetmask;
    s.WanGateway = f.WanGateway;
    // WanDNS1 and PasswordHint are overwritten only when the reply carries them; every other field
    // is replaced outright.
    if (f.WanDNS1)
        s.WanDNS1 = *f.WanDNS1;
    s.ConnectionType = f.ConnectionType;
    s.LanMAC = UpperCase(f.LanMAC);
    s.WanMAC = f.WanMAC;
    s.OperationMode = f.OperationMode;
    s.Password = f.Password;
    if (f.PasswordHint)
        s.PasswordHint = *f.PasswordHint;
    // Unchanged leaves AdminIP as stored; OtherHost may store INADDR_NONE when the decoder could
    // not read the dotted text.
    if (f.admin == StatusReplyFields::Admin::OtherHost)
        s.AdminIP = f.otherAdminIP;
    else if (f.admin == StatusReplyFields::Admin::ThisHost)
        s.AdminIP = model.link.HostIP;
    s.SSID = f.SSID;
    s.WirelessSecurity = f.WirelessSecurity;
    s.FirmwareVersion = f.FirmwareVersion;
    return Shown;
}

Aftermath Apply(const ClientsReplyFields& f, RouterModel& model, ReplyEffects&) {
    // Marks the router reachable even when no client table follows. ClientCount is 0 when the list
    // is absent or empty.
    model.link.RouterReachable = 1;
    model.link.ClientCount =
        f.clientList && !f.clientList->empty() ? ParseClientTable(*f.clientList, model.clients) : 0;
    // With no clients, the stored reservation lists and the reserved table are left untouched and
    // the section is not shown.
    if (model.link.ClientCount <= 0)
        return {};
    RouterSettingsImage& s = model.settings;
    if (f.reservedMACs)
        s.dhcp_user_mac = *f.reservedMACs;
    if (f.reservedIPs)
        s.dhcp_user_ip = *f.reservedIPs;
    // Reparsed from the stored text, so a reply that leaves out a list still rebuilds the table
    // from the kept one.
    ParseReservedAddressLists(s.dhcp_user_mac.view(), s.dhcp_user_ip.view(), model.reserved);
    return Shown;
}

Aftermath Apply(const WirelessReplyFields& f, RouterModel& model, ReplyEffects&) {
    RouterSettingsImage& s = model.settings;
    s.Wireless = f.Wireless;
    s.SSID = f.SSID;
    s.ChannelNo = f.ChannelNo;
    s.d11g_mode = f.d11g_mode;
    s.WirelessSecurity = f.WirelessSecurity;
    s.WPA_PSK = f.WPA_PSK;
    if (f.rekey > 0)
        s.WPA_Rekey = f.rekey;

    // Lets the four key fields be handled in loops.
    FixedText<27>* keys[] = {&s.WEPKey1, &s.WEPKey2, &s.WEPKey3, &s.WEPKey4};
    // keyLength 0 means no WEP keys came: the method falls back to WEPAscii5, the default key to
    // 0, and all keys are cleared. No WEP branch shows the section.
    if (f.keyLength == 0) {
        s.WEPEncryptionMethod = WEPAscii5;
        s.WEPDefaultKey = 0;
        for (auto* key : keys)
            key->clear();
        return {};
    }
    // Length 10 picks the short method and any other length the long one: 10 gives WEPHex10, 26
    // gives WEPHex26.
    const bool shortKey = f.keyLength == 10;
    s.WEPDefaultKey = f.defaultKey;
    if (f.keyKind == 1) {
        // Keys typed as ASCII travel hex-encoded.
        s.WEPEncryptionMethod = shortKey ? WEPAscii5 : WEPAscii13;
        for (std::size_t i = 0; i < 4; ++i)
            *keys[i] = HexKeyToASCII(f.keys[i]);
        return {};
    }
    s.WEPEncryptionMethod = shortKey ? WEPHex10 : WEPHex26;
    for (std::size_t i = 0; i < 4; ++i)
        *keys[i] = f.keys[i];
    // The router fills unset keys with a copy of key 1.
    for (std::size_t i = 1; i < 4; ++i)
        if (*keys[i] == *keys[0])
            keys[i]->clear();
    return {};
}

Aftermath Apply(const RemoteAccessReplyFields& f, RouterModel& model, ReplyEffects&) {
    RouterSettingsImage& s = model.settings;
    s.RemoteAccess = f.RemoteAccess;
    s.RemoteIP = f.RemoteIP;
    s.RemotePort = f.RemotePort;
    s.RemotePing = f.RemotePing;
    s.UPnP = f.UPnP;
    return Shown;
}

Aftermath Apply(const MACAccessReplyFields& f, RouterModel& model, ReplyEffects&) {
    model.settings.MACAccessControl = f.MACAccessControl;
    if (f.macList) {
        model.settings.MACList = *f.macList;
        ParseMACAccessRules(model.settings.MACList.view(), model.macAccess);
    } else {
        // No list empties the table; the stored MACList text is kept.
        FreeAllSlots(model.macAccess);
    }
    return Shown;
}

Aftermath Apply(const PortForwardingReplyFields& f, RouterModel& model, ReplyEffects&) {
    RouterSettingsImage& s = model.settings;
    if (f.list) {
        s.PortForwarding = *f.list;
        ParsePortForwardingRules(s.PortForwarding.view(), model.portForwarding);
    } else {
        FreeAllSlots(model.portForwarding);
    }
    s.DMZ = f.dmz ? CharOn : CharOff;
    const std::size_t dot = f.dmzHost.rfind('.');
    if (dot != std::string::npos && dot + 1 < f.dmzHost.size())
        s.DMZAddr = std::string_view(f.dmzHost).substr(dot + 1);
    return Shown;
}

Aftermath Apply(const ParentalControlReplyFields& f, RouterModel& model, ReplyEffects& effects) {
    RouterSettingsImage& s = model.settings;
    s.ParentalControl = f.control == 1 ? CharOn : CharOff;
    if (f.scheduleList) {
        // The mark means the router has no rule: the table is emptied, control forced off and the
        // checkbox unticked.
        if (f.scheduleList->starts_with(NoParentalRulesMark)) {
            FreeAllSlots(model.parental);
            s.ParentalControl = CharOff;
            effects.UntickParentalControl();
        } else {
            s.ScheduleList = *f.scheduleList;
            ParseParentalRules(s.ScheduleList.view(), model.parental);
        }
    }
    // The section is not shown yet; the URLs query follows and its reply shows it.
    return {.showSection = false, .followUp = CmdQueryParentalURLs};
}

Aftermath Apply(const ParentalURLsReplyFields& f, RouterModel& model, ReplyEffects&) {
    auto& kept = model.settings.ScheduleURLs;
    // Bounded by both the reply's entries and the rule slots; rules past the reply's count keep
    // their URLs.
    for (std::size_t i = 0; i < f.urls.size() && i < model.parental.size(); ++i) {
        if (f.urls[i])
            model.parental[i].URL = *f.urls[i];
        kept[i] = model.parental[i].URL; // what the rule shows after the reply
    }
    return Shown;
}

// Writes nothing; the received flag is still set.
Aftermath Apply(const EmptyReplyFields&, RouterModel&, ReplyEffects&) {
    return {};
}

// The one-character replies differ by code, so they are applied here rather than by field type.
std::optional<ApplyOutcome> ApplyCharReply(ReplyCode code, char value, RouterModel& model,
                                           FirmwareHandshake& handshake, ReplyEffects& effects,
                                           Aftermath& after) {
    // Returns an outcome only to refuse the reply; nullopt means applied.
    if (code == ReplyInternet) {
        model.link.InternetUp = value == '1' ? 1 : 0;
    } else if (code == ReplyFirmwareAnnounce) {
        if (!handshake.announcePending)
            return ApplyOutcome::NotWaitedFor;
        handshake.announcePending = false;
        // Any value other than '0' chains the upload command.
        if (value != '0')
            after.followUp = CmdFirmwareUpload;
    } else if (code == ReplyFirmwareUpload) {
        if (!handshake.uploadPending)
            return ApplyOutcome::NotWaitedFor;
        // Only '1' ends the upload; other values keep uploadPending set, so a later '1' still
        // counts.
        if (value == '1') {
            handshake.uploadPending = false;
            effects.FirmwareUploadDone();
        }
    }
    return std::nullopt;
}

bool IsRouter(NetworkAddress source, const RouterModel& model) {
    // Until the stored LanIP has a nonzero first octet, every reply is refused.
    return model.settings.LanIP[0] != 0 && source == ToNetworkAddress(model.settings.LanIP);
}

} // namespace

ApplyOutcome ApplyReply(const DecodedReply& reply, NetworkAddress source, RouterModel& model,
                        FirmwareHandshake& handshake, ReplyEffects& effects) {
    if (!IsRouter(source, model))
        return ApplyOutcome::NotFromRouter;
    // The LanIP that discovery found is the router's identity for the run. A status reply naming
    // another would move the router away from the host that answers; it is dropped before its guard,
    // so the router's own answer still counts. A router that really moved is found again by a new run.
    if (const auto* status = std::get_if<StatusReplyFields>(&reply.fields);
        status && ToNetworkAddress(status->LanIP) != source)
        return ApplyOutcome::Malformed;
    // The guard is set before the fields are applied, so a second reply of the same code returns
    // AlreadyParsed. Codes without a guard are applied each time.
    if (std::uint8_t* guard = model.link.guardOf(reply.code)) {
        if (*guard == GuardParsed)
            return ApplyOutcome::AlreadyParsed;
        *guard = GuardParsed;
    }

    Aftermath after;
    if (const auto* single = std::get_if<CharReplyFields>(&reply.fields)) {
        if (auto refused = ApplyCharReply(reply.code, single->value, model, handshake, effects, after))
            return *refused;
    } else {
        // The CharReplyFields branch is needed only for the visit to compile: no Apply overload
        // takes that type.
        after = std::visit(
            [&](const auto& fields) -> Aftermath {
                if constexpr (std::is_same_v<std::decay_t<decltype(fields)>, CharReplyFields>)
                    return {};
                else
                    return Apply(fields, model, effects);
            },
            reply.fields);
    }

    // Refused replies returned earlier, so none of these steps run for them.
    if (after.showSection)
        if (const auto section = SectionOfReply(reply.code))
            effects.SectionChanged(*section);
    if (std::uint8_t* flag = model.link.receivedFlagOf(reply.code))
        *flag = 1;
    if (after.followUp)
        effects.SendFollowUp(*after.followUp);
    return ApplyOutcome::Applied;
}
