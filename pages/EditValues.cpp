/*
 * Reads and checks what the pages' edits hold, and turns typed text into the numbers, addresses
 * and router bytes the settings keep. DecimalText, ReadPortRange and FirstBadOctet read numbers
 * through ReadNumber, so a value is checked just as it will be stored. Addresses and masks are
 * tested as 32-bit words built by AddressBits. Texts pass between UTF-8 and the router's one byte
 * per character through RouterText and TypedText, and the name, key, passphrase and description
 * checks rest on RouterText succeeding.
 */
#include "pages/EditValues.h"

#include "link/ListCodecs.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace edit {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// With 48 items, items 0-23 fall before noon and take AM, items 24-47 take PM.
constexpr int NoonItem = TimeItemCount / 2;
constexpr std::string_view Morning = "AM";
constexpr std::string_view Afternoon = "PM";
constexpr std::size_t MACPairLength = 2;
constexpr char MACSeparator = ':';
constexpr std::uint8_t LoopbackNet = 127;
constexpr std::uint8_t FirstMulticastNet = 224;

bool FitsRouterText(std::string_view utf8) {
    return RouterText(utf8).has_value();
}

// Values are widened to 64 bits before comparing. The first failing index is returned: {10, 0,
// 300, 1} against HostAddressOctets gives 2.
template <typename Numbers>
std::optional<int> FirstOutside(const Numbers& numbers, const OctetRanges& ranges) {
    for (int i = 0; i < 4; ++i) {
        const auto value = static_cast<std::int64_t>(numbers[static_cast<std::size_t>(i)]);
        if (value < ranges[i].lowest || value > ranges[i].highest)
            return i;
    }
    return std::nullopt;
}

std::uint32_t AddressBits(const AddressOctets& address) {
    return std::uint32_t{address[0]} << 24 | std::uint32_t{address[1]} << 16 |
           std::uint32_t{address[2]} << 8 | address[3];
}

// Neither "this network" (0.x), loopback, multicast, reserved nor the limited broadcast.
bool IsUnicast(const AddressOctets& address) {
    // Only the first octet is tested: 0, 127 and 224 and above fail, which also covers
    // 255.255.255.255.
    return address[0] != 0 && address[0] != LoopbackNet && address[0] < FirstMulticastNet;
}

} // namespace

std::int32_t ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // One past the int32 maximum is 2147483648, so "-2147483648" still reaches the int32 minimum
    // exactly, while a positive value that large is cut to 2147483647.
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit + 1)
            value = limit + 1; // keeps going without overflow; clamped below
    }
    if (negative)
        return static_cast<std::int32_t>(-value < std::numeric_limits<std::int32_t>::min()
                                             ? std::numeric_limits<std::int32_t>::min()
                                             : -value);
    return static_cast<std::int32_t>(value > limit ? limit : value);
}

std::string DecimalText(std::string_view text) {
    return std::to_string(ReadNumber(text));
}

std::string PortRange::Text() const {
    return std::to_string(first) + "-" + std::to_string(last);
}

std::optional<PortRange> ReadPortRange(std::string_view start, std::string_view end) {
    // An empty edit reads as 0, so a start of 0 or less takes the end's port and an empty end
    // takes the start's. ("", "8080") gives 8080-8080, and ("100", "") gives 100-100. Two empty
    // edits stay 0 and fail IsPortNumber.
    std::int32_t first = ReadNumber(start);
    std::int32_t last = ReadNumber(end);
    if (first <= 0)
        first = last;
    else if (last <= 0)
        last = first;
    if (!IsPortNumber(first) || !IsPortNumber(last) || first > last)
        return std::nullopt;
    return PortRange{first, last};
}

std::optional<int> FirstBadOctet(const std::array<std::string, 4>& octets, const OctetRanges& ranges) {
    AddressNumbers numbers{};
    // Each octet is read as it will be stored, so "abc" counts as 0 and fails any range whose
    // lowest is 1.
    std::transform(octets.begin(), octets.end(), numbers.begin(),
                   [](const std::string& o) { return ReadNumber(o); });
    return FirstOutside(numbers, ranges);
}

bool IsStoredHostAddress(std::string_view text) {
    const AddressNumbers address = ReadDottedAddress(text);
    // The text must be exactly what AddressText writes for the numbers read from it, so any other
    // spelling of an address fails.
    return AddressText(address) == text && !FirstOutside(address, HostAddressOctets);
}

std::optional<int> MaskLength(const AddressOctets& mask) {
    // The host bits of a contiguous mask are a run of ones from the lowest bit up.
    const std::uint32_t hostBits = ~AddressBits(mask);
    if ((hostBits & (hostBits + 1)) != 0)
        return std::nullopt;
    return std::popcount(AddressBits(mask));
}

bool IsLanMask(const AddressOctets& mask) {
    const auto length = MaskLength(mask);
    // A 30-bit mask leaves two hosts besides the network and broadcast addresses that IsLanHost
    // rules out.
    return length && *length >= ShortestLanMask && *length <= LongestLanMask;
}

bool IsLanHost(const AddressOctets& address, const AddressOctets& mask) {
    if (!IsLanMask(mask) || !IsUnicast(address))
        return false;
    const std::uint32_t hostBits = ~AddressBits(mask);
    const std::uint32_t host = AddressBits(address) & hostBits;
    return host != 0 && host != hostBits;
}

bool IsWanAddress(const AddressOctets& address) {
    return address == AddressOctets{} || IsUnicast(address);
}

std::optional<std::string> RouterText(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = 0;
        // Only one- and two-byte UTF-8 is decoded. Any other byte of 0x80 or above, and a two-byte
        // lead in the last position, fall to the refusal below.
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // For "é", C3 A9: (0x03 << 6) | 0x29 gives 0xE9.
            code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
            ++i;
        } else {
            return std::nullopt; // three- and four-byte forms lie above Latin-1
        }
        // C0 and C1 controls and DEL; an overlong form of ASCII is no Latin-1 character either.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (lead >= 0x80 && code < 0x80))
            return std::nullopt;
        bytes.push_back(static_cast<char>(code));
    }
    return bytes;
}

// This is the inverse of RouterText for each byte: 0xE9 becomes 0xC3 0xA9. For bytes that hold no
// control character or DEL, RouterText of the result gives them back.
std::string TypedText(std::string_view routerBytes) {
    std::string utf8;
    utf8.reserve(routerBytes.size());
    for (const char c : routerBytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

std::size_t CharacterCount(std::string_view utf8) {
    // Every byte that is not a continuation byte (10xxxxxx) is counted, so "é" counts once;
    // validity is not checked here.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsNetworkName(std::string_view utf8) {
    return !utf8.empty() && FitsRouterText(utf8);
}

bool WEPKeyFails(int key, std::string_view utf8, int required) {
    const auto length = static_cast<int>(CharacterCount(utf8));
    // With required 5, key 0 "" fails, key 2 "" passes, and "abc" fails for any key.
    const bool lengthFails = key == 0 ? length != required : length != 0 && length != required;
    return lengthFails || !FitsRouterText(utf8);
}

bool WEPDefaultKeyUndefined(int defaultKey, const std::array<std::string, 4>& keys) {
    // Index 0 never counts, since the first key cannot be empty.
    return defaultKey > 0 && defaultKey < static_cast<int>(keys.size()) &&
           keys[static_cast<std::size_t>(defaultKey)].empty();
}

bool IsWPAPassphrase(std::string_view utf8) {
    const std::size_t length = CharacterCount(utf8);
    return length >= ShortestPassphrase && length <= LongestPassphrase && FitsRouterText(utf8);
}

bool IsRekeyInterval(std::string_view text) {
    // The bytes are checked without reading the number: "0" and "0123" fail, and "9999" is the
    // largest that passes.
    return !text.empty() && text.size() <= RekeyIntervalDigits && text.front() != '0' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsGameDescription(std::string_view utf8) {
    // The length and separator tests run on router bytes, one per character, so 31 accented
    // characters still pass.
    const auto bytes = RouterText(utf8);
    return bytes && !bytes->empty() && bytes->size() <= GameDescriptionMaxLength &&
           bytes->find(PortForwardingFieldSeparator) == std::string::npos &&
           bytes->find(ProfileListSeparator) == std::string::npos;
}

bool IsURLText(std::string_view url) {
    // An empty text passes. Space, controls, DEL and every byte of a non-ASCII character fail.
    return std::all_of(url.begin(), url.end(), [](char c) {
        return c > 0x20 && c < 0x7F && c != URLSeparator && c != ProfileListSeparator;
    });
}

TimeOfDay TimeOfItem(int k) {
    // k = 25 gives 12 % 12 = 0, shown as 12, with minute 30 and PM. k = 0 gives 12:00 AM.
    const int hour = (k / 2) % 12;
    return {static_cast<std::uint8_t>(hour == 0 ? 12 : hour), static_cast<std::uint8_t>(30 * (k % 2)),
            k < NoonItem ? Morning : Afternoon};
}

int ItemOfTime(std::uint8_t hour, std::uint8_t minute, std::string_view period) {
    if (hour < 1 || hour > 12)
        return -1;
    // Hour 12 maps to 0, any non-zero minute to the half hour, and any period not starting with
    // "AM" to the afternoon. 12:30 PM gives 0 + 1 + 24 = 25.
    return 2 * (hour % 12) + (minute != 0 ? 1 : 0) + (period.substr(0, 2) != Morning ? NoonItem : 0);
}

bool IsTimePeriod(std::string_view period) {
    return period == Morning || period == Afternoon;
}

bool IsPermanentInterval(const ParentalRule& rule) {
    return rule.StartHour == rule.EndHour && rule.StartMinute == rule.EndMinute &&
           rule.StartPeriod.view().substr(0, 2) == rule.EndPeriod.view().substr(0, 2);
}

bool IsHexText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::optional<std::array<std::string, 6>> MACPairs(std::string_view mac) {
    std::array<std::string, 6> pairs;
    if (mac.size() != MACTextLength)
        return std::nullopt;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Pair i starts at i * 3 (0, 3, ..., 15), and the character before each later pair must be
        // ':'.
        const std::size_t at = i * (MACPairLength + 1);
        if (i > 0 && mac[at - 1] != MACSeparator)
            return std::nullopt;
        pairs[i] = std::string(mac.substr(at, MACPairLength));
        if (!IsHexText(pairs[i]))
            return std::nullopt;
    }
    return pairs;
}

} // namespace edit
