/*
 * Converts WEP keys between the characters a user types and the hexadecimal digits the router
 * stores. Each character becomes two digits, and each pair of digits becomes one character. Both
 * directions stop at the 128-bit key length.
 */
#include "link/KeyCodec.h"

#include <optional>

namespace {

// The longest WEP key typed as characters (128-bit); a 5-character key is shorter and kept whole.
constexpr std::size_t LongASCIIKeyLength = 13;
constexpr std::size_t LongHexKeyLength = 2 * LongASCIIKeyLength;

std::optional<unsigned> HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return static_cast<unsigned>(digit - '0');
    if (digit >= 'A' && digit <= 'F')
        return static_cast<unsigned>(digit - 'A' + 10);
    if (digit >= 'a' && digit <= 'f')
        return static_cast<unsigned>(digit - 'a' + 10);
    return std::nullopt;
}

} // namespace

std::string ASCIIKeyToHex(std::string_view key) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    // Cut before converting, so at most 26 digits come out. For example "AB" becomes "4142": 'A'
    // is byte 0x41, high half 4 then low half 1.
    key = key.substr(0, LongASCIIKeyLength);
    std::string hex;
    hex.reserve(2 * key.size());
    for (const char character : key) {
        const auto byte = static_cast<unsigned char>(character);
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0F];
    }
    return hex;
}

std::string HexKeyToASCII(std::string_view hex) {
    hex = hex.substr(0, LongHexKeyLength);
    std::string text;
    // The condition `at + 1 < size` needs a whole pair, so an odd last digit is skipped: "41A"
    // gives "A".
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        const auto high = HexDigitValue(hex[at]);
        const auto low = HexDigitValue(hex[at + 1]);
        if (!high || !low)
            break;
        const auto byte = static_cast<char>((*high << 4) | *low);
        // A zero byte ends the key, so "410042" gives "A" and not three characters.
        if (byte == 0)
            break;
        text += byte;
    }
    return text;
}
