#pragma once

// How the pages and rule editors read and check what the user typed. Qt-free: the pages hand over
// their texts as UTF-8. A profile's values pass the same checks before anything of it is sent
// (TypedText gives a router text as an edit would hold it).

#include "link/SettingsModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace edit {

// The value of the text's leading decimal digits after optional white space and one sign; 0 when
// there are none; characters after the digits are ignored. Saturates at the 32-bit limits, so a
// long run of digits never wraps round into a small, valid-looking number.
std::int32_t ReadNumber(std::string_view text);

// The number as read, written back in decimal: " 80" is "80", "7x" is "7", "" is "0". What is
// stored and sent is always this, never the typed text.
std::string DecimalText(std::string_view text);

inline constexpr int LowestPort = 1;
inline constexpr int HighestPort = 65535;
inline bool IsPortNumber(std::int32_t value) {
    return value >= LowestPort && value <= HighestPort;
}

// A port range from its two edits, start and end. One edit may stay empty (or 0): the range is then
// the other one's single port. None when neither holds a port, a number lies outside 1-65535, or
// the start lies above the end.
struct PortRange {
    std::int32_t first;
    std::int32_t last;
    // "a-b" in decimal, also for a single port ("80-80"): the router's form.
    std::string Text() const;
};
std::optional<PortRange> ReadPortRange(std::string_view start, std::string_view end);

// The range each of four octets must lie in.
struct OctetRange {
    int lowest;
    int highest;
};
using OctetRanges = std::array<OctetRange, 4>;
// A host address: first and last octet 1-255, the middle ones 0-255.
inline constexpr OctetRanges HostAddressOctets{{{1, 255}, {0, 255}, {0, 255}, {1, 255}}};

// The index (0-3) of the first octet whose number lies outside its range; none when all pass.
std::optional<int> FirstBadOctet(const std::array<std::string, 4>& octets, const OctetRanges& ranges);

// A computer's address as the port forwarding editor stores it: the numbers of a host address
// (HostAddressOctets) in decimal joined by "." (AddressText), nothing else.
bool IsStoredHostAddress(std::string_view text);

// ---- The router's own addresses, which only a profile carries

// The number of leading one bits of a netmask whose ones are contiguous; none for any other mask.
std::optional<int> MaskLength(const AddressOctets& mask);
inline constexpr int ShortestLanMask = 8;
inline constexpr int LongestLanMask = 30;
// A LAN netmask: contiguous, ShortestLanMask to LongestLanMask bits.
bool IsLanMask(const AddressOctets& mask);
// A LAN address under a LAN netmask: unicast (not 0.x, 127.x, nor 224.0.0.0 and above), and
// neither the network's own address nor its broadcast address.
bool IsLanHost(const AddressOctets& address, const AddressOctets& mask);
// A WAN address: 0.0.0.0, as the router reports while it has none, or unicast.
bool IsWanAddress(const AddressOctets& address);

// The router's text fields hold one byte per character (Latin-1). The bytes of a UTF-8 text, or
// none when it holds a character Latin-1 cannot carry, a control character, or invalid UTF-8.
std::optional<std::string> RouterText(std::string_view utf8);
// The router's bytes as UTF-8: the text an edit shows for them.
std::string TypedText(std::string_view routerBytes);
// The number of characters of a UTF-8 text, as an edit counts them.
std::size_t CharacterCount(std::string_view utf8);

// ---- Wireless Settings

inline constexpr int LowestChannel = 1;
inline constexpr int HighestChannel = 13;
inline bool IsChannel(int channel) {
    return channel >= LowestChannel && channel <= HighestChannel;
}
// A network name: not empty, and the router's text fields can carry it.
bool IsNetworkName(std::string_view utf8);
// Key `key` (0-3) as typed, with the length (in characters) the key lists ask for: key 1 must
// have that length, the others that length or none; each must fit the router's text fields.
bool WEPKeyFails(int key, std::string_view utf8, int required);
// The default key (0-3) chosen is one of keys 2 to 4 and empty.
bool WEPDefaultKeyUndefined(int defaultKey, const std::array<std::string, 4>& keys);
inline constexpr int ShortestPassphrase = 8;
inline constexpr int HexPassphraseLength = 64;
// The key edit takes no more than a key of hexadecimal digits.
inline constexpr int LongestPassphrase = HexPassphraseLength;
// A WPA passphrase: ShortestPassphrase to LongestPassphrase characters the router's text fields
// can carry.
bool IsWPAPassphrase(std::string_view utf8);
// The rekey interval edit takes up to this many digits.
inline constexpr int RekeyIntervalDigits = 4;
// A rekey interval: 1 to RekeyIntervalDigits digits, the first not 0.
bool IsRekeyInterval(std::string_view text);

// ---- Gaming: port forwarding rules and the DMZ host

inline constexpr int GameDescriptionMaxLength = 31;
// A rule's description: not empty, at most GameDescriptionMaxLength characters the router's text
// fields carry, and neither ":" nor "," (which would split the list text and the profile).
bool IsGameDescription(std::string_view utf8);
// The protocols in the order of the editor's list, as the router writes them.
inline constexpr std::array<std::string_view, 3> GameProtocols{"TCP", "UDP", "Both"};
// The DMZ host's last octet: never the network (0) or the router (1).
inline bool IsDMZHost(std::int32_t host) {
    return host >= 2 && host <= 255;
}

// ---- Parental control rules

// The computer of a rule: its last octet names a host, not the network (0) or the router (1).
inline constexpr OctetRanges ParentalHostOctets{{{1, 255}, {0, 255}, {0, 255}, {2, 255}}};
// A web site address the URL list can carry: printable ASCII without the list's separators (the
// router splits the list at ';', the profile at ',', the edits at blanks).
bool IsURLText(std::string_view url);

// The interval lists hold the half hours of a day: item k is the half hour k from midnight.
inline constexpr int TimeItemCount = 48;
struct TimeOfDay {
    std::uint8_t hour;
    std::uint8_t minute;
    std::string_view period;
};
TimeOfDay TimeOfItem(int k);
// The item of a stored time; -1 for an hour outside 1 to 12, which no item shows.
int ItemOfTime(std::uint8_t hour, std::uint8_t minute, std::string_view period);
// "AM" or "PM", the only periods the editor writes.
bool IsTimePeriod(std::string_view period);
// A rule whose start is its end is permanent.
bool IsPermanentInterval(const ParentalRule& rule);

// ---- MAC access rules

bool IsHexText(std::string_view text);
// The six pairs of a stored MAC; none unless it is exactly six pairs of hex digits joined by ':'.
std::optional<std::array<std::string, 6>> MACPairs(std::string_view mac);

} // namespace edit
