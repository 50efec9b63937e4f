#pragma once

#include <string>
#include <string_view>

// WEP keys typed as ASCII travel to and from the router as hexadecimal digits.

// Two upper-case hexadecimal digits per character, high half first. A key of exactly 5
// characters is converted whole; any other key up to its first 13 characters.
std::string ASCIIKeyToHex(std::string_view key);

// One byte per pair of hexadecimal digits (either case), at most 26 digits; a last single digit
// is ignored. The result ends at the first zero byte or at the first pair that is not two
// hexadecimal digits.
std::string HexKeyToASCII(std::string_view hex);
