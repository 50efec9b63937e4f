#pragma once

// The program's copy of the router's settings and the state of the link to it. Plain data: the
// pages, the command encoder and the reply decoder read and write the fields directly. Everything
// here is zero when default-constructed, as at start-up; the tables reach their free state with
// the first clear of a check run.

#include "link/FixedText.h"
#include "link/Protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// An IPv4 address as four octets, first octet first (192.168.2.1 is {192, 168, 2, 1}).
// A first octet of 0 means the address is not set.
using AddressOctets = std::array<std::uint8_t, 4>;

// An IPv4 address in network form: one 32-bit value whose bytes in memory are the four octets
// first octet first (what inet_pton gives). Compared as whole values.
using NetworkAddress = std::uint32_t;

// An address held as four signed integers, first octet first (parental rules, client records).
using AddressNumbers = std::array<std::int32_t, 4>;

NetworkAddress ToNetworkAddress(const AddressOctets& octets);
AddressOctets ToAddressOctets(NetworkAddress address);
// "192.168.2.1": the four octets in decimal, first octet first.
std::string DottedAddress(const AddressOctets& octets);

// Encodings of the one-byte flags. Several flags use OnFlag for on and OffFlag for off; a cleared
// field holds 0, which is neither.
constexpr std::uint8_t OnFlag = 1;
constexpr std::uint8_t OffFlag = '0';
// Character flags ('1' / '0').
constexpr char CharOn = '1';
constexpr char CharOff = '0';

// Bytes of a RowIndex that no list row shows.
constexpr std::uint8_t NoRow = 255;
// Every table holds this many records.
constexpr std::size_t TableSlotCount = 20;
// Width of every list text field (at most 1023 characters).
constexpr std::size_t ListTextWidth = 1024;
using ListText = FixedText<ListTextWidth>;

// Values of RouterSettingsImage fields that the program tests.
enum WirelessSecurityKind : std::uint8_t {
    SecurityDisabled = 1,
    SecurityWEP = 2,
    SecurityWPATKIP = 3,
    SecurityWPAAES = 4,
};
enum ConnectionKind : std::uint8_t { ConnectionDHCP = 1, ConnectionStaticIP = 2, ConnectionPPPoE = 3 };
enum OperationKind : std::uint8_t { GatewayMode = 1, AccessPointMode = 2 };
enum NetworkModeKind : std::uint8_t { MixedBG = 1, GOnly = 4 };
enum WEPMethodKind : std::uint8_t {
    WEPAscii5 = 0,
    WEPAscii13 = 1,
    WEPHex10 = 2,
    WEPHex26 = 3,
    WEPMethodNone = 255,
};
// MACAccessControl values besides OffFlag ('0' = no rule in use).
enum MACAccessMode : std::uint8_t {
    MACGrantOn = 1,
    MACDenyOn = 2,
    MACGrantKeptOff = 11,
    MACDenyKeptOff = 12,
};
enum MACRuleKind : std::uint8_t { MACRuleGrant = 1, MACRuleDeny = 2 };
enum MediaKind : std::int32_t { MediaWired = 1, MediaWireless = 2 };

struct RouterSettingsImage {
    FixedText<33> SSID;
    AddressOctets LanIP{};
    AddressOctets LanNetmask{};
    AddressOctets WanIP{};
    AddressOctets WanNetmask{};
    AddressOctets WanGateway{};
    AddressOctets WanDNS1{};
    std::uint8_t WirelessSecurity = 0;    // WirelessSecurityKind
    FixedText<18> LanMAC;                 // upper case
    FixedText<18> WanMAC;                 // lower case, as received
    std::uint8_t ConnectionType = 0;      // ConnectionKind
    std::uint8_t OperationMode = 0;       // OperationKind
    std::uint8_t d11g_mode = 0;           // NetworkModeKind
    std::uint8_t ChannelNo = 0;           // 1 to 13
    std::uint8_t Wireless = 0;            // OnFlag / OffFlag
    std::uint8_t WEPEncryptionMethod = 0; // WEPMethodKind
    std::uint8_t WEPDefaultKey = 0;       // 1 to 4; 0 none
    FixedText<27> WEPKey1;
    FixedText<27> WEPKey2;
    FixedText<27> WEPKey3;
    FixedText<27> WEPKey4;
    FixedText<17> Password;
    FixedText<41> PasswordHint;
    std::uint8_t MACAccessControl = 0; // OffFlag or MACAccessMode
    ListText MACList;
    std::int32_t RemotePort = 0;
    std::uint8_t RemoteAccess = 0; // OnFlag / OffFlag
    AddressOctets RemoteIP{};
    std::uint8_t RemotePing = 0; // OnFlag = WAN pings ignored, OffFlag = answered
    std::uint8_t UPnP = 0;       // OnFlag / OffFlag
    char DMZ = 0;                // CharOn / CharOff
    FixedText<4> DMZAddr;        // last octet of the DMZ host, decimal
    ListText PortForwarding;
    char ParentalControl = 0; // CharOn / CharOff
    ListText ScheduleList;
    // The URL list of each rule of ScheduleList, in its order, as last received, loaded or sent:
    // the schedule list carries no URLs, so Restore takes them from here.
    std::array<ListText, TableSlotCount> ScheduleURLs;
    ListText dhcp_user_ip;
    ListText dhcp_user_mac;
    NetworkAddress AdminIP = 0;
    FixedText<68> WPA_PSK;
    std::int32_t WPA_Rekey = 0;
    FixedText<50> FirmwareVersion;
};

// State marks of the rule records.
constexpr char RuleOn = '1';
constexpr char RuleOff = '0';
constexpr char RuleFree = '2';

// The list text separates rules by blanks, so a blank typed in a description is held as this byte.
constexpr char DescriptionBlank = '\x01';

struct PortForwardingRule {
    FixedText<32> Description;   // a typed blank is held as the byte 0x01
    FixedText<16> IP;            // dotted text
    FixedText<5> Protocol;       // "TCP", "UDP" or "Both"
    FixedText<20> IncomingPorts; // "a-b"
    FixedText<20> OutgoingPorts; // "a-b"
    char State = 0;              // RuleOn, RuleOff, RuleFree
    std::uint8_t RowIndex = 0;   // row of LVGaming; NoRow none

    friend bool operator==(const PortForwardingRule&, const PortForwardingRule&) = default;
};

struct MACAccessRule {
    FixedText<33> HostName;
    FixedText<18> MAC;         // upper case
    std::uint8_t RuleType = 0; // MACRuleKind
    char State = 0;            // RuleOn (in use) or RuleFree
    std::uint8_t RowIndex = 0; // row of LVMACAccess; NoRow none

    friend bool operator==(const MACAccessRule&, const MACAccessRule&) = default;
};

struct ParentalRule {
    FixedText<33> HostName;
    char InternetAccess = 0; // '0' allowed, '1' denied
    AddressNumbers IP{};     // first number 0 = free slot
    ListText URL;            // URLList: up to five addresses joined by ';'
    std::uint8_t StartHour = 0;
    std::uint8_t StartMinute = 0;
    FixedText<3> StartPeriod; // "AM" or "PM"
    std::uint8_t EndHour = 0;
    std::uint8_t EndMinute = 0;
    FixedText<3> EndPeriod;
    char WebAccess = 0;        // '0' listed sites allowed, '1' denied
    std::uint8_t RowIndex = 0; // row of ListViewAccessList; NoRow none

    friend bool operator==(const ParentalRule&, const ParentalRule&) = default;
};

struct ClientRecord {
    FixedText<36> HostName;
    AddressNumbers IP{};    // first number 0 = empty record
    FixedText<20> MAC;      // upper case, 17 characters
    std::int32_t Media = 0; // MediaKind
    char Present = 0;       // '1' when the router listed the client

    friend bool operator==(const ClientRecord&, const ClientRecord&) = default;
};

struct ReservedAddress {
    FixedText<18> MAC;      // upper case
    FixedText<16> IP;       // dotted text
    std::uint8_t InUse = 0; // 1 in use, 0 free

    friend bool operator==(const ReservedAddress&, const ReservedAddress&) = default;
};

using PortForwardingRules = std::array<PortForwardingRule, TableSlotCount>;
using MACAccessRules = std::array<MACAccessRule, TableSlotCount>;
using ParentalRules = std::array<ParentalRule, TableSlotCount>;
using ClientTable = std::array<ClientRecord, TableSlotCount>;
using ReservedAddressTable = std::array<ReservedAddress, TableSlotCount>;

// What marks a rule record as in use, and how it is freed; the row binding (RuleRows.h) builds on
// these. Freeing does not touch RowIndex: the binding does that.
inline bool IsInUse(const PortForwardingRule& rule) {
    return rule.State != RuleFree;
}
inline bool IsInUse(const MACAccessRule& rule) {
    return rule.State != RuleFree;
}
inline bool IsInUse(const ParentalRule& rule) {
    return rule.IP[0] != 0;
}
inline void MarkFree(PortForwardingRule& rule) {
    rule.State = RuleFree;
}
inline void MarkFree(MACAccessRule& rule) {
    rule.State = RuleFree;
}
inline void MarkFree(ParentalRule& rule) {
    rule.IP[0] = 0;
}

// Order of LinkState::ReplyGuard and LinkState::ReplyReceivedFlag. The Internet status is guarded
// too, so that one arriving before its query cannot stand in for the answer and keep it from being
// asked.
constexpr std::array<std::uint8_t, 9> GuardedReplyCodes{
    ReplyClients,        ReplyWireless,        ReplyStatus,       ReplyMACAccess, ReplyRemoteAccess,
    ReplyPortForwarding, ReplyParentalControl, ReplyParentalURLs, ReplyInternet};
constexpr std::array<std::uint8_t, 10> FlaggedReplyCodes{
    ReplyStatus,       ReplyClients,        ReplyWireless,     ReplyMACAccess, ReplyParentalControl,
    ReplyParentalURLs, ReplyPortForwarding, ReplyRemoteAccess, ReplyInternet,  ReplyReservedAddresses};

// Index into ReplyGuard / ReplyReceivedFlag for a reply code; none for a code without one.
std::optional<std::size_t> GuardIndex(std::uint8_t code);
std::optional<std::size_t> FlagIndex(std::uint8_t code);

constexpr std::uint8_t GuardArmed = 0; // the next reply of that code is parsed
// A reply has been parsed since the query was sent, or the query has not been sent yet: a reply
// counts only as the answer to a query of ours, so the guards start, and each check run starts, here.
constexpr std::uint8_t GuardParsed = 1;

using ReplyGuards = std::array<std::uint8_t, GuardedReplyCodes.size()>;
constexpr ReplyGuards DisarmedGuards() {
    ReplyGuards guards{};
    guards.fill(GuardParsed);
    return guards;
}

struct LinkState {
    NetworkAddress HostIP = 0;     // this PC's address where the router answered
    std::int32_t AdapterIndex = 0; // -1 while a search runs or when none answered
    std::int32_t RouterReachable = 0;
    std::uint8_t InternetUp = 0;
    std::uint8_t LinkProblem = 0;
    std::int32_t ClientCount = 0;
    ReplyGuards ReplyGuard = DisarmedGuards();
    std::array<std::uint8_t, FlaggedReplyCodes.size()> ReplyReceivedFlag{};
    std::int32_t FirmwareImageSize = 0;

    // Guard / flag of a reply code; nullptr for a code that has none.
    std::uint8_t* guardOf(std::uint8_t code);
    std::uint8_t* receivedFlagOf(std::uint8_t code);
    const std::uint8_t* receivedFlagOf(std::uint8_t code) const;
};

// Everything the main window owns of the model and the link.
struct RouterModel {
    RouterSettingsImage settings;
    PortForwardingRules portForwarding{};
    MACAccessRules macAccess{};
    ParentalRules parental{};
    ClientTable clients{};
    ReservedAddressTable reserved{};
    LinkState link;
};

// Empties the client table and its count together, so that no reader walks records that are gone.
inline void EmptyClientTable(RouterModel& model) {
    model.clients.fill(ClientRecord{});
    model.link.ClientCount = 0;
}

// Whether this host holds the router's administrator role, the one that may change the router.
// Fails closed: without an address of its own this host is not the administrator.
inline bool IsAdministratorHost(const RouterModel& model) {
    return model.link.HostIP != 0 && model.settings.AdminIP == model.link.HostIP;
}
