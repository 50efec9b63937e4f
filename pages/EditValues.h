#pragma once

// How the pages and rule editors read what the user typed. Qt-free: the pages hand over their
// texts as UTF-8.

#include <array>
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

// The router's text fields hold one byte per character (Latin-1). The bytes of a UTF-8 text, or
// none when it holds a character Latin-1 cannot carry, a control character, or invalid UTF-8.
std::optional<std::string> RouterText(std::string_view utf8);

} // namespace edit
