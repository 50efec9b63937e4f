/*
 * Checks a parsed profile section by section before anything of it is sent, and gives the file key
 * of the first refused value. ProfileRefusal runs seven section checks in a fixed order and stops
 * at the first refusal. The reported key is therefore the earliest one in that order. Each list
 * setting is parsed into a rule table with the link layer's codecs and built back. A list that
 * does not come back byte for byte, or has more entries than TableSlotCount, is refused. Sections
 * whose on/off value is off are not checked.
 */
#include "admin/ProfileChecks.h"

#include "admin/PasswordRules.h"
#include "link/ListCodecs.h"
#include "link/RuleRows.h"
#include "pages/EditValues.h"
#include "pages/WepKeyFormat.h"

#include <algorithm>

namespace {

using Refusal = std::optional<std::string_view>;

// Gives each of the four numbers as decimal text, so the octet check used on edit fields can run
// on a stored address; {192,168,1,5} becomes "192", "168", "1", "5".
template <typename Numbers> std::array<std::string, 4> OctetTexts(const Numbers& address) {
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = std::to_string(address[i]);
    return texts;
}

bool TooManyEntries(std::string_view list) {
    // The rule tables have TableSlotCount slots, so any entries beyond that could not be held.
    return ListEntryCount(list) > TableSlotCount;
}

// A router text (the file's bytes) as an edit would hold it.
std::string Typed(std::string_view routerBytes) {
    return edit::TypedText(routerBytes);
}

// A WAN address "NotSet" leaves the router's own; one that is set must be an address it could hold.
bool IsWanAddressOrNotSet(const std::optional<AddressOctets>& address) {
    return !address || edit::IsWanAddress(*address);
}

// An empty MAC ("NotSet") goes out as the router's stand-in for none.
bool IsMACOrNotSet(std::string_view mac) {
    return mac.empty() || edit::MACPairs(mac);
}

Refusal BasicSettingsRefusal(const Profile& p) {
    // Password is already unscrambled by the parser. The key reported is still the file's own key,
    // "Password(Encrypted)".
    if (!password::FieldText(p.Password, password::MaxPasswordBytes))
        return "Password(Encrypted)";
    if (!password::FieldText(p.PasswordHint, password::MaxHintBytes))
        return "PasswordHint";
    // The values as the file holds them: an address whose first octet is 0 would go out as "not set".
    if (!IsWanAddressOrNotSet(p.WanIP))
        return "WanIP";
    // An unset netmask passes; a set one must be a mask that edit::MaskLength accepts.
    if (p.WanNetmask && !edit::MaskLength(*p.WanNetmask))
        return "WanNetmask";
    if (!IsWanAddressOrNotSet(p.WanGateway))
        return "WanGateway";
    if (!IsWanAddressOrNotSet(p.WanDNS1))
        return "WanDNS1";
    if (!IsMACOrNotSet(p.LanMAC))
        return "LanMAC";
    if (!IsMACOrNotSet(p.WanMAC))
        return "WanMAC";
    // The router moves to its LAN address: one it cannot be reached at locks the user out.
    if (!p.LanNetmask || !edit::IsLanMask(*p.LanNetmask))
        return "LanNetmask";
    if (!p.LanIP || !edit::IsLanHost(*p.LanIP, *p.LanNetmask))
        return "LanIP";
    return std::nullopt;
}

template <typename Check> bool EveryEntry(std::string_view list, Check check) {
    const auto entries = ListEntries(list);
    return std::all_of(entries.begin(), entries.end(), check);
}

// Each entry as the port forwarding editor reserves an address: a MAC and the host's address, the
// two lists pairing entry by entry.
Refusal ReservationsRefusal(const Profile& p) {
    // Turns the optional result of edit::MACPairs into a bool so that std::all_of can use it.
    const auto isMAC = [](std::string_view mac) { return edit::MACPairs(mac).has_value(); };
    if (p.dhcp_user_mac && (TooManyEntries(*p.dhcp_user_mac) || !EveryEntry(*p.dhcp_user_mac, isMAC)))
        return "dhcp_user_mac";
    // The address list may be present without the MAC list. When both are present their entry
    // counts must match: three MACs with two addresses is refused under "dhcp_user_ip".
    if (p.dhcp_user_ip &&
        (TooManyEntries(*p.dhcp_user_ip) || !EveryEntry(*p.dhcp_user_ip, edit::IsStoredHostAddress) ||
         (p.dhcp_user_mac && ListEntryCount(*p.dhcp_user_ip) != ListEntryCount(*p.dhcp_user_mac))))
        return "dhcp_user_ip";
    return std::nullopt;
}

Refusal WirelessRefusal(const Profile& p) {
    // An SSID not set keeps the router's.
    if (!p.SSID.empty() && !edit::IsNetworkName(Typed(p.SSID)))
        return "SSID";
    if (!edit::IsChannel(p.ChannelNo))
        return "ChannelNo";
    if (p.WirelessSecurity == SecurityWEP) {
        const auto format = WepKeyFormatOfMethod(p.WEPEncryptionMethod);
        if (!format)
            return "WEPEncryptionMethod";
        std::array<std::string, 4> keys;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            keys[k] = Typed(p.WEPKeys[k]);
            // Each key is checked with its index and the key length of the chosen format.
            if (edit::WEPKeyFails(static_cast<int>(k), keys[k], WepKeyLength(*format)))
                return "WEPKey";
        }
        // The file counts the default key from 1 to 4, so it is turned into an index from 0 to 3;
        // 3 becomes index 2. The index must also name a key that is defined.
        const int defaultKey = p.WEPDefaultKey - 1;
        if (defaultKey < 0 || defaultKey >= static_cast<int>(keys.size()) ||
            edit::WEPDefaultKeyUndefined(defaultKey, keys))
            return "WEPDefaultKey";
    } else if (p.WirelessSecurity == SecurityWPATKIP || p.WirelessSecurity == SecurityWPAAES) {
        if (!edit::IsWPAPassphrase(Typed(p.WPA_PSK)))
            return "WPA_PSK";
        // The rekey interval is checked as the decimal text an edit field would hold.
        if (!edit::IsRekeyInterval(std::to_string(p.WPA_Rekey)))
            return "WPA_Rekey";
    }
    return std::nullopt;
}

Refusal ParentalRefusal(const Profile& p) {
    // With parental control off, neither the schedule list nor the URL lists are checked.
    if (p.ParentalControl != CharOn)
        return std::nullopt;
    // The table is emptied and then filled from the text. Building it back must give the same
    // text, which catches entries the editor could not have produced.
    ParentalRules rules{};
    FreeAllSlots(rules);
    ParseParentalRules(p.ScheduleList, rules);
    // Every entry a rule, in the router's form; none dropped past the table's end.
    if (TooManyEntries(p.ScheduleList) || BuildScheduleList(rules) != p.ScheduleList)
        return "ScheduleList";
    for (const std::size_t slot : SlotsInRowOrder(rules)) {
        const ParentalRule& rule = rules[slot];
        const bool periods =
            edit::IsTimePeriod(rule.StartPeriod.view()) && edit::IsTimePeriod(rule.EndPeriod.view());
        // Both periods must be valid, and the rule must be either permanent or have both times map
        // to a list item (ItemOfTime not negative).
        const bool timesListed =
            periods && (edit::IsPermanentInterval(rule) ||
                        (edit::ItemOfTime(rule.StartHour, rule.StartMinute, rule.StartPeriod.view()) >= 0 &&
                         edit::ItemOfTime(rule.EndHour, rule.EndMinute, rule.EndPeriod.view()) >= 0));
        // Two rules for the same computer address are refused.
        const bool duplicate =
            AnotherRuleMatches(rules, slot, [&](const ParentalRule& other) { return other.IP == rule.IP; });
        // The host address is checked octet by octet with the parental rules' own octet limits.
        if (edit::FirstBadOctet(OctetTexts(rule.IP), edit::ParentalHostOctets) || !timesListed || duplicate)
            return "ScheduleList";
    }
    // Each URL line may hold at most MaxURLsPerRule entries. It must rebuild to the same text, and
    // every entry must be URL text.
    for (const std::string& list : p.URLs) {
        const std::vector<std::string> urls = URLListEntries(list);
        const bool fits = urls.size() <= MaxURLsPerRule && BuildURLList(urls) == list;
        if (!fits || !std::all_of(urls.begin(), urls.end(),
                                  [](const std::string& url) { return edit::IsURLText(url); }))
            return "URL";
    }
    return std::nullopt;
}

Refusal MACAccessRefusal(const Profile& p) {
    // Every value except OffFlag, the kept-off values included, has its MAC list checked.
    if (p.MACAccessControl == OffFlag)
        return std::nullopt;
    MACAccessRules rules{};
    FreeAllSlots(rules);
    ParseMACAccessRules(p.MACList, rules);
    // The build is compared with the upper-cased text, so hex digits written in lower case in the
    // file still pass.
    if (TooManyEntries(p.MACList) || BuildMACList(rules) != UpperCase(p.MACList))
        return "MACList";
    for (const std::size_t slot : SlotsInRowOrder(rules)) {
        const std::string mac = rules[slot].MAC.str();
        // Two rules for the same MAC are refused.
        const bool duplicate = AnotherRuleMatches(
            rules, slot, [&](const MACAccessRule& other) { return other.MAC.view() == mac; });
        if (!edit::MACPairs(mac) || duplicate)
            return "MACList";
    }
    return std::nullopt;
}

// A port range in the form the editor stores it: "a-b", each a port, a at most b.
bool IsStoredPortRange(std::string_view text) {
    // The text is split at its first dash. Then range->Text() must give back exactly the same
    // text, so any spelling other than the one the editor writes is refused.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return false;
    const auto range = edit::ReadPortRange(text.substr(0, dash), text.substr(dash + 1));
    return range && range->Text() == text;
}

Refusal PortForwardingRefusal(const Profile& p) {
    PortForwardingRules rules{};
    FreeAllSlots(rules);
    ParsePortForwardingRules(p.PortForwarding, rules);
    BindRowsInSlotOrder(rules);
    // Every entry whole, with its six fields; none cut to its field or dropped past the table's end.
    if (TooManyEntries(p.PortForwarding) || BuildPortForwardingList(rules) != p.PortForwarding)
        return "PortForwarding";
    for (const std::size_t slot : SlotsInRowOrder(rules)) {
        const PortForwardingRule& rule = rules[slot];
        std::string description = rule.Description.str();
        // DescriptionBlank characters become spaces, so the description is checked as it was
        // typed.
        std::replace(description.begin(), description.end(), DescriptionBlank, ' ');
        const bool protocol = std::find(edit::GameProtocols.begin(), edit::GameProtocols.end(),
                                        rule.Protocol.view()) != edit::GameProtocols.end();
        // The protocol must be one of edit::GameProtocols, and both port fields must be stored
        // ranges.
        if (!edit::IsGameDescription(Typed(description)) || !edit::IsStoredHostAddress(rule.IP.view()) ||
            !protocol || !IsStoredPortRange(rule.IncomingPorts.view()) ||
            !IsStoredPortRange(rule.OutgoingPorts.view()))
            return "PortForwarding";
    }
    // With DMZ on, the address must be a DMZ host, and edit::DecimalText must leave its text
    // unchanged.
    if (p.DMZ == CharOn &&
        (!edit::IsDMZHost(edit::ReadNumber(p.DMZAddr)) || edit::DecimalText(p.DMZAddr) != p.DMZAddr))
        return "DMZAddr";
    return std::nullopt;
}

Refusal RemoteAccessRefusal(const Profile& p) {
    // The remote address and port are checked only when remote access is OnFlag.
    if (p.RemoteAccess != OnFlag)
        return std::nullopt;
    if (edit::FirstBadOctet(OctetTexts(p.RemoteIP), edit::HostAddressOctets))
        return "RemoteIP";
    if (!edit::IsPortNumber(p.RemotePort))
        return "RemotePort";
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> ProfileRefusal(const Profile& profile) {
    // The first check that returns a key ends the loop, so later sections are not examined.
    for (const auto check : {BasicSettingsRefusal, ReservationsRefusal, WirelessRefusal, ParentalRefusal,
                             MACAccessRefusal, PortForwardingRefusal, RemoteAccessRefusal}) {
        if (const Refusal refusal = check(profile))
            return refusal;
    }
    return std::nullopt;
}
