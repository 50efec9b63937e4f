#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What the WEP key format and length lists show while key 1 is typed: the format follows the
// characters and switches at the exact lengths 10, 13 and 26 while typing; while deleting it keeps
// the longer format until the length falls to the next shorter valid length.
struct WepKeyFormat {
    bool hexadecimal;
    int lengthIndex; // 0: the short key (5 characters, 10 digits), 1: the long one (13, 26)

    bool operator==(const WepKeyFormat&) const = default;
};

// The format for key 1's new text. `deleted` is true when the edit lost its last character (a
// backspace at the end); any other change, typing or pasting, is judged on the whole new text.
// None: leave the lists as they are (a text longer than any key).
std::optional<WepKeyFormat> DetectWepKeyFormat(std::string_view key, bool deleted);

// The lists that show a stored WEP method (WEPAscii5 .. WEPHex26); none for any other value (no
// method chosen).
std::optional<WepKeyFormat> WepKeyFormatOfMethod(std::uint8_t method);

// The length of a key in that format: 5 or 13 characters, 10 or 26 hexadecimal digits.
int WepKeyLength(const WepKeyFormat& format);
