#include "pages/EditValues.h"

#include <limits>

namespace edit {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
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
    for (int i = 0; i < 4; ++i) {
        const std::int32_t value = ReadNumber(octets[i]);
        if (value < ranges[i].lowest || value > ranges[i].highest)
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> RouterText(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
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

} // namespace edit
