/*
 * Chooses the WEP key format and length from the text in key 1 or from a stored method byte, and
 * gives the key length that each format needs.
 */
#include "pages/WepKeyFormat.h"

#include "link/SettingsModel.h"

#include <algorithm>

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr WepKeyFormat Ascii5{false, 0};
constexpr WepKeyFormat Ascii13{false, 1};
constexpr WepKeyFormat Hex10{true, 0};
constexpr WepKeyFormat Hex26{true, 1};

} // namespace

// An empty key counts as hexadecimal, so it gives Ascii5 on both paths.
std::optional<WepKeyFormat> DetectWepKeyFormat(std::string_view key, bool deleted) {
    const auto n = static_cast<int>(key.size());
    const bool hex = std::all_of(key.begin(), key.end(), IsHexDigit);
    if (deleted) {
        if (!hex)
            return n >= 6 ? Ascii13 : Ascii5;
        // Deleting hex digits from 26: 14 to 26 stay Hex26, 11 to 13 become Ascii13, 6 to 10
        // Hex10, and 5 or fewer Ascii5.
        if (n <= 5)
            return Ascii5;
        if (n <= 10)
            return Hex10;
        if (n <= 13)
            return Ascii13;
        return Hex26;
    }
    // Typing: 13 ASCII characters switch to the long format. Hex text gives Ascii5 up to 9 digits,
    // Hex10 for 10 to 12, Ascii13 for 13 to 25 and Hex26 only at exactly 26, so 27 digits give
    // none.
    if (!hex)
        return n >= 13 ? Ascii13 : Ascii5;
    if (n <= 9)
        return Ascii5;
    if (n <= 12)
        return Hex10;
    if (n <= 25)
        return Ascii13;
    if (n == 26)
        return Hex26;
    return std::nullopt;
}

std::optional<WepKeyFormat> WepKeyFormatOfMethod(std::uint8_t method) {
    switch (method) {
    case WEPAscii5:
        return Ascii5;
    case WEPAscii13:
        return Ascii13;
    case WEPHex10:
        return Hex10;
    case WEPHex26:
        return Hex26;
    default:
        return std::nullopt;
    }
}

int WepKeyLength(const WepKeyFormat& format) {
    if (format.hexadecimal)
        return format.lengthIndex == 0 ? 10 : 26;
    return format.lengthIndex == 0 ? 5 : 13;
}
