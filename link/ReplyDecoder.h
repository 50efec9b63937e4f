#pragma once

// Reads one reply datagram into typed fields without touching the model. Every read is
// bounds-checked; a datagram that is short, oversized, or carries a number that is not one, is not
// a reply at all (nullopt): it is dropped whole. Routers differ slightly, and such replies are kept:
// a text longer than the field it goes to is cut at the field's width, and a missing optional tail
// (the status reply's unused last byte, the clients reply's reservation lists, an empty rekey
// text) reads as empty.

#include "link/Protocol.h"
#include "link/SettingsModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct StatusReplyFields {
    enum class Admin { OtherHost, ThisHost, Unchanged };

    AddressOctets WanIP{};
    AddressOctets WanNetmask{};
    AddressOctets LanIP{};
    AddressOctets LanNetmask{};
    AddressOctets WanGateway{};
    std::optional<AddressOctets> WanDNS1; // none: keep the stored one
    std::uint8_t ConnectionType = 0;
    std::string LanMAC; // lower case as decoded
    std::string WanMAC;
    std::uint8_t OperationMode = 0;
    std::string Password;
    std::optional<std::string> PasswordHint; // none: keep the stored hint
    Admin admin = Admin::Unchanged;
    NetworkAddress otherAdminIP = 0; // when admin is OtherHost
    std::string SSID;
    std::uint8_t WirelessSecurity = 0;
    std::string FirmwareVersion;
};

struct ClientsReplyFields {
    std::optional<std::string> clientList;
    std::optional<std::string> reservedMACs; // none: keep dhcp_user_mac
    std::optional<std::string> reservedIPs;  // none: keep dhcp_user_ip
};

struct WirelessReplyFields {
    std::uint8_t Wireless = 0;
    std::string SSID;
    std::uint8_t ChannelNo = 0;
    std::uint8_t d11g_mode = 0;
    std::uint8_t WirelessSecurity = 0;
    std::string WPA_PSK;
    std::int32_t rekey = 0;
    std::uint8_t keyLength = 0; // 0: no WEP keys follow
    std::uint8_t keyKind = 0;   // 1: keys hex-encoded ASCII
    std::uint8_t defaultKey = 0;
    std::array<std::string, 4> keys; // keyLength bytes each, as received
};

struct RemoteAccessReplyFields {
    std::uint8_t RemoteAccess = 0;
    AddressOctets RemoteIP{};
    std::int32_t RemotePort = 0;
    std::uint8_t RemotePing = 0;
    std::uint8_t UPnP = 0;
};

struct MACAccessReplyFields {
    std::uint8_t MACAccessControl = 0;
    std::optional<std::string> macList; // none: the router has no MAC rule
};

struct PortForwardingReplyFields {
    std::optional<std::string> list; // none: no rule
    bool dmz = false;
    std::string dmzHost; // dotted address text
};

struct ParentalControlReplyFields {
    std::uint8_t control = 0;
    std::optional<std::string> scheduleList; // none: keep the rules
};

struct ParentalURLsReplyFields {
    std::vector<std::optional<std::string>> urls; // entry i for rule i; none: keep its URL
};

// The one-character replies: ReplyInternet, ReplyFirmwareAnnounce, ReplyFirmwareUpload.
struct CharReplyFields {
    char value = 0;
};

struct EmptyReplyFields {};

using ReplyFields =
    std::variant<StatusReplyFields, ClientsReplyFields, WirelessReplyFields, RemoteAccessReplyFields,
                 MACAccessReplyFields, PortForwardingReplyFields, ParentalControlReplyFields,
                 ParentalURLsReplyFields, CharReplyFields, EmptyReplyFields>;

struct DecodedReply {
    ReplyCode code{};
    ReplyFields fields;
};

// Whether a datagram begins with the token of the router's replies (the discovery answer's too).
bool StartsWithAckToken(std::span<const std::uint8_t> datagram);

// Decodes a datagram as received (token included). nullopt for anything that is not a well-formed
// reply of a code the program applies: wrong token, unknown code, short or oversized datagram.
std::optional<DecodedReply> DecodeReply(std::span<const std::uint8_t> datagram);
