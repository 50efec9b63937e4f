#pragma once

// Wire constants of the router link: every datagram the program sends to or reads from the router
// is framed with these, and nothing else in the program spells them out again.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace protocol {

// First 30 bytes of every datagram we send (commands and the discovery probe), no terminating zero.
inline constexpr std::string_view CommandToken = "zdeieeitldkygq3258_AP_XTW61633";
// First 30 bytes of every datagram the router sends back.
inline constexpr std::string_view AckToken = "jsltbsvapydpno9061_KQ_FKPKue29";
inline constexpr std::size_t TokenSize = 30;
static_assert(CommandToken.size() == TokenSize && AckToken.size() == TokenSize);

// Offset of the code byte, and of the first payload byte, in both directions.
inline constexpr std::size_t CodeOffset = TokenSize;
inline constexpr std::size_t PayloadOffset = TokenSize + 1;

// The multicast group and UDP port all commands, replies and discovery datagrams travel on.
inline constexpr std::string_view ControlGroup = "234.2.2.2";
inline constexpr std::uint16_t ControlPort = 7000;
inline constexpr int MulticastTtl = 5;

// Largest datagram either side sends; also the receive buffer size.
inline constexpr std::size_t MaxDatagramSize = 2048;

// TCP port on the router's LanIP that takes the firmware image.
inline constexpr std::uint16_t FirmwareUploadPort = 6781;
// The firmware image file, in the working directory.
inline constexpr std::string_view FirmwareImageFile = "linux.trx";

// Discovery probe and its answer share one code (a blank); the adapter probe builds and reads them.
inline constexpr std::uint8_t CmdDiscover = 0x20;
inline constexpr std::uint8_t ReplyDiscover = 0x20;

} // namespace protocol

// Codes that SendRouterCommand sends (the discovery probe is not one of them).
enum CommandCode : std::uint8_t {
    CmdQueryStatus = 11,
    CmdQueryWireless = 12,
    CmdQueryRemoteAccess = 15,
    CmdQueryMACAccess = 16,
    CmdQueryPortForwarding = 17,
    CmdQueryParentalControl = 18,
    CmdQueryInternet = 19,
    CmdSetWireless = 22,
    CmdSetRemoteAccess = 25,
    CmdSetMACAccess = 26,
    CmdSetPortForwarding = 27,
    CmdSetParentalControl = 28,
    CmdSetPassword = 29,
    CmdQueryClients = 33,
    CmdFirmwareAnnounce = 35,
    CmdFirmwareUpload = 36,
    CmdFactoryReset = 37,
    CmdSetBasicSettings = 38,
    CmdCommit = 39,
    CmdReleaseAdmin = 41,
    CmdSetReservedAddresses = 42,
    CmdQueryParentalURLs = 118,
    CmdSetParentalURLs = 128,
};

// Codes of the replies the listener applies; any other code is ignored. A reply carries its
// query's code, which is also the section code of the section display. The firmware hand-shake
// replies have neither a guard nor a received flag.
enum ReplyCode : std::uint8_t {
    ReplyStatus = 11,
    ReplyWireless = 12,
    ReplyRemoteAccess = 15,
    ReplyMACAccess = 16,
    ReplyPortForwarding = 17,
    ReplyParentalControl = 18,
    ReplyInternet = 19,
    ReplyClients = 33,
    ReplyFirmwareAnnounce = 35,
    ReplyFirmwareUpload = 36,
    ReplyReservedAddresses = 42,
    ReplyParentalURLs = 118,
};
